/*
 * Fills a small world with meshes, signs, outlines, debug lines and shadows, then checks how the
 * renderer groups them into batches, in what order they are drawn and what is left out. Tests read
 * the result in one of two ways. Pass builds the camera's pass on the spot, so a change to a
 * renderer or the camera shows up in the next call. RunFrame moves time on as well, which tests
 * need for destroyed objects to go, debug lines to run out and draw calls to be counted. Batches
 * and instances are checked by index, so the order in which a test creates its objects is part of
 * what it expects.
 */
#include "kiln/core/SceneObject.h"
#include "kiln/core/Transform.h"
#include "kiln/render/BlobShadow.h"
#include "kiln/render/Camera.h"
#include "kiln/render/DebugLines.h"
#include "kiln/render/MeshRenderer.h"
#include "kiln/render/Outline.h"
#include "kiln/render/RenderSystem.h"
#include "kiln/render/SpriteRenderer.h"
#include "kiln/render/TextRenderer.h"
#include "tests/support/MeshBuilders.h"

#include <gtest/gtest.h>

namespace kiln {
namespace {

// Gives each test its own world with a camera ten units back on z, an opaque red material and a
// half-clear glass one. Both materials are shared by pointer, so a test that wants one mesh to
// differ goes through that renderer's GetMaterial instead of writing to red or glass.
class BatchingTest : public ::testing::Test {
protected:
    BatchingTest() {
        red->color = {1, 0, 0, 1};
        glass->color = {0.5f, 0.7f, 1, 0.4f};
        glass->blend = BlendMode::Transparent;
        SceneObject& camObject = world.CreateObject("Camera");
        camObject.GetTransform().SetPosition({0, 0, -10});
        camera = &camObject.AddComponent<Camera>();
    }
    MeshRenderer& Mesh(MeshKind kind, Vec3 size, Vec3 position, const std::shared_ptr<Material>& material) {
        return MakeMesh(world, kind, size, position, material);
    }
    // Computes the pass anew on each call and runs no frame, so a test can change something and
    // ask again.
    CameraPass Pass() { return world.Service<RenderSystem>().BuildCameraPass(*camera); }

