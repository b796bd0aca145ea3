/*
 * Carries the player's pose and settled bricks across a level restart: `RebuildLevel` takes them
 * from the old character, restarts the mode, then applies them to the new one. Bricks are held as
 * `Ref`s meanwhile and checked again before use.
 */
#include "game/live/LevelRebuild.h"

#include "game/bricks/Brick.h"
#include "game/player/Player.h"
#include "game/player/PlayerCharacter.h"
#include "game/player/PlayerInventory.h"
#include "game/spine/LevelMode.h"
#include "kiln/core/Ref.h"
#include "kiln/core/SceneObject.h"
#include "kiln/core/Transform.h"

#include <vector>

namespace game {
namespace {

Player* PlayerOf(::Level* level) {
    return level ? level->Owner().GetComponentInChildren<Player>() : nullptr;
}

}  // namespace

LevelRebuilt RebuildLevel(LevelMode& mode, bool keepCharacter) {
    LevelRebuilt out;
    if (!mode.CurrentLevel()) return out;

    // A null `old` also leaves `now` null below, so a plain restart returns early with just
    // `built` set.
    Player* old = keepCharacter ? PlayerOf(mode.CurrentLevel()) : nullptr;
    kiln::Vec3 position{0, 0, 0};
    kiln::Quat rotation = kiln::QuatIdentity;
    std::vector<kiln::Ref<Brick>> carried;
    if (old) {
        kiln::Transform& t = old->GetTransform();
        position = t.Position();
        rotation = t.Rotation();
        // The bricks leave the old character before its level goes, so they outlive it.
        if (PlayerInventory* inventory = old->GetInventory()) {
            for (Brick* brick : inventory->Items()) {
                inventory->RemoveItem(brick);
                // `RemoveItem` does not re-parent, so the brick would otherwise still hang under
                // the old character.
                brick->GetTransform().SetParent(&mode.GetTransform(), true);
                carried.emplace_back(brick);
            }
        }
    }

    mode.Restart();
    out.built = mode.CurrentLevel() != nullptr;
    Player* now = old ? PlayerOf(mode.CurrentLevel()) : nullptr;
    if (!now) {
        // With no new character to take them, the bricks parked under the mode would stay there
        // without a holder.
        for (const auto& brick : carried)
            if (Brick* b = brick.Get()) kiln::Destroy(&b->Owner());
        return out;
    }
    if (PlayerCharacter* character = now->Character())
        character->Warp(position);
    else
        now->GetTransform().SetPosition(position);
    now->GetTransform().SetRotation(rotation);
    out.characterKept = true;
    if (PlayerInventory* inventory = now->GetInventory()) {
        // `Items()` listed them bottom first, so adding in that order rebuilds the same stack.
        for (const auto& brick : carried) {
            if (Brick* b = brick.Get()) {
                inventory->AddItem(*b);
                ++out.carriedBricks;
            }
        }
    }
    return out;
}

}  // namespace game
