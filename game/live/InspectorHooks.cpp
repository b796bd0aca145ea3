/*
 * Supplies the two callbacks that `ConnectInspector` hands to the inspector model, one pairing
 * levels with their templates and one totalling bricks. Both scan the world afresh on each call
 * and keep no state between calls.
 */
#include "game/live/InspectorHooks.h"

#include "game/bricks/Brick.h"
#include "game/inventory/Inventory.h"
#include "game/player/PlayerInventory.h"
#include "game/spine/LevelGenerator.h"
#include "game/spine/LevelMode.h"
#include "game/spine/SaveGameManager.h"
#include "kiln/core/SceneObject.h"
#include "kiln/core/World.h"

namespace game {

std::vector<std::pair<const kiln::SceneObject*, const kiln::SceneObject*>> LevelSources(kiln::World& world) {
    std::vector<std::pair<const kiln::SceneObject*, const kiln::SceneObject*>> out;
    SaveGameManager* save = SaveGameManager::Instance();
    for (LevelMode* mode : world.FindAll<LevelMode>()) {
        ::Level* level = mode->CurrentLevel();
        LevelGenerator* generator = mode->levelGenerator.Get();
        // The template is looked up by the save's level number, so without a save manager no mode
        // yields a pair.
        if (!level || !generator || !save) continue;
        if (::Level* fab = generator->GetLevelFab(save->Level()))
            out.emplace_back(&level->Owner(), &fab->Owner());
    }
    return out;
}

std::vector<kiln::InspectorModel::Count> BrickCounts(kiln::World& world) {
    long long live = 0, carried = 0, stacked = 0, arriving = 0;
    const kiln::Scene* templates = &world.TemplateScene();
    for (Brick* b : world.FindAll<Brick>())
        if (b->Owner().GetScene() != templates) ++live;
    for (kiln::Component* c : world.AllComponents()) {
        auto* inventory = dynamic_cast<Inventory<Brick>*>(c);
        // Template inventories are skipped as template bricks are above; otherwise their stacks
        // would be subtracted from a `live` total that leaves them out.
        if (!inventory || inventory->Owner().GetScene() == templates) continue;
        (dynamic_cast<PlayerInventory*>(c) ? carried : stacked) += inventory->StackCount();
        arriving += inventory->Count() - inventory->StackCount();
    }
    // The last row is a remainder: with 10 live, 3 carried, 4 stacked and 1 arriving, 2 are
    // elsewhere.
    return {{"bricks", live},
            {"carried", carried},
            {"on stacks", stacked},
            {"arriving", arriving},
            {"elsewhere", live - carried - stacked - arriving}};
}

void ConnectInspector(kiln::InspectorModel& model) {
    model.SetSourceRoots(&LevelSources);
    model.SetGameCounts(&BrickCounts);
}

}  // namespace game
