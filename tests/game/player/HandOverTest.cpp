// The giving side of the player's stack, built in code: a carried stack at the origin and an
// input machine stack with one column 7 units away.

#include "game/bricks/Brick.h"
#include "game/machines/MachineInventory.h"
#include "game/player/PlayerInventory.h"

#include "kiln/content/Instantiate.h"
#include "kiln/core/SceneObject.h"
#include "kiln/core/World.h"
#include "kiln/physics/BoxCollider.h"
#include "kiln/render/Material.h"
#include "kiln/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using kiln::Vec3;
// Length of one simulated frame. The frame counts in the tests rest on it: a brick leaves every 6
// frames and the half-second flight takes 30.
constexpr float Step = 1.0f / 60;

/// An input stack that takes special bricks only.
class SpecialOnly : public MachineInventory {
    KILN_OBJECT(SpecialOnly, MachineInventory)
public:
    // The player's stack asks this of its bricks when giving, so a refused brick stays carried
    // while an accepted one beneath it can still leave.
    bool Accepts(Brick& brick) override { return brick.IsSpecial(); }
};

class HandOver : public ::testing::Test {
protected:
    void SetUp() override {
        material->color = {1, 0, 0, 1};
        plain = &Template(false);
        special = &Template(true);
        player = &world.CreateObject("Carried").AddComponent<PlayerInventory>();
    }

    // Builds a brick template in the world's template scene and wires its collider and renderer by
    // hand, since no content file does it here. The box is 0.4 high and centred at 0.2, so it
    // spans y 0 to 0.4 and the brick's origin lies at its base.
    Brick& Template(bool isSpecial) {
        kiln::SceneObject& o = world.TemplateScene().CreateObject(isSpecial ? "Special" : "Plain");
        auto& box = o.AddComponent<kiln::BoxCollider>();
        box.SetSize({1, 0.4f, 1});
        box.SetCenter({0, 0.2f, 0});
        auto& renderer = o.AddComponent<kiln::MeshRenderer>();
        renderer.SetSharedMaterial(kiln::Ref<kiln::Material>(material.get()));
        Brick& b = o.AddComponent<Brick>();
        b.special = isSpecial;
        b.collider = kiln::Ref<kiln::BoxCollider>(&box);
        b.meshRenderer = kiln::Ref<kiln::MeshRenderer>(&renderer);
        return b;
    }

    template <class Stack = MachineInventory>
    Stack& Receiver(Vec3 at = {7, 0, 0}) {
        kiln::SceneObject& o = world.CreateObject("In");
        o.GetTransform().SetPosition(at);
        Stack& stack = o.AddComponent<Stack>();
        stack.type = MachineInventory::InventoryType::Input;
        // The object's own transform serves as the only column, so the first brick to land ends
        // exactly at `at`, with no rotation.
        stack.stacks.emplace_back(&o.GetTransform());
        return stack;
    }

    /// Carried bricks, bottom first; `specials` marks which ones are special.
    std::vector<Brick*> Carry(std::vector<bool> specials) {
        std::vector<Brick*> out;
        for (bool s : specials) {
            Brick& b = kiln::Instantiate(s ? *special : *plain, nullptr, Vec3(0), kiln::QuatIdentity);
            player->AddItem(b);
            out.push_back(&b);
        }
        return out;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.RunFrame(Step);
    }
    double Now() const { return world.GetClock().Time(); }

    kiln::World world;
    std::shared_ptr<kiln::Material> material = std::make_shared<kiln::Material>();
    Brick* plain = nullptr;
    Brick* special = nullptr;
    PlayerInventory* player = nullptr;
};