    World world;
    // Belongs to the camera object in world; Pass dereferences it, so that object has to stay
    // alive.
    Camera* camera = nullptr;
    std::shared_ptr<Material> red = std::make_shared<Material>();
    std::shared_ptr<Material> glass = std::make_shared<Material>();
};

TEST_F(BatchingTest, PrivateColourCopiesStillShareOneBatch) {
    const Color colours[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    for (int i = 0; i < 300; ++i) {
        MeshRenderer& m = Mesh(MeshKind::Brick, {1, 0.4f, 1}, {float(i % 20), 0, float(i / 20)}, red);
        // GetMaterial gives this renderer a private copy to change. The 300 copies differ in
        // colour alone, and colour travels with the instance, so they still fit in one batch.
        m.GetMaterial().color = colours[i % 3];
    }
    CameraPass pass = Pass();
    ASSERT_EQ(pass.opaque.size(), 1u);
    ASSERT_EQ(pass.opaque[0].instances.size(), 300u);
    // Instances keep the order of creation here: brick 4 was given colours[4 % 3], which is
    // colours[1].
    EXPECT_EQ(pass.opaque[0].instances[4].color, colours[1]);
    // The shared material is untouched by the copies.
    EXPECT_EQ(red->color, (Color{1, 0, 0, 1}));
}

TEST_F(BatchingTest, BricksSplitBySizeBoxesDoNot) {
    Mesh(MeshKind::Brick, {1, 0.4f, 1}, {0, 0, 0}, red);
    // As a float this literal is the next value above 1, not 1 itself, so comparing sizes exactly
    // would give this brick a batch of its own.
    Mesh(MeshKind::Brick, {1, 0.4f, 1.0000001f}, {1, 0, 0}, red);  // float noise: same mesh
    Mesh(MeshKind::Brick, {0.5f, 0.4f, 1}, {2, 0, 0}, red);
    Mesh(MeshKind::Box, {1, 1, 1}, {0, 2, 0}, red);
    Mesh(MeshKind::Box, {3, 0.2f, 5}, {0, 4, 0}, red);
    MeshRenderer& unlit = Mesh(MeshKind::Box, {1, 1, 1}, {0, 6, 0}, red);
    // Unlit is part of what separates batches, unlike colour, so this box can't join the two lit
    // ones although mesh and size match the first.
    unlit.GetMaterial().unlit = true;
    CameraPass pass = Pass();
    // Two brick sizes, lit boxes, unlit boxes.
    ASSERT_EQ(pass.opaque.size(), 4u);
    // Batches come in the order their first mesh was made: the two bricks of equal size, the
    // half-width brick, the lit boxes, then the unlit box.
    EXPECT_EQ(pass.opaque[0].instances.size(), 2u);
    EXPECT_EQ(pass.opaque[1].instances.size(), 1u);
    EXPECT_EQ(pass.opaque[2].instances.size(), 2u);
    // A unit box scaled by the size in the instance matrix.
    EXPECT_FLOAT_EQ(pass.opaque[2].instances[1].model[0][0], 3.0f);
    EXPECT_TRUE(pass.opaque[3].unlit);
}

// The glass boxes are made in the order 2, 9, 5 so that neither creation order nor its reverse
// passes for sorting. From the camera at z = -10 they are 19, 15 and 12 units away once sorted.
TEST_F(BatchingTest, TransparentDrawsFarthestFirstAfterOpaque) {
    Mesh(MeshKind::Box, {1, 1, 1}, {0, 0, 2}, glass);
    Mesh(MeshKind::Box, {1, 1, 1}, {0, 0, 9}, glass);
    Mesh(MeshKind::Box, {1, 1, 1}, {0, 0, 5}, glass);
    Mesh(MeshKind::Box, {1, 1, 1}, {0, 0, 5}, red);
    CameraPass pass = Pass();
    ASSERT_EQ(pass.opaque.size(), 1u);
    ASSERT_EQ(pass.transparent.size(), 1u);
    const auto& inst = pass.transparent[0].instances;
    ASSERT_EQ(inst.size(), 3u);
    // Column 3 of the matrix holds the translation, so its z tells which box this instance is.
    EXPECT_FLOAT_EQ(inst[0].model[3].z, 9.0f);
    EXPECT_FLOAT_EQ(inst[1].model[3].z, 5.0f);
    EXPECT_FLOAT_EQ(inst[2].model[3].z, 2.0f);
}

TEST_F(BatchingTest, SortingLayersDrawInListOrderAndAnUnknownNameInTheFirst) {
    world.Service<RenderSystem>().sortingLayers = {"Default", "Front"};
    struct Case {
        const char* layer;
        float z;
    };
    // "Frontier" begins with the name of a listed layer, so a lookup that matched prefixes would
    // put it in layer 1 instead of falling back to layer 0.
    for (Case c : {Case{"Front", 2}, Case{"Default", 9}, Case{"Frontier", 5}}) {
        MeshRenderer& m = Mesh(MeshKind::Box, {1, 1, 1}, {0, 0, c.z}, glass);
        m.sortingLayerName = c.layer;
        m.sortingOrder = 1;
    }
    // A copied name reads back as it was given; an unset one is "Default".
    MeshRenderer& named = Mesh(MeshKind::Box, {1, 1, 1}, {0, 0, 3}, glass);
    named.sortingLayerName = "Front";
    named.sortingOrder = 1;
    // Copying the name and reading the copy checks that it keeps its own text, not just a
    // reference to the renderer's.
    const SortingLayerName copy = named.sortingLayerName;
    EXPECT_EQ(copy, "Front");
    EXPECT_EQ(SortingLayerName(), "Default");

    CameraPass pass = Pass();
    ASSERT_EQ(pass.transparent.size(), 2u);
    EXPECT_EQ(pass.transparent[0].sortingLayer, 0);
    ASSERT_EQ(pass.transparent[0].instances.size(), 2u);  // "Default" and the unknown "Frontier"
    EXPECT_FLOAT_EQ(pass.transparent[0].instances[0].model[3].z, 9.0f);
    EXPECT_EQ(pass.transparent[1].sortingLayer, 1);
    EXPECT_EQ(pass.transparent[1].instances.size(), 2u);
}

TEST_F(BatchingTest, HiddenThingsAreNotDrawn) {
    MeshRenderer& off = Mesh(MeshKind::Box, {1, 1, 1}, {0, 0, 0}, red);
    off.SetEnabled(false);
    // Switches off the whole object, where the mesh above has just its component disabled; either
    // is enough to hide it.
    Mesh(MeshKind::Box, {1, 1, 1}, {0, 0, 0}, red).Owner().SetActive(false);
    MeshRenderer& layered = Mesh(MeshKind::Cylinder, {1, 1, 1}, {0, 0, 0}, red);
    layered.Owner().SetLayer(5);
    // Clears bit 5, the cylinder's layer, and keeps the others. The mask of -1 further down has
    // every bit set, so the cylinder comes back while the disabled and the inactive box stay
    // hidden.
    camera->cullingMask = ~(1 << 5);
    EXPECT_TRUE(Pass().opaque.empty());
    camera->cullingMask = -1;
    EXPECT_EQ(Pass().opaque.size(), 1u);
}

TEST_F(BatchingTest, DrawCallsCountedThroughTheRenderStep) {
    NullRenderBackend backend;
    RenderSystem& render = world.Service<RenderSystem>();
    render.SetBackend(&backend);
    for (int i = 0; i < 1000; ++i)
        Mesh(MeshKind::Brick, {1, 0.4f, 1}, {float(i % 40), 0, float(i / 40)}, red);
    Mesh(MeshKind::Ground, {50, 1, 50}, {0, -0.5f, 0}, red);
    Mesh(MeshKind::Box, {1, 1, 1}, {0, 0, 3}, glass);
    auto sprite = std::make_shared<Sprite>();
    for (int i = 0; i < 3; ++i) {
        SceneObject& s = world.CreateObject("Sign");
        s.AddComponent<SpriteRenderer>().sprite = sprite;  // plain sprites share the font atlas with text
        s.AddComponent<TextRenderer>().text = "3x";
    }
    // The two lines differ in their last argument alone, which is enough to put them in separate
    // groups and cost a draw call each.
    world.Service<DebugLines>().DrawLine({0, 0, 0}, {1, 1, 1}, {1, 0, 0, 1});
    world.Service<DebugLines>().DrawLine({0, 0, 0}, {1, 1, 1}, {1, 0, 0, 1}, 0, false);

    world.RunFrame(1.0f / 60);
    // bricks, ground, glass, one run of quads, two line groups
    EXPECT_EQ(render.LastDrawCalls(), 6);
    EXPECT_EQ(backend.Frames(), 1);
    // Zero-second lines lasted one frame.
    EXPECT_TRUE(world.Service<DebugLines>().Lines().empty());
    world.RunFrame(1.0f / 60);
    // The two line groups are gone with their lines, which leaves bricks, ground, glass and the
    // run of quads: 6 - 2 = 4.
    EXPECT_EQ(render.LastDrawCalls(), 4);
}

TEST_F(BatchingTest, OutlinesCoverLiveMeshesOfTheSet) {
    MeshRenderer& a = Mesh(MeshKind::Brick, {1, 0.4f, 1}, {0, 0, 0}, glass);
    MeshRenderer& b = Mesh(MeshKind::Brick, {1, 0.4f, 1}, {1, 0, 0}, glass);
    MeshRenderer& c = Mesh(MeshKind::Box, {1, 1, 1}, {2, 0, 0}, glass);
    SceneObject& signObject = world.CreateObject("Sign");
    SpriteRenderer& sign = signObject.AddComponent<SpriteRenderer>();
    Outline& outline = world.CreateObject("Blueprint").AddComponent<Outline>();
    // The sprite is accepted into the set and counted there, but it yields no mesh batch in the
    // pass.
    outline.AddRenderers({&a, &b, &c, &sign});
    outline.AddRenderer(a);  // no duplicates
    EXPECT_EQ(outline.renderers.size(), 4u);
    // A disabled mesh stays in the outline's set and is skipped when the pass is built, so just
    // the two equal bricks remain, in one batch.
    c.SetEnabled(false);
    CameraPass pass = Pass();
    ASSERT_EQ(pass.outlines.size(), 1u);
    ASSERT_EQ(pass.outlines[0].batches.size(), 1u);
    EXPECT_EQ(pass.outlines[0].batches[0].instances.size(), 2u);
    world.Destroy(b.Owner());
    // The frame lets the destruction finish; after it the outline has to skip b, which it was
    // given earlier, and draw a alone.
    world.RunFrame(1.0f / 60);
    EXPECT_EQ(Pass().outlines[0].batches[0].instances.size(), 1u);
}

TEST_F(BatchingTest, AnOutlinedTextIsDrawnOverEightRimCopiesThatFadeWithIt) {
    SceneObject& sign = world.CreateObject("Sign");
    sign.GetTransform().SetPosition({1, 2, 3});
    TextRenderer& text = sign.AddComponent<TextRenderer>();
    text.text = "+1";
    text.fontSize = 0.5f;
    text.color = {1, 1, 0.5f, 0.5f};
    text.outline = {0, 0, 0.2f, 0.8f};
    text.outlineWidth = 0.1f;
    world.CreateObject("Plain").AddComponent<TextRenderer>().text = "3x";

    CameraPass pass = Pass();
    // Points into pass.quads, so pass must stay unchanged while these are in use. The order is
    // kept, which lets the checks below treat it as the drawing order.
    std::vector<const WorldQuadItem*> mine;
    for (const WorldQuadItem& q : pass.quads)
        if (q.text == "+1") mine.push_back(&q);
    ASSERT_EQ(mine.size(), 9u);
    ASSERT_EQ(pass.quads.size(), 10u) << "a text without an outline has no rim";
    const Vec3 middle = sign.GetTransform().Position();
    for (std::size_t i = 0; i < 8; ++i) {
        const WorldQuadItem& rim = *mine[i];
        // The rim's alpha is its own times the text's: 0.8 * 0.5 = 0.4. Halving a float is exact,
        // so comparing for equality works.
        EXPECT_EQ(rim.color, (Color{0, 0, 0.2f, 0.4f})) << "the rim fades with the text";
        // The width is a share of the font size: 0.1 * 0.5 = 0.05 units from the middle, the same
        // for all eight copies.
        const float off = glm::length(Vec3(rim.world[3]) - middle);
        EXPECT_NEAR(off, 0.05f, 1e-4f) << "a tenth of the line height off the text";
    }
    EXPECT_EQ(mine[8]->color, text.color) << "the text itself is drawn last, over its rim";
    EXPECT_EQ(Vec3(mine[8]->world[3]), middle);
}

TEST_F(BatchingTest, DebugLinesLiveTheirDuration) {
    DebugLines& lines = world.Service<DebugLines>();
    // Three frames come to 0.05 s and four to about 0.067 s, so a line of 0.06 s has to outlive
    // the third frame and be gone after the fourth.
    lines.DrawLine({0, 0, 0}, {1, 0, 0}, {1, 1, 1, 1}, 0.06f);
    lines.DrawLine({0, 0, 0}, {1, 0, 0}, {1, 1, 1, 1}, 0);
    world.RunFrame(1.0f / 60);
    EXPECT_EQ(lines.Lines().size(), 1u);
    world.RunFrame(1.0f / 60);
    world.RunFrame(1.0f / 60);
    EXPECT_EQ(lines.Lines().size(), 1u);  // 0.06 s is not yet over after three frames of 1/60
    world.RunFrame(1.0f / 60);
    EXPECT_TRUE(lines.Lines().empty());
}

TEST_F(BatchingTest, AMeshRendererCastsTheShadowTheComponentWould) {
    BlobShadowLook look;
    look.size = {1.1f, 0.6f};
    look.softness = 0.2f;
    SceneObject& body = world.CreateObject("Body");
    body.GetTransform().SetPosition({0, 1, 0});
    body.GetTransform().SetRotation(glm::angleAxis(0.5f, Vec3(0, 1, 0)));
    body.AddComponent<BlobShadow>().look = look;
    // The return type is spelled out because a lambda would otherwise return a copy, and the
    // settings chained onto the calls below would miss the renderer in the world.
    auto caster = [&](Vec3 at) -> MeshRenderer& {
        MeshRenderer& m = Mesh(MeshKind::Brick, {1, 0.4f, 0.5f}, at, red);
        m.castsShadow = true;
        m.shadow = look;
        return m;
    };
    MeshRenderer& brick = caster({0, 1, 0});
    brick.GetTransform().SetRotation(glm::angleAxis(0.5f, Vec3(0, 1, 0)));
    caster({6, 0.5f, 0});  // lower: drawn first
    Mesh(MeshKind::Brick, {1, 0.4f, 0.5f}, {3, 0, 0}, red);  // casts none
    caster({4, 0, 0}).shadowShown = false;  // a carried brick's
    caster({5, 0, 0}).SetEnabled(false);  // not drawn, no shadow either

    const std::vector<ShadowBlob> shadows = Pass().shadows;
    ASSERT_EQ(shadows.size(), 3u);
    // The caster at height 0.5 comes before the two at height 1, although it was made after them.
    EXPECT_EQ(shadows[0].center.x, 6);
    // Same height: in the order they were made, and alike but for nothing.
    const ShadowBlob &fromComponent = shadows[1], &fromRenderer = shadows[2];
    EXPECT_EQ(fromRenderer.center, fromComponent.center);
    EXPECT_EQ(fromRenderer.axisX, fromComponent.axisX);
    EXPECT_EQ(fromRenderer.halfSize, fromComponent.halfSize);
    EXPECT_EQ(fromRenderer.softness, fromComponent.softness);
    EXPECT_EQ(fromRenderer.opacity, fromComponent.opacity);
    // Turned by half a radian, the axis can't be the unturned one. Without this check the
    // comparisons above would also pass if both sides ignored rotation.
    EXPECT_NE(fromComponent.axisX, Vec2(1, 0));
    EXPECT_LT(fromComponent.opacity, look.opacity);  // a unit up: a little faded
}

}  // namespace
}  // namespace kiln
