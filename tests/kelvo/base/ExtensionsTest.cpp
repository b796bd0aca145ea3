/*
 * Checks the small extension helpers on a live scene tree and on plain values: component searches
 * below and above an object, layer changes down a subtree, poses and paths, and arithmetic on
 * vectors, colours, rectangles and gradients. The scene tests share a fixture that builds the same
 * tree in a fresh World for each test. Each test then adds its own components, runs a helper and
 * compares the address it returns or the state it leaves. The value tests need no World. Gradient
 * reversal runs on a local struct, which the helper accepts as long as it has the right shape.
 */
#include <gtest/gtest.h>

#include "kelvo/base/extensions/ColorExtensions.h"
#include "kelvo/base/extensions/ComponentExtensions.h"
#include "kelvo/base/extensions/GradientExtensions.h"
#include "kelvo/base/extensions/RectExtensions.h"
#include "kelvo/base/extensions/SceneObjectExtensions.h"
#include "kelvo/base/extensions/TransformExtensions.h"
#include "kelvo/base/extensions/VectorExtensions.h"
#include "kiln/core/Log.h"
#include "kiln/core/SceneObject.h"
#include "kiln/core/Transform.h"
#include "kiln/core/World.h"
#include "kiln/render/MeshRenderer.h"
#include "tests/support/SceneBuilders.h"

