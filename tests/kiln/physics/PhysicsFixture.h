#pragma once
// A World stepped with fixed 1/60 s frames, helpers that build colliders and bodies, and a
// component that records the trigger notices it receives.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kiln/core/Log.h"
#include "kiln/core/SceneObject.h"
#include "kiln/core/Transform.h"
#include "kiln/core/World.h"
#include "kiln/physics/BoxCollider.h"
#include "kiln/physics/CapsuleCollider.h"
#include "kiln/physics/PhysicsWorld.h"
#include "kiln/physics/RigidBody.h"
#include "tests/support/ExpectNear.h"
#include "tests/support/SceneBuilders.h"

namespace kiln::test {

/// Appends "<own object> enter|stay|exit <other object>" to a shared log.
class TriggerRecorder : public Component {
    KILN_OBJECT(TriggerRecorder, Component)
public:
    std::vector<std::string>* log = nullptr;
    void OnTriggerEnter(Collider& other) override { Write("enter", other); }
    void OnTriggerStay(Collider& other) override { Write("stay", other); }
    void OnTriggerExit(Collider& other) override { Write("exit", other); }

private:
    void Write(const char* what, Collider& other) {
        if (log) log->push_back(Name() + " " + what + " " + other.Owner().Name());
    }
};

class PhysicsFixture : public ::testing::Test {
protected:
    PhysicsFixture() { capture.Clear(); }

    static constexpr float Frame = 1.0f / 60.0f;

    /// Runs fixed frames until `steps` more physics steps have run.
    void StepPhysics(int steps = 1) {
        double step = world.GetClock().FixedDeltaTime();
        double target = world.GetClock().FixedTime() + (steps - 0.5) * step;
        while (world.GetClock().FixedTime() < target) world.RunFrame(Frame);
    }
    void RunFrames(int n) {
        for (int i = 0; i < n; ++i) world.RunFrame(Frame);
    }

    SceneObject& Object(const std::string& name, Vec3 position = Vec3(0), SceneObject* parent = nullptr) {
        return MakeObject(world, name, position, parent);
    }
    BoxCollider& Box(SceneObject& o, Vec3 size = Vec3(1), bool trigger = false) {
        auto& c = o.AddComponent<BoxCollider>();
        c.SetSize(size);
        c.SetTrigger(trigger);
        return c;
    }
    RigidBody& Kinematic(SceneObject& o) {
        auto& b = o.AddComponent<RigidBody>();
        b.SetKinematic(true);
        return b;
    }
    TriggerRecorder& Record(SceneObject& o) {
        auto& r = o.AddComponent<TriggerRecorder>();
        r.log = &notices;
        return r;
    }
    /// The notices recorded since the last call.
    std::vector<std::string> Take() { return std::exchange(notices, {}); }

    LogCapture capture;
    World world;
    PhysicsWorld& physics = world.Service<PhysicsWorld>();
    std::vector<std::string> notices;
};

}  // namespace kiln::test
