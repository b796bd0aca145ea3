/*
 * Checks how a canvas scales to the screen and how rectangles on it are placed from anchors,
 * pivot, size and position. The fixture sets a 540 × 960 screen and one canvas whose local origin
 * is its centre; Element hangs rectangles under that canvas or under one another. Most
 * expectations are in canvas units, and the camera test follows a rectangle on to screen pixels
 * and hit testing.
 */
#include "kiln/core/SceneObject.h"
#include "kiln/core/Transform.h"
#include "kiln/platform/Screen.h"
#include "kiln/render/Camera.h"
#include "kiln/ui/Canvas.h"
#include "kiln/ui/Image.h"
#include "kiln/ui/RectLayout.h"
#include "kiln/ui/UiSystem.h"

#include <gtest/gtest.h>

namespace kiln {
namespace {

void ExpectRect(const Rect& r, Rect want, float eps = 1e-3f) {
    EXPECT_NEAR(r.x, want.x, eps);
    EXPECT_NEAR(r.y, want.y, eps);
    EXPECT_NEAR(r.width, want.width, eps);
    EXPECT_NEAR(r.height, want.height, eps);
}

class RectLayoutTest : public ::testing::Test {
protected:
    RectLayoutTest() {
        world.Service<Screen>().SetSize(540, 960);
        canvasObject = &world.CreateObject("Canvas");
        canvas = &canvasObject->AddComponent<Canvas>();
    }
    // SetAnchoredPosition comes last because the tests read the transform and LocalRect() straight
    // after this returns, with no Layout() between, so the anchors, pivot and size must already be
    // in place.
    RectLayout& Element(SceneObject& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 sizeDelta,
                        Vec2 position) {
        SceneObject& o = world.CreateObject("Element");
        o.GetTransform().SetParent(&parent.GetTransform(), false);
        RectLayout& l = o.AddComponent<RectLayout>();
        l.anchorMin = anchorMin;
        l.anchorMax = anchorMax;
        l.pivot = pivot;
        l.sizeDelta = sizeDelta;
        l.SetAnchoredPosition(position);
        return l;
    }
    World world;
    // The world creates the object and its canvas; the fixture just points at them and never
    // deletes them.
    SceneObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
};

TEST_F(RectLayoutTest, CanvasScalesTheReferenceResolution) {
    // 540 / 1080 and 960 / 1920 are both 0.5, so the match setting makes no difference at this
    // size.
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 0.5f);
    EXPECT_EQ(canvas->Size(), Vec2(1080, 1920));
    // A square screen with an even match: the scale is the geometric mean of the two.
    world.Service<Screen>().SetSize(1000, 1000);
    float s = canvas->ScaleFactor();
    // The ratios are about 0.926 and 0.521, which gives a scale of about 0.694.
    EXPECT_NEAR(s, std::sqrt(1000.0f / 1080 * 1000.0f / 1920), 1e-5f);
    canvas->matchWidthOrHeight = 0;
    // Matching the width alone makes the scale 1000 / 1080, so 1000 pixels span 1080 units again;
    // matching the height alone does the same for 1920.
    EXPECT_NEAR(canvas->Size().x, 1080, 1e-2f);
    canvas->matchWidthOrHeight = 1;
    EXPECT_NEAR(canvas->Size().y, 1920, 1e-2f);
    EXPECT_EQ(canvas->LocalToScreen({0, 0}), Vec2(500, 500));
}

struct LayoutCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, sizeDelta, position;
    // Pivot position from the parent's centre. For the top-right case the anchor corner is (540,
    // 960), and moving by (-20, -20) gives (520, 940).
    Vec2 wantLocal;
    // Rectangle relative to its own pivot. Where the anchors are apart, sizeDelta adds to the span
    // between them: the stretched case is 1080 - 100 = 980 wide and 1720 high, so a centred pivot
    // puts its corner at (-490, -860).
    Rect wantRect;
};

TEST_F(RectLayoutTest, AnchorsPivotAndSizePlaceTheRectangle) {
    // clang-format off
    const LayoutCase cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {10, 20}, {10, 20}, {-100, -50, 200, 100}},
        {"lower-left corner", {0, 0}, {0, 0}, {0, 0}, {300, 80}, {0, 0}, {-540, -960}, {0, 0, 300, 80}},
        {"top-right, pivot inside", {1, 1}, {1, 1}, {1, 1}, {100, 100}, {-20, -20}, {520, 940}, {-100, -100, 100, 100}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-100, -200}, {0, 0}, {0, 0}, {-490, -860, 980, 1720}},
        {"bar along the bottom", {0, 0}, {1, 0}, {0.5f, 0}, {-40, 60}, {0, 30}, {0, -930}, {-520, 0, 1040, 60}},
    };
    // clang-format on
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        RectLayout& l = Element(*canvasObject, c.anchorMin, c.anchorMax, c.pivot, c.sizeDelta, c.position);
        Vec3 local = l.GetTransform().LocalPosition();
        EXPECT_NEAR(local.x, c.wantLocal.x, 1e-3f);
        EXPECT_NEAR(local.y, c.wantLocal.y, 1e-3f);
        ExpectRect(l.LocalRect(), c.wantRect);
    }
}

