// Transforms: world pose from the hierarchy, re-parenting, sibling order, conversions and
// the axis conventions as seen through a transform.

#include "CoreFixture.h"
#include "kiln/core/Log.h"
#include "kiln/core/Transform.h"
#include "tests/support/ExpectNear.h"

namespace kiln::test {
namespace {

void ExpectSameRotation(Quat a, Quat b) {
    EXPECT_LT(AngleBetween(a, b), 0.01f);
}

class Transforms : public CoreTest {
protected:
    Transform& Object(const std::string& name, Transform* parent = nullptr) {
        Transform& t = world.CreateObject(name).GetTransform();
        if (parent) t.SetParent(parent, false);
        return t;
    }
    static std::vector<std::string> Names(const Transform& parent) {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < parent.ChildCount(); ++i)
            out.push_back(parent.GetChild(i).Owner().Name());
        return out;
    }
    std::vector<std::string> RootNames() {
        std::vector<std::string> out;
        for (auto& r : world.ActiveScene().Roots()) out.push_back(r->Name());
        return out;
    }
};

struct PoseCase {
    const char* name;
    Vec3 parentPosition, parentEuler, parentScale;
    Vec3 childPosition, childEuler, childScale;  ///< world pose before re-parenting
    bool wholeMatrix;  ///< the whole world matrix stays too (no shear from a turned, stretched parent)
};

class Reparenting : public Transforms, public ::testing::WithParamInterface<PoseCase> {};

TEST_P(Reparenting, KeepsTheWorldPoseAndCanComeBack) {
    const PoseCase& c = GetParam();
    Transform& grand = Object("grand");
    grand.SetLocalPosition({-2, 1, 4});
    grand.SetLocalEulerAngles({0, -30, 0});
    Transform& parent = Object("parent", &grand);
    parent.SetPosition(c.parentPosition);
    parent.SetRotation(Euler(c.parentEuler));
    parent.SetLocalScale(c.parentScale);
    Transform& child = Object("child");
    child.SetLocalPosition(c.childPosition);
    child.SetLocalEulerAngles(c.childEuler);
    child.SetLocalScale(c.childScale);
    const Mat4 before = child.LocalToWorld();
    const Vec3 probe{0.3f, -1.2f, 2.5f};

    child.SetParent(&parent);
    ASSERT_EQ(child.Parent(), &parent);
    ExpectNear(child.Position(), c.childPosition);
    ExpectSameRotation(child.Rotation(), Euler(c.childEuler));
    ExpectNear(child.LossyScale(), c.childScale);
    if (c.wholeMatrix) ExpectNear(child.TransformPoint(probe), Vec3(before * Vec4(probe, 1)));
    // The local pose is what puts it back where it was.
    ExpectNear(parent.TransformPoint(child.LocalPosition()), c.childPosition);

    child.SetParent(nullptr);
    EXPECT_EQ(child.Parent(), nullptr);
    ExpectNear(child.LocalPosition(), c.childPosition);
    ExpectSameRotation(child.LocalRotation(), Euler(c.childEuler));
    ExpectNear(child.LocalScale(), c.childScale);
}

INSTANTIATE_TEST_SUITE_P(
    Parents, Reparenting,
    ::testing::Values(
        PoseCase{
            "TurnedAndDoubled", {1, 2, 3}, {0, 90, 0}, {2, 2, 2}, {5, 0, 0}, {10, 20, 30}, {1, 2, 3}, true},
        PoseCase{"TiltedAndHalved",
                 {0, 3, -1},
                 {30, 45, 60},
                 {0.5f, 0.5f, 0.5f},
                 {-4, 2, 7},
                 {0, 180, 0},
                 {1, 1, 1},
                 true},
        PoseCase{"StretchedAlongItsAxes",
                 {2, 0, 0},
                 {0, 90, 0},
                 {2, 1, 3},
                 {1, 1, 1},
                 {0, 90, 0},
                 {4, 1, 6},
                 true},
        // A stretched parent shears a child turned against its axes: position,
        // rotation and lossy scale still come back, the matrix cannot.
        PoseCase{"TurnedAgainstAStretch",
                 {0, 0, 0},
                 {0, 0, 0},
                 {2, 1, 1},
                 {1, 2, 3},
                 {0, 45, 0},
                 {1, 1, 1},
                 false},
        PoseCase{"Mirrored", {0, 0, 0}, {0, 0, 0}, {-1, 1, 1}, {3, 0, 0}, {0, 0, 0}, {1, 1, 1}, true}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(Transforms, ReparentingWithoutKeepingThePoseKeepsTheLocalPose) {
    Transform& parent = Object("parent");
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalScale({2, 2, 2});
    Transform& child = Object("child");
    child.SetLocalPosition({1, 0, 0});
    child.SetParent(&parent, false);
    ExpectNear(child.LocalPosition(), {1, 0, 0});
    ExpectNear(child.Position(), {12, 0, 0});
    ExpectNear(child.LossyScale(), {2, 2, 2});
}

TEST_F(Transforms, WorldPoseFollowsChangesAboveAfterItWasRead) {
    Transform& a = Object("a");
    Transform& b = Object("b", &a);
    Transform& c = Object("c", &b);
    c.SetLocalPosition({0, 0, 1});
    ExpectNear(c.Position(), {0, 0, 1});
    a.SetLocalEulerAngles({0, 90, 0});
    ExpectNear(c.Position(), {1, 0, 0});
    b.SetLocalPosition({0, 5, 0});
    ExpectNear(c.Position(), {1, 5, 0});
    a.SetLocalScale({3, 3, 3});
    ExpectNear(c.Position(), {3, 15, 0});
    ExpectNear(c.LossyScale(), {3, 3, 3});
    // Setting the world pose of a deep child goes through everything above it.
    c.SetPosition({-1, 2, 4});
    ExpectNear(c.Position(), {-1, 2, 4});
    c.SetRotation(Euler(0, 45, 0));
    ExpectSameRotation(c.Rotation(), Euler(0, 45, 0));
    c.SetPositionAndRotation({7, 7, 7}, Euler(10, 0, 0));
    ExpectNear(c.Position(), {7, 7, 7});
    ExpectSameRotation(c.Rotation(), Euler(10, 0, 0));
}

// A leaf builds its matrix when asked; a transform with children keeps its matrices until its
// pose changes. Both must give the product of the matrices above, whichever it is at the time.
TEST_F(Transforms, MatricesFollowChangesWhetherKeptOrBuiltWhenAsked) {
    Transform& a = Object("a");
    Transform& b = Object("b", &a);
    a.SetLocalPosition({1, 2, 3});
    b.SetLocalEulerAngles({0, 90, 0});
    auto expected = [&](Transform& t) {
        const Mat4 local = TRS(t.LocalPosition(), t.LocalRotation(), t.LocalScale());
        return t.Parent() ? t.Parent()->LocalToWorld() * local : local;
    };
    EXPECT_EQ(b.LocalToWorld(), expected(b));  // a leaf, read before it has children
    Transform& c = Object("c", &b);
    c.SetLocalPosition({0, 0, 1});
    EXPECT_EQ(b.LocalToWorld(), expected(b));  // kept now
    ExpectNear(c.Position(), {2, 2, 3});
    // Changes above and of its own pose reach what b kept.
    a.SetLocalScale({2, 2, 2});
    EXPECT_EQ(b.LocalToWorld(), expected(b));
    ExpectNear(c.Position(), {3, 2, 3});
    b.SetLocalPosition({0, 1, 0});
    EXPECT_EQ(b.LocalToWorld(), expected(b));
    EXPECT_EQ(b.WorldToLocal(), glm::inverse(expected(b)));
    ExpectNear(b.InverseTransformPoint(c.Position()), c.LocalPosition());
    // Without its child it goes on giving the right matrices.
    c.SetParent(nullptr);
    a.SetLocalPosition({0, 0, 0});
    EXPECT_EQ(b.LocalToWorld(), expected(b));
    EXPECT_EQ(b.WorldToLocal(), glm::inverse(expected(b)));
    ExpectNear(c.Position(), {3, 4, 3});  // it kept its world pose
}

TEST_F(Transforms, PoseVersionGrowsForEveryChangeAboveEvenUnread) {
    Transform& parent = Object("parent");
    Transform& child = Object("child", &parent);
    (void)child.Position();
    std::uint64_t seen = child.PoseVersion();
    parent.SetLocalPosition({1, 0, 0});
    EXPECT_GT(child.PoseVersion(), seen);
    seen = child.PoseVersion();  // recorded without reading the pose
    parent.SetLocalPosition({2, 0, 0});
    EXPECT_GT(child.PoseVersion(), seen) << "a second move above must show too";
    seen = child.PoseVersion();
    Transform& other = Object("other");
    child.SetParent(&other, false);
    EXPECT_GT(child.PoseVersion(), seen);
    seen = child.PoseVersion();
    other.SetLocalScale({2, 2, 2});
    EXPECT_GT(child.PoseVersion(), seen);
    seen = child.PoseVersion();
    parent.SetLocalPosition({3, 0, 0});  // no longer above the child
    EXPECT_EQ(child.PoseVersion(), seen);

    // Two levels down, with the level between read (so fresh) while the one below stays stale.
    Transform& grandchild = Object("grandchild", &child);
    seen = grandchild.PoseVersion();
    other.SetLocalPosition({0, 1, 0});
    (void)child.Position();
    EXPECT_GT(grandchild.PoseVersion(), seen);
    seen = grandchild.PoseVersion();
    (void)child.Position();
    other.SetLocalPosition({0, 2, 0});
    EXPECT_GT(grandchild.PoseVersion(), seen);
    ExpectNear(grandchild.Position(), {0, 2, 0});
}

TEST_F(Transforms, ConventionsSeenThroughATransform) {
    Transform& t = Object("t");
    t.SetLocalPosition({1, 0, 0});
    t.SetLocalEulerAngles({0, 90, 0});  // turned right, seen from above
    t.SetLocalScale({2, 2, 2});
    ExpectNear(t.Forward(), Axis::Right);
    ExpectNear(t.Right(), -Axis::Forward);
    ExpectNear(t.Up(), Axis::Up);
    ExpectNear(t.TransformPoint({0, 0, 1}), {3, 0, 0});
    ExpectNear(t.TransformDirection({0, 0, 1}), {1, 0, 0});
    ExpectNear(t.TransformVector({0, 0, 1}), {2, 0, 0});
    ExpectNear(t.InverseTransformPoint({3, 0, 0}), {0, 0, 1});
    ExpectNear(t.InverseTransformDirection({1, 0, 0}), {0, 0, 1});
    ExpectNear(t.InverseTransformVector({2, 0, 0}), {0, 0, 1});
    ExpectNear(t.EulerAnglesWorld(), {0, 90, 0});
    // A look rotation towards a target points the forward axis at it.
    Vec3 target{4, 3, -2};
    t.SetRotation(LookRotation(target - t.Position()));
    ExpectNear(t.Forward(), glm::normalize(target - t.Position()));
    ExpectNear(t.TransformPoint({0, 0, glm::length(target - t.Position()) / 2}), target);
}

TEST_F(Transforms, SiblingOrderAmongChildrenAndRoots) {
    Transform& p = Object("P");
    Object("A", &p);
    Object("B", &p);
    Transform& c = Object("C", &p);
    EXPECT_EQ(Names(p), (std::vector<std::string>{"A", "B", "C"}));
    c.SetAsFirstSibling();
    EXPECT_EQ(Names(p), (std::vector<std::string>{"C", "A", "B"}));
    EXPECT_EQ(c.SiblingIndex(), 0u);
    p.GetChild(1).SetAsLastSibling();
    EXPECT_EQ(Names(p), (std::vector<std::string>{"C", "B", "A"}));
    p.GetChild(2).SetSiblingIndex(1);
    EXPECT_EQ(Names(p), (std::vector<std::string>{"C", "A", "B"}));
    p.GetChild(0).SetSiblingIndex(99);  // past the end: last
    EXPECT_EQ(Names(p), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(p.Find("B"), &p.GetChild(1));
    EXPECT_EQ(p.Find("missing"), nullptr);

    Object("Q");
    EXPECT_EQ(RootNames(), (std::vector<std::string>{"P", "Q"}));
    p.SetAsLastSibling();
    EXPECT_EQ(RootNames(), (std::vector<std::string>{"Q", "P"}));
    // A re-parented object goes last among its new siblings.
    p.GetChild(0).SetParent(nullptr);
    EXPECT_EQ(RootNames(), (std::vector<std::string>{"Q", "P", "A"}));
    EXPECT_EQ(Names(p), (std::vector<std::string>{"B", "C"}));
}

TEST_F(Transforms, CannotGoUnderItselfOrItsDescendants) {
    LogCapture capture;
    Transform& a = Object("a");
    Transform& b = Object("b", &a);
    Transform& c = Object("c", &b);
    a.SetParent(&c);
    a.SetParent(&a);
    EXPECT_EQ(capture.Count(LogLevel::Error, "under"), 2);
    EXPECT_EQ(a.Parent(), nullptr);
    EXPECT_TRUE(c.IsChildOf(a));
    EXPECT_FALSE(a.IsChildOf(c));
}

TEST_F(Transforms, ObjectMadeOutsideAnySceneCanBePlaced) {
    Transform& parent = Object("parent");
    auto loose = std::make_shared<SceneObject>(world, "loose");
    Recorder& r = loose->AddComponent<Recorder>(&log);
    EXPECT_EQ(loose->GetTransform().SiblingIndex(), 0u);
    EXPECT_TRUE(log.empty());
    loose->GetTransform().SetParent(&parent);
    EXPECT_EQ(Taken(), (Lines{"loose:Awake", "loose:OnEnable"}));
    EXPECT_EQ(&parent.GetChild(0), &loose->GetTransform());
    EXPECT_TRUE(r.IsActiveAndEnabled());

    auto second = std::make_shared<SceneObject>(world, "second");
    second->GetTransform().SetParent(nullptr);  // a root of the active scene
    EXPECT_EQ(second->GetScene(), &world.ActiveScene());
    EXPECT_TRUE(second->ActiveInHierarchy());
}

}  // namespace
}  // namespace kiln::test
