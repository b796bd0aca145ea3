#pragma once
/// A level of the real content played as a player plays it: the game started on a level by its
/// name, the character steered frame by frame through the joystick value asset (as the touch
/// joystick writes it) toward a point on the ground, and frames stepped until a condition holds.

#include <functional>
#include <string>

#include "game/player/Player.h"
#include "game/player/PlayerInventory.h"
#include "kelvo/base/values/Vector3Value.h"
#include "kiln/core/Math.h"
#include "tests/support/GameRun.h"

namespace gametest {

class YardRun : public GameRun {
protected:
    /// Boots the game on the level template called `name` and finds the player, what it
    /// carries and the joystick. `booted` is StartOnLevelNamed's.
    void StartYard(const std::string& name, const std::function<void()>& booted = {}) {
        StartOnLevelNamed(name, booted);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(FindPlayer()) << name << " has a player and the joystick value";
    }

    /// Finds the level's player, what it carries and the joystick value; false when the level
    /// has no player.
    bool FindPlayer() {
        player = world->FindFirst<Player>();
        joystick = store->Asset<Kelvo::Base::Vector3Value>("player/Joystick.json");
        carried = player ? player->GetInventory() : nullptr;
        return player && joystick && carried;
    }

    kiln::Vec3 PlayerAt() const { return player->GetTransform().Position(); }
    /// How far the player stands from `target`, on the ground.
    float DistanceTo(kiln::Vec3 target) const { return glm::length(kiln::Flat(target - PlayerAt())); }

    /// Steers toward `target` on the ground with a full joystick, a frame at a time, until
    /// `done` holds; then lets go. True when `done` held within `limit` frames.
    template <class Done>
    bool WalkToward(kiln::Vec3 target, Done done, int limit = 900) {
        for (int i = 0; i < limit && !done(); ++i) {
            const kiln::Vec3 d = kiln::Flat(target - PlayerAt());
            joystick->SetValue(glm::length(d) > 1e-3f ? glm::normalize(d) : kiln::Vec3(0));
            Frames(1);
        }
        joystick->SetValue(kiln::Vec3(0));
        return done();
    }

    /// Walks to `target` until within `near` of it on the ground; false when it did not get
    /// there within `limit` frames.
    bool WalkTo(kiln::Vec3 target, float near = 0.3f, int limit = 900) {
        return WalkToward(
            target, [&] { return DistanceTo(target) < near; }, limit);
    }

    /// Steps frames until `done` holds; true when it did within `limit` frames.
    template <class Done>
    bool RunUntil(Done done, int limit = 600) {
        for (int i = 0; i < limit && !done(); ++i) Frames(1);
        return done();
    }

    Player* player = nullptr;
    PlayerInventory* carried = nullptr;
    Kelvo::Base::Vector3Value* joystick = nullptr;
};

}  // namespace gametest
