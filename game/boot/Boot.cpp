/*
 * Prepares the world and the content store before the game's first scene. RegisterAll fills the
 * registry with the classes of the base library, the runner and the game, and has to run before
 * content naming them is built. Boot goes through OnAppLoad for the event bus, physics, folders
 * and load pace, and only then loads the scene. An app that picks its own scene calls OnAppLoad
 * directly and must keep that order.
 */
#include "game/boot/Boot.h"

#include "game/authoring/AuthoringClasses.h"
#include "game/autoplay/AutoplayClasses.h"
#include "game/boot/RuntimeClasses.h"
#include "game/bricks/BrickClasses.h"
#include "game/colorgate/ColorGateClasses.h"
#include "game/construct/ConstructClasses.h"
#include "game/customers/CustomerClasses.h"
#include "game/guide/GuideClasses.h"
#include "game/look/LookClasses.h"
#include "game/machines/MachineClasses.h"
#include "game/orders/OrderClasses.h"
#include "game/player/PlayerClasses.h"
#include "game/spine/SaveLocation.h"
#include "game/spine/SpineClasses.h"
#include "game/ui/CurrencyClasses.h"
#include "game/ui/OrderOverlayClasses.h"
#include "game/ui/PanelClasses.h"
#include "game/ui/PlayerOverlayClasses.h"
#include "kelvo/base/camera/CameraClasses.h"
#include "kelvo/base/core/CoreClasses.h"
#include "kelvo/base/debug/DebugClasses.h"
#include "kelvo/base/events/CentralBus.h"
#include "kelvo/base/followers/FollowerClasses.h"
#include "kelvo/base/ragdoll/RagdollClasses.h"
#include "kelvo/base/ui/UiClasses.h"
#include "kelvo/base/values/ValueClasses.h"
#include "kelvo/runner/RunnerClasses.h"
#include "kiln/content/ClassRegistry.h"
#include "kiln/content/ContentStore.h"
#include "kiln/core/World.h"
#include "kiln/nav/NavMeshBakes.h"
#include "kiln/physics/PhysicsSettings.h"
#include "kiln/physics/PhysicsWorld.h"

namespace game {

// Nothing collects these groups by itself: a new module's Register function has to be called here.
void RegisterAll(kiln::ClassRegistry& registry) {
    RegisterRuntimeClasses(registry);
    Kelvo::Base::RegisterCoreClasses(registry);
    Kelvo::Base::RegisterValueClasses(registry);
    Kelvo::Base::RegisterUiClasses(registry);
    RegisterSpineClasses(registry);
    RegisterPanelClasses(registry);
    RegisterCurrencyClasses(registry);
    RegisterBrickClasses(registry);
    RegisterMachineClasses(registry);
    RegisterOrderClasses(registry);
    RegisterCustomerClasses(registry);
    Kelvo::Base::RegisterFollowerClasses(registry);
    Kelvo::Base::RegisterRagdollClasses(registry);
    Kelvo::Base::RegisterDebugClasses(registry);
    Kelvo::Base::RegisterCameraClasses(registry);
    Kelvo::Runner::RegisterRunnerClasses(registry);
    RegisterConstructClasses(registry);
    RegisterPlayerClasses(registry);
    RegisterColorGateClasses(registry);
    RegisterPlayerOverlayClasses(registry);
    RegisterOrderOverlayClasses(registry);
    RegisterAuthoringClasses(registry);
    RegisterAutoplayClasses(registry);
    RegisterGuideClasses(registry);
    RegisterLookClasses(registry);
}

bool ApplyPhysicsSettings(kiln::World& world, kiln::ContentStore& store) {
    const kiln::PhysicsSettings* settings = store.Asset<kiln::PhysicsSettings>(PhysicsSettingsAsset);
    // Without the asset the physics world is left as it was.
    if (settings) world.Service<kiln::PhysicsWorld>().Apply(*settings);
    return settings != nullptr;
}

void OnAppLoad(kiln::World& world, kiln::ContentStore& store, const BootOptions& options) {
    Kelvo::Events::CentralBus::InitOnLoad(world);
    // The result is not looked at, so start-up goes on without the settings file.
    ApplyPhysicsSettings(world, store);
    // An empty folder means no override, and SaveLocation keeps its own choice.
    if (!options.saveDir.empty()) SaveLocation::Of(world).SetFolder(options.saveDir);
    // Both modes use the same folder, so meshes baked in a Write run are where a later Read run
    // looks for them.
    kiln::NavMeshBakes::Of(world).Use(
        store.ContentDir() / NavMeshBakesFolder,
        options.bakeNavMeshes ? kiln::NavMeshBakes::Mode::Write : kiln::NavMeshBakes::Mode::Read);
    store.SetObjectsPerSlice(options.objectsPerLoadFrame);
}

bool Boot(kiln::World& world, kiln::ContentStore& store, const BootOptions& options) {
    OnAppLoad(world, store, options);
    // Reports on the scene alone: a failure to load the physics settings does not make this false.
    return world.LoadScene(FirstScene);
}

}  // namespace game
