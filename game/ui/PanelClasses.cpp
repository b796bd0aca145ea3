/*
 * Registers the panel classes under the registry that content loading uses, and holds
 * GameOverPanel's field list, which visits the base class's fields before its own button and
 * label.
 */
#include "game/ui/PanelClasses.h"

#include "game/ui/GameDonePanel.h"
#include "game/ui/GameOverPanel.h"
#include "game/ui/IngamePanel.h"
#include "game/ui/MainPanel.h"
#include "kiln/content/ClassRegistry.h"
#include "kiln/content/Fields.h"

void GameOverPanel::Reflect(kiln::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("retryButton", retryButton);
    v.Field("reasonLabel", reasonLabel);
}

void RegisterPanelClasses(kiln::ClassRegistry& registry) {
    registry.Register<MainPanel>();
    registry.Register<IngamePanel>();
    registry.Register<GameOverPanel>();
    registry.Register<GameDonePanel>();
}
