/*
 * Fills a class registry with the level glue components in one pass, so that content files can
 * name them. Each type is handed over as a template argument, and methods that content may wire to
 * events are added by class name, method name and member pointer. Each handler here comes after
 * the registration of its own class. A new component needs its header included above and its own
 * line in the function.
 */
#include "game/authoring/AuthoringClasses.h"

#include "game/authoring/AnimatorTriggerEffects.h"
#include "game/authoring/AnnounceSpecialOrder.h"
#include "game/authoring/BrickBin.h"
#include "game/authoring/CameraIntro.h"
#include "game/authoring/CoinBank.h"
#include "game/authoring/CoinBankCounter.h"
#include "game/authoring/CoinReward.h"
#include "game/authoring/ConstructComplete.h"
#include "game/authoring/CustomersServed.h"
#include "game/authoring/DeliveryQuota.h"
#include "game/authoring/FallGuard.h"
#include "game/authoring/GoalStrip.h"
#include "game/authoring/LevelFlow.h"
#include "game/authoring/ShowOverlays.h"
#include "game/authoring/UpgradeCatalogue.h"
#include "game/authoring/UpgradePad.h"
#include "game/authoring/Upgrades.h"
#include "game/authoring/UpgradesPanel.h"
#include "kiln/content/ClassRegistry.h"

void RegisterAuthoringClasses(kiln::ClassRegistry& registry) {
    registry.Register<ShowOverlays>();
    registry.Register<AnimatorTriggerEffects>();
    registry.Register<AnnounceSpecialOrder>();
    // The two strings are separate from the member pointer: renaming the C++ method breaks the
    // build at the pointer but leaves the strings as they were.
    registry.RegisterHandler("AnnounceSpecialOrder", "Announce", &AnnounceSpecialOrder::Announce);
    registry.Register<CameraIntro>();
    registry.Register<CoinReward>();
    registry.Register<CoinBankCounter>();
    registry.Register<UpgradeCatalogue>();
    registry.Register<Upgrades>();
    registry.Register<UpgradeRow>();
    registry.Register<UpgradePad>();
    registry.Register<UpgradesPanel>();
    registry.Register<OpenUpgrades>();
    registry.RegisterHandler("UpgradesPanel", "Close", &UpgradesPanel::Close);
    registry.RegisterHandler("OpenUpgrades", "Open", &OpenUpgrades::Open);
    registry.RegisterHandler("CoinReward", "Reward", &CoinReward::Reward);
    registry.Register<LevelFlow>();
    registry.Register<GoalStrip>();
    registry.Register<DeliveryQuota>();
    registry.Register<BrickBin>();
    registry.Register<CustomersServed>();
    registry.Register<ConstructComplete>();
    registry.Register<CoinBank>();
    registry.Register<FallGuard>();
}