TEST_F(RectLayoutTest, ChildrenFollowTheirParentsRectangle) {
    RectLayout& panel = Element(*canvasObject, {0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    ExpectRect(panel.LocalRect(), {-540, -480, 1080, 960});
    // The button's anchor and pivot are both lower-right corners, so its local position is the
    // panel's own corner, (540, -480).
    RectLayout& button = Element(panel.Owner(), {1, 0}, {1, 0}, {1, 0}, {200, 100}, {0, 0});
    EXPECT_EQ(Vec2(button.GetTransform().LocalPosition()), Vec2(540, -480));
    // The screen widens: the stretched panel and its corner button follow at the next layout.
    world.Service<Screen>().SetSize(1080, 960);
    world.Service<UiSystem>().Layout();
    // The scale is now sqrt(1 × 0.5), about 0.707, so the canvas is about 1527 units wide and the
    // button belongs at about 764.
    float w = canvas->Size().x;
    EXPECT_NEAR(panel.LocalRect().width, w, 1e-2f);
    EXPECT_NEAR(button.GetTransform().LocalPosition().x, w / 2, 1e-2f);
}

TEST_F(RectLayoutTest, MovingTheTransformIsTakenOver) {
    RectLayout& l = Element(*canvasObject, {0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 100}, {50, 50});
    l.GetTransform().SetLocalPosition({0, 0, 3});
    l.Apply();
    // The anchor is the lower-left corner, (-540, -960) from the centre, so a transform at the
    // centre reads back as (540, 960). Apply() keeps the moved position and its z instead of
    // restoring (50, 50).
    EXPECT_EQ(l.anchoredPosition, Vec2(540, 960));
    EXPECT_EQ(l.GetTransform().LocalPosition(), Vec3(0, 0, 3));
    // A second Apply() must change nothing, or the rectangle would drift from layout to layout.
    l.Apply();
    EXPECT_EQ(l.GetTransform().LocalPosition(), Vec3(0, 0, 3));
}

TEST_F(RectLayoutTest, CameraCanvasPutsAWorldPointUnderThePointer) {
    // A cursor placed at the UI camera's screen-to-world point of the pointer at the canvas's
    // plane distance is drawn under the pointer.
    SceneObject& camObject = world.CreateObject("UiCamera");
    camObject.GetTransform().SetPosition({5, 3, -20});
    camObject.GetTransform().SetLocalEulerAngles({10, 30, 0});
    Camera& cam = camObject.AddComponent<Camera>();
    canvas->worldCamera = Ref<Camera>(&cam);
    canvas->planeDistance = 50;
    // The canvas is placed before the cursor gets its world position, since the cursor is its
    // child and would be carried along by a later move.
    canvas->Place();

    RectLayout& cursor = Element(*canvasObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {80, 80}, {0, 0});
    Image& image = cursor.Owner().AddComponent<Image>();
    const Vec2 pointer{400, 130};
    cursor.GetTransform().SetPosition(cam.ScreenToWorldPoint({pointer.x, pointer.y, canvas->planeDistance}));

    std::vector<UiItem> items;
    world.Service<UiSystem>().BuildDrawList(items);
    // An assertion, not an expectation, because the next line indexes the first item.
    ASSERT_EQ(items.size(), 1u);
    // Vertices 0 and 2 are opposite corners, so their mean is the centre of the drawn rectangle.
    Vec2 lo = items[0].vertices[0].position, hi = items[0].vertices[2].position;
    EXPECT_NEAR((lo.x + hi.x) / 2, pointer.x, 0.05f);
    EXPECT_NEAR((lo.y + hi.y) / 2, pointer.y, 0.05f);
    // 80 canvas units at half scale are 40 pixels.
    EXPECT_NEAR(hi.x - lo.x, 40, 0.05f);
    EXPECT_TRUE(UiSystem::Contains(image, pointer));
    // Half of the 40 pixels is 20, so 21 to the right falls just outside.
    EXPECT_FALSE(UiSystem::Contains(image, pointer + Vec2(21, 0)));
}

}  // namespace
}  // namespace kiln
