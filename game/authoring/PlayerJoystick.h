#pragma once

#include "game/level/Level.h"
#include "game/spine/LevelMode.h"
#include "kelvo/base/values/Vector3Value.h"
#include "kiln/core/Math.h"
#include "kiln/core/Ref.h"

namespace kiln {
class SceneObject;
class World;
}  // namespace kiln

/// The joystick value the level's player character listens to (the asset its
/// `Vector3ValueListener` follows), or nullptr when the level has no such player. The
/// auto-player steers through it; recordings capture and replay it.
Kelvo::Base::Vector3Value* PlayerJoystick(const kiln::SceneObject& level);

/// Sets `joystick` (if any) to point along `direction` on the ground plane; a value that is
/// already so is left alone, so nothing listening hears a change that is none.
void SteerJoystick(Kelvo::Base::Vector3Value* joystick, kiln::Vec2 direction);

/// The joystick of the level mode's current level, looked up again only when the level changes.
class CurrentJoystick {
public:
    Kelvo::Base::Vector3Value* Find(kiln::World& world);

private:
    kiln::Ref<LevelMode> mode;
    kiln::Ref<::Level> level;
    kiln::Ref<Kelvo::Base::Vector3Value> value;
};