TEST_F(HandOver, BricksLeaveOneByOneFromTheTopMoreThanATenthApart) {
    std::vector<Brick*> carried = Carry({false, false, false, false, false});
    MachineInventory& in = Receiver();
    player->StartTransferTo(&in);
    std::vector<std::int64_t> frames;
    std::vector<Brick*> order;
    for (int i = 0; i < 60; ++i) {
        const int before = player->StackCount();
        Frames(1);
        // Two bricks leaving in the same frame would fail here, even if the total came out right.
        ASSERT_LE(before - player->StackCount(), 1);
        if (player->StackCount() < before) {
            frames.push_back(world.GetClock().FrameCount());
            EXPECT_DOUBLE_EQ(player->LastTransferTime(), Now());
            const std::vector<Brick*> still = player->Items();
            // The brick that just left is the one no longer among the player's items and not yet
            // noted in `order`.
            for (Brick* b : carried)
                if (std::find(order.begin(), order.end(), b) == order.end() &&
                    std::find(still.begin(), still.end(), b) == still.end())
                    order.push_back(b);
        }
    }
    // Six steps of the float 1/60 come to 0.10000000795 s, more than the float 0.1 (0.10000000149):
    // a brick every sixth frame, ten a second at 60 frames per second.
    EXPECT_EQ(frames, (std::vector<std::int64_t>{6, 12, 18, 24, 30}));
    EXPECT_EQ(order, (std::vector<Brick*>{carried[4], carried[3], carried[2], carried[1], carried[0]}));
    // Count includes bricks still arriving, so this holds whether or not the last flight is over.
    EXPECT_EQ(in.Count(), 5);
}

TEST_F(HandOver, TheHighestAcceptedBrickLeavesAndTheOnesAboveDropIntoItsPlace) {
    // The plain brick on top is refused, so carried[1] goes first and carried[0] second. Both
    // positions are read before giving starts, because the plain brick moves down into each of
    // them in turn.
    std::vector<Brick*> carried = Carry({true, true, false});
    SpecialOnly& in = Receiver<SpecialOnly>();
    const Vec3 secondAt = carried[1]->GetTransform().Position();
    const Vec3 bottomAt = carried[0]->GetTransform().Position();
    player->StartTransferTo(&in);
    // The first brick leaves on frame 6; the second is not due until frame 12, which the next 7
    // frames cover.
    Frames(7);
    EXPECT_EQ(player->Items(), (std::vector<Brick*>{carried[0], carried[2]}));
    EXPECT_NEAR(glm::distance(carried[2]->GetTransform().Position(), secondAt), 0.0f, 1e-5f)
        << "the top brick drops onto the one below the gap";
    Frames(7);
    EXPECT_EQ(player->Items(), (std::vector<Brick*>{carried[2]}));
    EXPECT_NEAR(glm::distance(carried[2]->GetTransform().Position(), bottomAt), 0.0f, 1e-5f);
    Frames(60);
    EXPECT_EQ(player->Items(), (std::vector<Brick*>{carried[2]}));
    EXPECT_EQ(in.StackCount(), 2);
}

TEST_F(HandOver, AReceiverThatAcceptsNothingChangesNothing) {
    Carry({false, false});
    SpecialOnly& in = Receiver<SpecialOnly>();
    int changes = 0;
    // One listener is added to both stacks, so a change on either side raises the same counter.
    auto count = kiln::Delegate<void()>::Lambda(static_cast<const void*>(this), 1, [&] { ++changes; });
    player->stackChanged.AddListener(count);
    in.stackChanged.AddListener(count);
    player->StartTransferTo(&in);
    Frames(60);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(player->StackCount(), 2);
    EXPECT_EQ(in.Count(), 0);
    // An attempt that finds no acceptable brick must not count as a transfer, so the time stays at
    // its initial zero.
    EXPECT_EQ(player->LastTransferTime(), 0.0);
}

TEST_F(HandOver, ABrickSevenUnitsAwayFliesHalfASecondAndLandsOnItsPose) {
    std::vector<Brick*> carried = Carry({false});
    // Scale and turn are set after the brick is stacked, so the flight has something to blend:
    // scale 0.5 to 1 passes 0.75 half-way, and 40 degrees to 0 passes 20.
    carried[0]->GetTransform().SetLocalScale(Vec3(0.5f));
    carried[0]->GetTransform().SetRotation(kiln::Euler(0, 40, 0));
    MachineInventory& in = Receiver();
    player->StartTransferTo(&in);
    Frames(6);
    ASSERT_EQ(in.Count(), 1);
    const double left = Now();
    EXPECT_TRUE(carried[0]->GetTransform().IsChildOf(in.GetTransform()));
    Frames(15);  // a quarter second: half-way, half-turned, half-grown
    EXPECT_NEAR(carried[0]->GetTransform().Position().x, 3.5f, 1e-3f);
    EXPECT_NEAR(carried[0]->GetTransform().LocalScale().x, 0.75f, 1e-3f);
    EXPECT_NEAR(kiln::AngleBetween(carried[0]->GetTransform().Rotation(), kiln::Euler(0, 20, 0)), 0.0f,
                0.05f);
    // StackCount rises only on landing, while Count already rose when the brick left. If it never
    // lands within 60 frames, `landed` stays -1 and the time check below fails.
    double landed = -1;
    for (int i = 0; i < 60 && landed < 0; ++i) {
        Frames(1);
        if (in.StackCount() == 1) landed = Now();
    }
    EXPECT_NEAR(landed - left, 0.5, 1e-6);
    EXPECT_EQ(carried[0]->GetTransform().Position(), Vec3(7, 0, 0));
    // The brick is now a child of the receiver, so its size is checked in world terms.
    EXPECT_NEAR(carried[0]->GetTransform().LossyScale().x, 1.0f, 1e-6f);
    EXPECT_NEAR(kiln::AngleBetween(carried[0]->GetTransform().Rotation(), kiln::QuatIdentity), 0.0f, 0.05f);
}

