/*
 * Finds the value that steers a level's player and writes directions into it. CurrentJoystick
 * remembers the result per level, so the search through the players runs when the level changes
 * and not on each call.
 */
#include "game/authoring/PlayerJoystick.h"

#include "game/player/Player.h"
#include "kelvo/base/values/Vector3ValueListener.h"
#include "kiln/core/SceneObject.h"
#include "kiln/core/World.h"

Kelvo::Base::Vector3Value* PlayerJoystick(const kiln::SceneObject& level) {
    // The first listener with a value set wins; players without one are passed over.
    for (Player* player : level.GetComponentsInChildren<Player>())
        for (auto* listener : player->Owner().GetComponents<Kelvo::Base::Vector3ValueListener>())
            if (Kelvo::Base::Vector3Value* value = listener->value.Get()) return value;
    return nullptr;
}

void SteerJoystick(Kelvo::Base::Vector3Value* joystick, kiln::Vec2 direction) {
    if (!joystick) return;
    // The 2D y becomes world z: (0.6, 0.8) is sent as (0.6, 0, 0.8).
    const kiln::Vec3 wanted(direction.x, 0, direction.y);
    if (joystick->Value() != wanted) joystick->SetValue(wanted);
}

Kelvo::Base::Vector3Value* CurrentJoystick::Find(kiln::World& world) {
    if (!mode) mode = kiln::Ref<LevelMode>(world.FindFirst<LevelMode>());
    LevelMode* m = mode.Get();
    ::Level* current = m ? m->CurrentLevel() : nullptr;
    // A null result is remembered too, until the level changes; losing the level clears the value.
    if (current != level.Get()) {
        level = kiln::Ref<::Level>(current);
        value = kiln::Ref<Kelvo::Base::Vector3Value>(current ? PlayerJoystick(current->Owner()) : nullptr);
    }
    return value.Get();
}
