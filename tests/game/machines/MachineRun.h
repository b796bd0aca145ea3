#pragma once
/// Machines from the real content in the running game: the game booted on the player's yard,
/// a machine template copied into the level at a spot of the test's choosing, bricks made
/// from the catalogue's templates, and the event trace recorded. Frames are 1/60 s; the player
/// walks as the yard fixture steers it.

#include <string>
#include <vector>

#include "../trace/TraceRecorder.h"
#include "game/bricks/Brick.h"
#include "game/machines/MachineInventory.h"
#include "kiln/anim/Animator.h"
#include "kiln/content/Instantiate.h"
#include "tests/support/YardRun.h"

namespace machines_test {

class MachineRun : public gametest::YardRun {
protected:
    /// Boots the game on the level template called `name` (the player's yard by default), finds
    /// its player and starts recording the trace.
    void StartOn(const std::string& name = "Player Yard") {
        StartYard(name);
        if (HasFatalFailure()) return;
        world->SetTrace(&trace);
        Frames(70);  // past every machine's first work interval
    }

    /// A copy of the machine template at `path` in the level, at `at`; T is the machine class.
    template <class T>
    T& Place(const std::string& path, kiln::Vec3 at) {
        T* fab = store->Template<T>(path);
        EXPECT_NE(fab, nullptr) << path;
        return kiln::Instantiate(*fab, &CurrentLevel()->GetTransform(), at, kiln::QuatIdentity);
    }

    /// A brick of the catalogue template `path` in the level at `at`, coloured `color` when given.
    Brick& MakeBrick(const std::string& path, kiln::Vec3 at, const kiln::Color* color = nullptr) {
        Brick* fab = store->Template<Brick>(path);
        EXPECT_NE(fab, nullptr) << path;
        Brick& b = kiln::Instantiate(*fab, &CurrentLevel()->GetTransform(), at, kiln::QuatIdentity);
        if (color) b.SetColor(*color);
        return b;
    }

    std::int64_t Frame() const { return world->GetClock().FrameCount(); }
    double Now() const { return world->GetClock().Time(); }

    /// The live bricks below `root` (the objects not yet marked destroyed).
    static std::vector<Brick*> BricksUnder(const kiln::SceneObject& root) {
        std::vector<Brick*> out;
        for (Brick* b : root.GetComponentsInChildren<Brick>())
            if (!b->Owner().IsDestroyed()) out.push_back(b);
        return out;
    }

    tracetest::TraceRecorder trace;
};

}  // namespace machines_test