TEST_F(HandOver, ClearingTheReceiverLetsTheFlyingBrickLandAndNoMoreLeave) {
    Carry({false, false, false});
    MachineInventory& in = Receiver();
    player->StartTransferTo(&in);
    Frames(7);
    ASSERT_EQ(in.Count(), 1);
    // Giving ends on frame 7, after the first brick left on frame 6 and before the second is due
    // on frame 12. The flight already begun does not depend on the transfer staying open.
    player->EndTransfer();
    Frames(120);
    EXPECT_EQ(in.StackCount(), 1);
    EXPECT_EQ(player->StackCount(), 2);
}

// The flight ends early in three ways; none may touch the brick afterwards or leave anything
// behind that touches a destroyed object.
enum class Cut { ArrivalCancelled, BrickDestroyed, ReceiverDestroyed };
class HandOverCut : public HandOver, public ::testing::WithParamInterface<Cut> {};

// The top brick, carried[2], is cut off in mid-flight, then the remaining two must still reach
// another receiver.
TEST_P(HandOverCut, NothingMovesTheBrickAfterwardsAndGivingGoesOn) {
    std::vector<Brick*> carried = Carry({false, false, false});
    MachineInventory& in = Receiver();
    MachineInventory& other = Receiver({-7, 0, 0});
    player->StartTransferTo(&in);
    Frames(6);
    ASSERT_EQ(in.Count(), 1);
    Brick* flying = carried[2];
    Frames(3);  // in the air, before the next brick may leave
    const Vec3 at = flying->GetTransform().Position();
    // The reference turns false once the brick is destroyed, so the test can check that without
    // touching the raw pointer `flying`.
    kiln::Ref<Brick> watch(flying);
    switch (GetParam()) {
        case Cut::ArrivalCancelled: in.RemoveItem(flying); break;
        case Cut::BrickDestroyed: world.Destroy(flying->Owner()); break;
        // The brick became a child of the receiver when it left the player, so it is destroyed
        // along with it.
        case Cut::ReceiverDestroyed: world.Destroy(in.Owner()); break;
    }
    // This brings the run to frame 11, one short of the next departure, so no second brick can
    // have left for `in` when its count is checked.
    Frames(2);
    if (GetParam() == Cut::ArrivalCancelled) {
        EXPECT_EQ(flying->GetTransform().Position(), at);
        EXPECT_EQ(in.Count(), 0);
    } else {
        EXPECT_FALSE(watch) << "the brick went with its destruction";
    }
    // The player gives on to a new receiver.
    player->StartTransferTo(&other);
    Frames(120);
    // Three were carried and one was cut off, which leaves two to land here.
    EXPECT_EQ(other.StackCount(), 2);
    if (GetParam() == Cut::ArrivalCancelled) {
        // Checked again after 120 more frames, so a leftover flight step that resumed late would
        // show up as movement or as a landing in `in`.
        EXPECT_EQ(flying->GetTransform().Position(), at);
        EXPECT_EQ(in.StackCount(), 0);
    }
}
INSTANTIATE_TEST_SUITE_P(Ways, HandOverCut,
                         ::testing::Values(Cut::ArrivalCancelled, Cut::BrickDestroyed,
                                           Cut::ReceiverDestroyed));

}  // namespace
