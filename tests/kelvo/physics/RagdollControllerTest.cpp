/*
 * Checks which parts RagdollController gathers, how it switches their bodies between simulated and
 * animated, and how it passes a force on to them. The tests build limbs, colliders and bodies
 * first, then add the controller and read its part list. A part pairs one collider with the body
 * on the same object, so the number of parts follows the colliders and not the bodies.
 */
#include "../../kiln/physics/PhysicsFixture.h"
#include "kelvo/base/ragdoll/RagdollController.h"

namespace Kelvo::Base {
namespace {

using namespace kiln;

class Ragdoll : public kiln::test::PhysicsFixture {
protected:
    /// A root with a bodiless trigger and three limbs, each with a collider and a body.
    SceneObject& Character() {
        SceneObject& root = Object("Character");
        Box(root, Vec3(3), true);
        for (int i = 0; i < 3; ++i) {
            SceneObject& limb = Object("Limb" + std::to_string(i), {0, float(i), 0}, &root);
            Box(limb, Vec3(0.3f));
            limb.AddComponent<RigidBody>().SetUseGravity(false);
        }
        return root;
    }
};

TEST_F(Ragdoll, PartsAreTheCollidersWhoseObjectHasABody) {
    SceneObject& root = Character();
    auto& ragdoll = root.AddComponent<RagdollController>();
    EXPECT_EQ(root.GetComponents<Animator>().size(), 1u)
        << "adding the controller adds the animator it needs";
    // The hierarchy has four colliders, but the root's trigger has no body beside it and is left
    // out.
    ASSERT_EQ(ragdoll.Parts().size(), 3u);
    EXPECT_EQ(ragdoll.Parts()[1].body.Get(), root.FindChild("Limb1")->GetComponent<RigidBody>());
    EXPECT_EQ(ragdoll.Parts()[1].collider.Get(), root.FindChild("Limb1")->GetComponent<Collider>());
    EXPECT_FALSE(ragdoll.IsRagdoll());
}

TEST_F(Ragdoll, SwitchesEveryBodyBothWays) {
    SceneObject& root = Character();
    root.AddComponent<Animator>();
    auto& ragdoll = root.AddComponent<RagdollController>();
    EXPECT_EQ(root.GetComponents<Animator>().size(), 1u) << "an animator that is there already serves";
    ragdoll.SetAsRagdoll();
    EXPECT_TRUE(ragdoll.IsRagdoll());
    for (auto& p : ragdoll.Parts()) {
        EXPECT_FALSE(p.body->IsKinematic());
        EXPECT_TRUE(p.body->DetectCollisions());
    }
    ragdoll.SetAsAnimated();
    EXPECT_FALSE(ragdoll.IsRagdoll());
    for (auto& p : ragdoll.Parts()) {
        // Animated bodies are kinematic and also stop detecting collisions; both settings must be
        // undone when the ragdoll is switched on.
        EXPECT_TRUE(p.body->IsKinematic());
        EXPECT_FALSE(p.body->DetectCollisions());
    }
}

TEST_F(Ragdoll, ABodyWithTwoCollidersIsPushedTwice) {
    SceneObject& root = Object("Dummy");
    SceneObject& torso = Object("Torso", {0, 0, 0}, &root);
    Box(torso, Vec3(0.5f));
    Box(torso, Vec3(0.5f)).SetCenter({0, 1, 0});
    RigidBody& body = torso.AddComponent<RigidBody>();
    body.SetUseGravity(false);
    auto& ragdoll = root.AddComponent<RagdollController>();
    // Two colliders on one object make two parts that share a single body.
    ASSERT_EQ(ragdoll.Parts().size(), 2u);
    ragdoll.SetAsRagdoll();
    ragdoll.AddForce({1, 0, 0}, ForceMode::VelocityChange);
    StepPhysics();
    // VelocityChange ignores mass, so each of the two parts adds 1 to the same body's x velocity.
    EXPECT_NEAR(body.Velocity().x, 2.0f, 1e-5f);
}

TEST_F(Ragdoll, WithoutPartsASwitchOnlySetsTheFlag) {
    auto& ragdoll = Object("Empty").AddComponent<RagdollController>();
    EXPECT_TRUE(ragdoll.Parts().empty());
    ragdoll.SetAsRagdoll();
    EXPECT_TRUE(ragdoll.IsRagdoll());
    // With no parts to push, the force must simply do nothing.
    ragdoll.AddForce({0, 10, 0});
    ragdoll.SetAsAnimated();
    EXPECT_FALSE(ragdoll.IsRagdoll());
}

TEST_F(Ragdoll, RagdollFallsAndAnimatedHangs) {
    Box(Object("Ground", {0, -0.5f, 0}), {10, 1, 10});
    SceneObject& root = Object("Puppet", {0, 3, 0});
    SceneObject& limb = Object("Limb", {0, 0, 0}, &root);
    Box(limb, Vec3(0.5f));
    limb.AddComponent<RigidBody>();
    auto& ragdoll = root.AddComponent<RagdollController>();
    ragdoll.SetAsAnimated();
    StepPhysics(50);
    // A kinematic body is not moved by gravity, so the limb stays at its starting height through
    // all 50 steps.
    EXPECT_NEAR(limb.GetTransform().Position().y, 3.0f, 1e-5f);
    ragdoll.SetAsRagdoll();
    StepPhysics(100);
    // The ground's top is at y = −0.5 + 0.5 = 0, so a box of edge 0.5 comes to rest with its
    // centre at 0.25; the tolerance allows for contact settling.
    EXPECT_NEAR(limb.GetTransform().Position().y, 0.25f, 0.03f);
}

}  // namespace
}  // namespace Kelvo::Base