namespace Kelvo::Base {
namespace {

// A bare component for the searches to find. The tests tell instances apart by address.
class Tag : public kiln::Component {
    KILN_OBJECT(Tag, kiln::Component)
public:
    int id = 0;
};

/// A small tree: root → a (→ a1), b (switched off, → b1), c.
class ExtensionsTest : public ::testing::Test {
protected:
    // Runs after the members below have built the tree. Only b itself is switched off; b1 is
    // skipped by searches because of its parent.
    void SetUp() override { b.SetActive(false); }
    kiln::SceneObject& Make(const std::string& name, kiln::SceneObject* parent) {
        return kiln::MakeObject(world, name, kiln::Vec3(0), parent);
    }
    // Must stay above the references, because members are initialised in order of declaration and
    // Make needs the world.
    kiln::World world{1};
    // Each parent is declared before its children, since Make takes its address. The order a, b, c
    // also fixes the sibling order that the search tests rely on.
    kiln::SceneObject& root = Make("root", nullptr);
    kiln::SceneObject& a = Make("a", &root);
    kiln::SceneObject& a1 = Make("a1", &a);
    kiln::SceneObject& b = Make("b", &root);
    kiln::SceneObject& b1 = Make("b1", &b);
    kiln::SceneObject& c = Make("c", &root);
    kiln::Transform& probe = root.GetTransform();
};

TEST_F(ExtensionsTest, DirectChildrenOnlyAndDestroyedComponentsCountAsAbsent) {
    a1.AddComponent<Tag>().id = 1;  // a grandchild: never seen
    root.AddComponent<Tag>().id = 9;  // the object itself: never seen
    EXPECT_EQ(ComponentExtensions::GetComponentInDirectChildren<Tag>(probe), nullptr);
    EXPECT_TRUE(ComponentExtensions::GetComponentsInDirectChildren<Tag>(probe).empty());

    Tag& onC = c.AddComponent<Tag>();
    onC.id = 3;
    Tag& onB = b.AddComponent<Tag>();  // switched off, but a direct child all the same
    onB.id = 2;
    c.AddComponent<Tag>().id = 4;  // a second one on c: one entry per child
    // Results follow the order of the children, not the order in which components were added: b
    // was made before c, so its Tag wins although c got one first.
    EXPECT_EQ(ComponentExtensions::GetComponentInDirectChildren<Tag>(probe), &onB);
    auto all = ComponentExtensions::GetComponentsInDirectChildren<Tag>(probe);
    // Three tags sit on direct children, one on b and two on c, yet the list has two entries, and
    // c contributes its first.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], &onB);
    EXPECT_EQ(all[1], &onC);

    // No frame runs between Destroy and the checks, so the helpers must treat a component as
    // absent from the moment it is marked.
    world.Destroy(onB);
    EXPECT_EQ(ComponentExtensions::GetComponentInDirectChildren<Tag>(probe), &onC);
    EXPECT_FALSE(ComponentExtensions::HasComponent<Tag>(onB));  // b's only Tag is going
}

TEST_F(ExtensionsTest, ParentSearchStartsAtTheObjectItself) {
    Tag& top = root.AddComponent<Tag>();
    Tag& mid = a.AddComponent<Tag>();
    Tag* found = nullptr;
    // a1 has no Tag, so the search climbs to a and stops there, before it reaches root.
    EXPECT_TRUE(ComponentExtensions::TryGetComponentInParent(a1.GetTransform(), found));
    EXPECT_EQ(found, &mid);
    // Given a component instead of a transform, the search begins at that component's own object
    // and so finds mid itself.
    EXPECT_TRUE(ComponentExtensions::TryGetComponentInParent(mid, found));
    EXPECT_EQ(found, &mid);
    // With a switched off its Tag no longer counts and the search goes on to root. The extra true
    // argument further down brings switched-off objects back in.
    a.SetActive(false);
    EXPECT_TRUE(ComponentExtensions::TryGetComponentInParent(a1.GetTransform(), found));
    EXPECT_EQ(found, &top);
    EXPECT_TRUE(ComponentExtensions::TryGetComponentInParent(a1.GetTransform(), found, true));
    EXPECT_EQ(found, &mid);
    a.SetActive(true);
    // a is active again here, so only the pending destruction of mid can explain why the search
    // passes it over.
    world.Destroy(mid);
    EXPECT_TRUE(SceneObjectExtensions::TryGetComponentInParent(a1, found));
    EXPECT_EQ(found, &top);
}

TEST_F(ExtensionsTest, ChildSearchIsDepthFirstAndSkipsSwitchedOffObjects) {
    Tag& inB1 = b1.AddComponent<Tag>();
    Tag& elsewhere = Make("elsewhere", nullptr).AddComponent<Tag>();
    // Starts out pointing at a Tag outside root's tree, which shows that a failed search sets the
    // result to null and doesn't leave the old value.
    Tag* found = &elsewhere;
    EXPECT_FALSE(ComponentExtensions::TryGetComponentInChildren(probe, found));
    EXPECT_EQ(found, nullptr);
    EXPECT_TRUE(SceneObjectExtensions::TryGetComponentInChildren(root, found, true));
    EXPECT_EQ(found, &inB1);
    Tag& inC = c.AddComponent<Tag>();
    // Added after the Tag on c, so finding this one proves that tree order decides and not the
    // order of adding.
    Tag& inA1 = a1.AddComponent<Tag>();
    EXPECT_TRUE(ComponentExtensions::TryGetComponentInChildren(probe, found));
    EXPECT_EQ(found, &inA1);  // a's subtree comes before c
    (void)inC;
}

TEST_F(ExtensionsTest, LayersReachSwitchedOffObjectsButSortingLayersDoNot) {
    auto& r0 = root.AddComponent<kiln::MeshRenderer>();
    auto& rA1 = a1.AddComponent<kiln::MeshRenderer>();
    auto& rB1 = b1.AddComponent<kiln::MeshRenderer>();
    TransformExtensions::SetSortingLayerRecursive(probe, "Overlay");
    EXPECT_EQ(r0.sortingLayerName, "Overlay");
    EXPECT_EQ(rA1.sortingLayerName, "Overlay");
    EXPECT_EQ(rB1.sortingLayerName, "Default");

    // Starts at a, so a and a1 change while root, above the starting point, keeps layer 0.
    TransformExtensions::SetLayerRecursive(a.GetTransform(), 20);
    EXPECT_EQ(a.Layer(), 20);
    EXPECT_EQ(a1.Layer(), 20);
    EXPECT_EQ(root.Layer(), 0);
    TransformExtensions::SetLayerRecursive(probe, 7);
    for (auto* o : {&root, &a, &a1, &b, &b1, &c}) EXPECT_EQ(o->Layer(), 7) << o->Name();
    EXPECT_TRUE(ComponentExtensions::CompareLayer(probe, 7));
}

TEST_F(ExtensionsTest, PosesScalesAndPaths) {
    kiln::SceneObject& parent = Make("parent", nullptr);
    parent.GetTransform().SetPosition({5, 0, 0});
    kiln::SceneObject& mover = Make("mover", &parent);
    kiln::SceneObject& other = Make("other", nullptr);
    other.GetTransform().SetPosition({1, 0, 0});
    other.GetTransform().SetRotation(kiln::Euler(0, 30, 0));

    // The pose is applied relative to the parent: parent at x = 5 plus a local x of 1 puts mover
    // at x = 6 in the world.
    TransformExtensions::SetLocalPositionAndRotation(mover.GetTransform(), other.GetTransform());
    EXPECT_NEAR(glm::length(mover.GetTransform().Position() - kiln::Vec3(6, 0, 0)), 0, 1e-5f);
    // This time the pose is applied in world space, so mover lands at x = 1 whatever its parent's
    // position is.
    TransformExtensions::SetPositionAndRotation(mover.GetTransform(), other.GetTransform());
    EXPECT_NEAR(glm::length(mover.GetTransform().Position() - kiln::Vec3(1, 0, 0)), 0, 1e-5f);
    EXPECT_NEAR(kiln::AngleBetween(mover.GetTransform().Rotation(), other.GetTransform().Rotation()), 0,
                0.1f);

    // Three different values, so the check can tell that y and z are kept when only x is set.
    mover.GetTransform().SetLocalScale({2, 3, 4});
    TransformExtensions::SetLocalScaleX(mover.GetTransform(), 9);
    EXPECT_EQ(mover.GetTransform().LocalScale(), kiln::Vec3(9, 3, 4));

    Tag& deep = b1.AddComponent<Tag>();
    // The path goes through b, which is switched off, and still resolves.
    EXPECT_EQ(TransformExtensions::Find<Tag>(probe, "b/b1"), &deep);
    // The object c exists but carries no Tag, so null here means a missing component and not a
    // broken path.
    EXPECT_EQ(TransformExtensions::Find<Tag>(probe, "c"), nullptr);
    // Created only now, so that it captures the two failed lookups that follow.
    kiln::LogCapture log;
    EXPECT_EQ(TransformExtensions::Find<Tag>(probe, "b1"), nullptr);  // not a direct child
    EXPECT_EQ(TransformExtensions::Find<Tag>(probe, "b/nothing"), nullptr);
    EXPECT_EQ(log.Count(kiln::LogLevel::Error, "'root' has no object 'b1' below it"), 1);
    // The message names the step that failed as well as the whole path: b was found, nothing below
    // it was.
    EXPECT_EQ(log.Count(kiln::LogLevel::Error, "has no object 'nothing' below it (looking for 'b/nothing')"),
              1);

    // The first call adds the component; the second must return that same one, which leaves a
    // single Tag on c.
    Tag& added = SceneObjectExtensions::AddOrGetComponent<Tag>(c);
    EXPECT_EQ(&SceneObjectExtensions::AddOrGetComponent<Tag>(c), &added);
    EXPECT_EQ(c.GetComponents<Tag>().size(), 1u);
}

TEST(ValueExtensionsTest, VectorsColoursAndRects) {
    // Only x and y count: 3 and 4 give 5, and the large z would show up at once if it were
    // included.
    EXPECT_EQ(VectorExtensions::MagnitudeXY({3, 4, 100}), 5);
    EXPECT_EQ(VectorExtensions::WithX(kiln::Vec2{1, 2}, 7), kiln::Vec2(7, 2));
    EXPECT_EQ(VectorExtensions::WithY(kiln::Vec2{1, 2}, 7), kiln::Vec2(1, 7));
    EXPECT_EQ(VectorExtensions::WithX(kiln::Vec3{1, 2, 3}, 7), kiln::Vec3(7, 2, 3));
    EXPECT_EQ(VectorExtensions::WithY(kiln::Vec3{1, 2, 3}, 7), kiln::Vec3(1, 7, 3));
    EXPECT_EQ(VectorExtensions::WithZ(kiln::Vec3{1, 2, 3}, 7), kiln::Vec3(1, 2, 7));
    EXPECT_EQ(VectorExtensions::Vector2XZ({1, 2, 3}), kiln::Vec2(1, 3));
    // The flat vector's y becomes z, and the extra argument fills the height: (1, 2) with 0.5
    // gives (1, 0.5, 2).
    EXPECT_EQ(VectorExtensions::Vector3XZ({1, 2}, 0.5f), kiln::Vec3(1, 0.5f, 2));

    kiln::Color red{1, 0, 0, 0.2f};
    // Red, green and blue come from the first colour and only the alpha from the second, so
    // nothing is blended.
    EXPECT_EQ(ColorExtensions::MixWithAlpha(red, kiln::Color{0, 1, 0, 0.9f}), (kiln::Color{1, 0, 0, 0.9f}));
    EXPECT_EQ(ColorExtensions::MixWithAlpha(red, 0.4f), (kiln::Color{1, 0, 0, 0.4f}));

    kiln::Rect r{0, 0, 10, 10};
    // Each axis is clamped separately: -3 rises to 0 and 12 drops to 10. The far edge itself
    // counts as inside, as the next check shows.
    EXPECT_EQ(RectExtensions::Clamp(r, {-3, 12}), kiln::Vec2(0, 10));
    EXPECT_EQ(RectExtensions::Clamp(r, {4, 10}), kiln::Vec2(4, 10));
    // The amount applies to every side, so -1 moves the corner to (1, 1) and takes 2 off each
    // dimension, 10 to 8.
    EXPECT_EQ(RectExtensions::Expand(r, -1), (kiln::Rect{1, 1, 8, 8}));
    EXPECT_EQ(RectExtensions::Translate(r, {2, -3}), (kiln::Rect{2, -3, 10, 10}));
}

/// The runtime's gradient shape in miniature, with a blend mode that a new gradient defaults.
struct TestGradient {
    struct ColorKey {
        kiln::Color color;
        float time = 0;
    };
    struct AlphaKey {
        float alpha = 1;
        float time = 0;
    };
    std::vector<ColorKey> colorKeys;
    std::vector<AlphaKey> alphaKeys;
    int mode = 0;
};

TEST(GradientExtensionsTest, ReverseMirrorsTheKeysInANewGradient) {
    TestGradient g;
    // The middle key is off centre on purpose: mirrored as 1 - time, 0.25 becomes 0.75, whereas a
    // key at 0.5 would not move.
    g.colorKeys = {{{1, 0, 0, 1}, 0}, {{0, 1, 0, 1}, 0.25f}, {{0, 0, 1, 1}, 1}};
    g.alphaKeys = {{1, 0.1f}, {0.5f, 0.7f}};
    g.mode = 1;
    TestGradient r = GradientExtensions::Reverse(g);
    ASSERT_EQ(r.colorKeys.size(), 3u);
    EXPECT_EQ(r.colorKeys[0].time, 0);
    EXPECT_EQ(r.colorKeys[1].time, 0.75f);
    EXPECT_EQ(r.colorKeys[2].time, 1);
    // The keys are stored in reverse as well, so times still rise and the last colour, blue, comes
    // first.
    EXPECT_EQ(r.colorKeys[0].color, (kiln::Color{0, 0, 1, 1}));
    EXPECT_EQ(r.colorKeys[1].color, (kiln::Color{0, 1, 0, 1}));
    EXPECT_EQ(r.colorKeys[2].color, (kiln::Color{1, 0, 0, 1}));
    ASSERT_EQ(r.alphaKeys.size(), 2u);
    EXPECT_EQ(r.alphaKeys[0].alpha, 0.5f);
    // 1 - 0.7 isn't exact in float, hence the tolerance; the colour times above are exact and are
    // compared directly.
    EXPECT_NEAR(r.alphaKeys[0].time, 0.3f, 1e-6f);
    EXPECT_EQ(r.alphaKeys[1].alpha, 1);
    EXPECT_NEAR(r.alphaKeys[1].time, 0.9f, 1e-6f);
    // The source had mode 1. Only the keys are carried over, so the result has the default.
    EXPECT_EQ(r.mode, 0);
    // The source gradient must stay as it was.
    EXPECT_EQ(g.colorKeys[1].time, 0.25f);
}

}  // namespace
}  // namespace Kelvo::Base
