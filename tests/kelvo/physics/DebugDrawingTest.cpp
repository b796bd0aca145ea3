/*
 * Checks the corner arithmetic of DebugBox, the lines that DrawBox and DrawBoxCastBox leave in the
 * world's DebugLines service, and how ActivateOnKeypress hides and shows child objects. The
 * drawing tests look lines up by index, so the order of drawing is part of what they fix: for a
 * cast, the eight joining lines come first, then the start box, then the end box. The key tests
 * set held keys on the world's Keyboard service and then run whole frames, because a key has its
 * effect only once a frame has run.
 */
#include <gtest/gtest.h>

#include "kelvo/base/debug/ActivateOnKeypress.h"
#include "kelvo/base/debug/DebugHelper.h"
#include "kiln/core/Log.h"
#include "kiln/core/SceneObject.h"
#include "kiln/core/Transform.h"
#include "kiln/core/World.h"
#include "kiln/input/Keyboard.h"
#include "kiln/render/DebugLines.h"
#include "tests/support/ExpectNear.h"

namespace Kelvo::Base {
namespace {

using namespace kiln;
using Box3 = DebugHelper::DebugBox;

TEST(DebugBox, CornersFollowFromTheFrontFace) {
    // The front face is the one at negative z, so with half extents (1, 2, 3) the front top left
    // corner is (−1, 2, −3) and its back partner differs only in the sign of z.
    Box3 b({0, 0, 0}, {1, 2, 3});
    ExpectNear(b.FrontTopLeft(), {-1, 2, -3}, 1e-5f);
    ExpectNear(b.FrontBottomRight(), {1, -2, -3}, 1e-5f);
    ExpectNear(b.BackBottomRight(), {1, -2, 3}, 1e-5f);
    ExpectNear(b.BackTopLeft(), {-1, 2, 3}, 1e-5f);
    Box3 moved({10, 0, 0}, {1, 2, 3});
    ExpectNear(moved.BackTopRight(), {11, 2, 3}, 1e-5f);
    ExpectNear(moved.LocalBackTopRight(), {1, 2, 3}, 1e-5f);
}

TEST(DebugBox, RotationTurnsTheCornersAboutTheOrigin) {
    Box3 same({5, 5, 5}, {1, 2, 3}, QuatIdentity);
    ExpectNear(same.FrontTopLeft(), {4, 7, 2}, 1e-5f);
    Box3 turned({0, 0, 0}, {1, 2, 3}, Euler(0, 180, 0));
    // Half a turn about up: the front corners move to z = +3.
    ExpectNear(turned.FrontTopLeft(), {1, 2, 3}, 1e-5f);
    ExpectNear(turned.BackTopLeft(), {1, 2, -3}, 1e-5f);
    // Rotating afterwards is the same as building it rotated.
    Box3 later({1, 1, 1}, {1, 2, 3});
    later.Rotate(Euler(30, 60, 90));
    Box3 built({1, 1, 1}, {1, 2, 3}, Euler(30, 60, 90));
    ExpectNear(later.FrontTopLeft(), built.FrontTopLeft(), 1e-5f);
    ExpectNear(later.BackBottomRight(), built.BackBottomRight(), 1e-5f);
    // Works the corner out by hand as origin plus rotated offset, so an error shared by Rotate and
    // the rotating constructor would still show.
    ExpectNear(later.FrontBottomLeft(), Vec3(1) + Euler(30, 60, 90) * Vec3(-1, -2, -3), 1e-5f);
}

class Drawing : public ::testing::Test {
protected:
    World world;
    // Must stay below world: members are initialised in declaration order, and this reference is
    // fetched from it.
    DebugLines& lines = world.Service<DebugLines>();
};

TEST_F(Drawing, BoxIsTwelveEdgesInOrder) {
    Color red{1, 0, 0, 1};
    DebugHelper::DrawBox(Box({0, 0, 0}, {1, 2, 3}), red, 2.5f, false);
    const auto& l = lines.Lines();
    ASSERT_EQ(l.size(), 12u);
    Box3 b({0, 0, 0}, {1, 2, 3});
    // Edges 0 to 3 run round the front face and close at its top left corner, 4 to 7 do the same
    // for the back face, and 8 to 11 join front to back.
    ExpectNear(l[0].from, b.FrontTopLeft(), 1e-5f);
    ExpectNear(l[0].to, b.FrontTopRight(), 1e-5f);
    ExpectNear(l[3].to, b.FrontTopLeft(), 1e-5f);
    ExpectNear(l[4].from, b.BackTopLeft(), 1e-5f);
    ExpectNear(l[8].from, b.FrontTopLeft(), 1e-5f);
    ExpectNear(l[8].to, b.BackTopLeft(), 1e-5f);
    ExpectNear(l[11].from, b.FrontBottomLeft(), 1e-5f);
    ExpectNear(l[11].to, b.BackBottomLeft(), 1e-5f);
    for (const DebugLine& line : l) {
        EXPECT_EQ(line.color, red);
        EXPECT_FALSE(line.depthTest);
        EXPECT_DOUBLE_EQ(line.expires, 2.5);
    }
}

TEST_F(Drawing, CastBoxJoinsTheStartAndEndBoxes) {
    DebugHelper::DrawBoxCastBox({0, 0, 0}, Vec3(0.5f), QuatIdentity, {0, 0, 5}, 2, Color{0, 1, 0, 1});
    const auto& l = lines.Lines();
    ASSERT_EQ(l.size(), 8u + 24u);
    for (int i = 0; i < 8; ++i) {
        EXPECT_TRUE(l[i].depthTest);
        // The direction has length 5 but the distance is 2, so a span of 2 shows that the
        // direction is normalised before it is scaled.
        EXPECT_NEAR(l[i].to.z - l[i].from.z, 2.0f, 1e-5f) << "only the direction's orientation counts";
    }
    for (std::size_t i = 8; i < l.size(); ++i) EXPECT_FALSE(l[i].depthTest);
    // Index 20 is the first edge of the end box: 8 joining lines plus the 12 edges of the start
    // box.
    ExpectNear(l[20].from, Box3({0, 0, 2}, Vec3(0.5f)).FrontTopLeft(), 1e-5f);

    lines.Clear();
    DebugHelper::DrawBoxCastBox({0, 0, 0}, Vec3(0.5f), QuatIdentity, {0, 0, 1}, 2, Color{});
    EXPECT_NEAR(lines.Lines()[0].to.z - lines.Lines()[0].from.z, 2.0f, 1e-5f);
}

TEST_F(Drawing, TinyDirectionLeavesTheEndBoxOnTheStartBox) {
    // Lengths of 0, 1e-5 and about 7e-6 are all too short to give a direction, so the distance of
    // 7 must move nothing.
    for (Vec3 d : {Vec3(0), Vec3(0, 1e-5f, 0), Vec3(5e-6f, 0, 5e-6f)}) {
        lines.Clear();
        DebugHelper::DrawBoxCastBox({1, 2, 3}, Vec3(0.5f), Euler(10, 20, 30), d, 7, Color{});
        const auto& l = lines.Lines();
        for (int i = 0; i < 8; ++i) EXPECT_EQ(l[i].from, l[i].to);
        for (int i = 0; i < 12; ++i) {
            EXPECT_EQ(l[8 + i].from, l[20 + i].from);
            EXPECT_EQ(l[8 + i].to, l[20 + i].to);
        }
    }
}

class KeyToggle : public ::testing::Test {
protected:
    // Builds a holder with children A and B, and puts an inactive grandchild under A so that a
    // test can tell whether activation reaches deeper than the direct children.
    SceneObject& Holder() {
        SceneObject& holder = world.CreateObject("Holder");
        for (const char* name : {"A", "B"}) {
            SceneObject& child = world.CreateObject(name);
            child.GetTransform().SetParent(&holder.GetTransform());
        }
        SceneObject& grandchild = world.CreateObject("Grandchild");
        grandchild.GetTransform().SetParent(&holder.GetTransform().GetChild(0));
        grandchild.SetActive(false);
        return holder;
    }
    void Frame() { world.RunFrame(1.0f / 60); }
    World world;
    Keyboard& keys = world.Service<Keyboard>();
};

TEST_F(KeyToggle, HidesChildrenUntilTheKeyIsHeldThenShowsThemForGood) {
    SceneObject& holder = Holder();
    holder.AddComponent<ActivateOnKeypress>();
    // The children are hidden as soon as the component is added, before a frame has run.
    EXPECT_FALSE(holder.Children()[0]->ActiveSelf());
    EXPECT_FALSE(holder.Children()[1]->ActiveSelf());
    Frame();
    EXPECT_FALSE(holder.Children()[0]->ActiveSelf());
    keys.SetHeld(Key::Space, true);
    Frame();
    // A second frame with the key still down must not flip the children back to hidden.
    Frame();
    EXPECT_TRUE(holder.Children()[0]->ActiveSelf());
    EXPECT_TRUE(holder.Children()[1]->ActiveSelf());
    EXPECT_FALSE(holder.Children()[0]->Children()[0]->ActiveSelf()) << "grandchildren keep their flags";
    keys.SetHeld(Key::Space, false);
    Frame();
    EXPECT_TRUE(holder.Children()[0]->ActiveSelf());
}

TEST_F(KeyToggle, AnotherKeyAndChildrenShownByOtherCode) {
    SceneObject& holder = Holder();
    auto toggle = std::make_shared<ActivateOnKeypress>();
    // The key name has to be set before Attach, since the key is already resolved when Attach
    // returns.
    toggle->ActivationKey = "F3";
    holder.Attach(toggle);
    EXPECT_EQ(toggle->Key(), Key::F3);
    // Hiding happens once, not on each frame: B, switched on here, is still on after a frame
    // without F3.
    holder.Children()[1]->SetActive(true);
    keys.SetHeld(Key::Space, true);
    Frame();
    EXPECT_FALSE(holder.Children()[0]->ActiveSelf());
    EXPECT_TRUE(holder.Children()[1]->ActiveSelf());
    keys.SetHeld(Key::F3, true);
    Frame();
    EXPECT_TRUE(holder.Children()[0]->ActiveSelf());
}

TEST_F(KeyToggle, NoChildrenAndUnknownKeys) {
    LogCapture capture;
    SceneObject& lonely = world.CreateObject("Lonely");
    lonely.AddComponent<ActivateOnKeypress>();
    keys.SetHeld(Key::Space, true);
    Frame();
    EXPECT_TRUE(lonely.Children().empty());

    SceneObject& holder = Holder();
    auto toggle = std::make_shared<ActivateOnKeypress>();
    toggle->ActivationKey = "Hyper";
    holder.Attach(toggle);
    EXPECT_EQ(capture.Count(LogLevel::Error, "field 'ActivationKey' is 'Hyper'"), 1);
    // Space is still held from the first half of the test, so children that stay hidden show that
    // an unknown name does not fall back to the default key.
    Frame();
    EXPECT_FALSE(holder.Children()[0]->ActiveSelf());
}

}  // namespace
}  // namespace Kelvo::Base
