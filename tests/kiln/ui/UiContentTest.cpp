// The drawing, UI and input classes as content files name them: fields by their authored
// names, references to assets, and wired button and finger events.

#include "kiln/content/ClassRegistry.h"
#include "kiln/content/ContentStore.h"
#include "kiln/content/Instantiate.h"
#include "kiln/core/Log.h"
#include "kiln/core/SceneObject.h"
#include "kiln/core/Transform.h"
#include "kiln/input/FingerEvents.h"
#include "kiln/input/Input.h"
#include "kiln/input/InputClasses.h"
#include "kiln/platform/Screen.h"
#include "kiln/render/Camera.h"
#include "kiln/render/MeshRenderer.h"
#include "kiln/render/RenderClasses.h"
#include "kiln/ui/Button.h"
#include "kiln/ui/Canvas.h"
#include "kiln/ui/Image.h"
#include "kiln/ui/RectLayout.h"
#include "kiln/ui/UiClasses.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace kiln {
namespace {

/// Counts what authors wire to it.
class Tally : public Component {
    KILN_OBJECT(Tally, Component)
public:
    int fingersDown = 0;
    Vec2 lastStart{0, 0};
    // Keeps the latest start position beside the count, so the test can tell where the press
    // landed as well as that it arrived once.
    void OnFingerDown(const Finger& f) {
        ++fingersDown;
        lastStart = f.startScreenPosition;
    }
};

// A "#" target names an id in the same template, either a component ("#tally") or an object
// ("#next"). Both are used before they are declared, so loading has to cope with forward
// references. The tap in the test starts on the "play" button, and ignoreStartedOverGui is false
// so that the finger handler counts it all the same.
const char* PanelTemplate = R"({
  "template": "panel",
  "objects": [
    { "id": "root" },
    { "id": "canvas", "parent": "root", "components": [
        { "class": "Canvas", "referenceResolution": [1080, 1920], "planeDistance": 50, "sortingOrder": 2 },
        { "class": "FingerEvents", "ignoreStartedOverGui": false,
          "onFingerDown": [ { "target": "#tally", "method": "OnFingerDown" } ] },
        { "class": "Tally", "id": "tally" } ] },
    { "id": "bar", "parent": "canvas", "components": [
        { "class": "RectLayout", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
          "sizeDelta": [0, 100], "anchoredPosition": [0, 40] },
        { "class": "Image", "color": "#ffcc00ff", "type": "Filled", "fillMethod": "Horizontal",
          "fillOrigin": "Right", "fillAmount": 0.3 } ] },
    { "id": "play", "parent": "canvas", "components": [
        { "class": "RectLayout", "sizeDelta": [200, 100] },
        { "class": "Image" },
        { "class": "Button", "onClick": [ { "target": "#next", "method": "Click" } ] } ] },
    { "id": "next", "parent": "canvas", "components": [
        { "class": "Button", "interactable": true } ] },
    { "id": "brick", "parent": "root", "components": [
        { "class": "MeshRenderer", "mesh": "Brick", "size": [1, 0.4, 0.5], "material": "data/red.json",
          "sortingLayerName": "Front", "sortingOrder": 3,
          "castsShadow": true, "shadow": { "size": [1.1, 0.6], "softness": 0.2 } } ] },
    { "id": "eye", "parent": "root", "components": [
        { "class": "Camera", "fieldOfView": 40, "main": true, "viewport": { "x": 0, "y": 0, "width": 0.5, "height": 1 } } ] }
  ]
})";

class UiContentTest : public ::testing::Test {
protected:
    // Classes and the handler are registered, and both files written, before the store is built on
    // them. Without the handler's registration the template's "OnFingerDown" would have no method
    // to name.
    UiContentTest() {
        RegisterRenderClasses(registry);
        RegisterUiClasses(registry);
        RegisterInputClasses(registry);
        registry.Register<Tally>();
        registry.RegisterHandler(Tally::StaticClassName, "OnFingerDown", &Tally::OnFingerDown);
        // The process id keeps test processes running side by side out of each other's folder.
        folder = std::filesystem::temp_directory_path() / ("kiln-ui-content-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder / "templates");
        std::filesystem::create_directories(folder / "data");
        // The stream is a temporary, so it is flushed and closed at the end of the statement,
        // before the store can read the file.
        std::ofstream(folder / "templates/panel.json") << PanelTemplate;
        std::ofstream(folder / "data/red.json")
            << R"({ "asset": "Material", "fields": { "color": "#ff0000ff" } })";
        store = std::make_unique<ContentStore>(world, registry, folder);
    }
    ~UiContentTest() override {
        // Members outlive the destructor's body, so the store is released by hand before its
        // folder is deleted.
        store.reset();
        std::filesystem::remove_all(folder);
    }

    // Declared first, so it is built before the world and the store and destroyed after them, and
    // their messages fall within its lifetime.
    LogCapture log;
    World world;
    ClassRegistry registry;
    std::filesystem::path folder;
    std::unique_ptr<ContentStore> store;
};

TEST_F(UiContentTest, AuthoredFieldsAndWiringWork) {
    SceneObject* source = store->Template("templates/panel.json");
    // The first log line is added to the failure text; the check for an empty log guards front().
    ASSERT_NE(source, nullptr) << (log.Lines().empty() ? "" : log.Lines().front().text);
    SceneObject& panel = Instantiate(*source, nullptr, {0, 0, 0}, QuatIdentity);
    // Checked after Instantiate as well as loading, so errors the store has noted by then fail the
    // test.
    EXPECT_FALSE(store->HasErrors());

    Canvas* canvas = panel.FindChild("canvas")->GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->sortingOrder, 2);
    EXPECT_FLOAT_EQ(canvas->planeDistance, 50);

    Image* bar = panel.FindChild("bar")->GetComponent<Image>();
    EXPECT_EQ(bar->type, ImageType::Filled);
    EXPECT_EQ(bar->fillOrigin, FillOrigin::Right);
    EXPECT_FLOAT_EQ(bar->fillAmount, 0.3f);
    // 0xcc is 204, and 204 / 255 is 0.8.
    EXPECT_EQ(bar->color, (Color{1, 0.8f, 0, 1}));
    RectLayout* barLayout = bar->GetComponent<RectLayout>();
    // The anchors span the full width and sizeDelta adds 0 to it, giving 1080. The bottom edge is
    // at -960 and the authored offset is 40, hence -920 below. Both rest on the world's default
    // screen having the 9:16 shape of the reference resolution.
    EXPECT_EQ(barLayout->Size(), Vec2(1080, 100));
    EXPECT_EQ(Vec2(barLayout->GetTransform().LocalPosition()), Vec2(0, -920));

    MeshRenderer* brick = panel.FindChild("brick")->GetComponent<MeshRenderer>();
    EXPECT_EQ(brick->mesh, MeshKind::Brick);
    EXPECT_EQ(brick->size, Vec3(1, 0.4f, 0.5f));
    EXPECT_EQ(brick->sortingOrder, 3);
    EXPECT_EQ(brick->sortingLayerName, "Front");
    EXPECT_TRUE(brick->castsShadow);
    EXPECT_EQ(brick->shadow.size, Vec2(1.1f, 0.6f));
    EXPECT_FLOAT_EQ(brick->shadow.softness, 0.2f);
    EXPECT_FLOAT_EQ(brick->shadow.opacity, BlobShadowLook{}.opacity);  // not given: as the component's
    ASSERT_NE(brick->SharedMaterial(), nullptr);
    // The material path in the template is relative to the store's folder, where the fixture wrote
    // red.json.
    EXPECT_EQ(brick->SharedMaterial()->color, (Color{1, 0, 0, 1}));

    Camera* eye = panel.FindChild("eye")->GetComponent<Camera>();
    EXPECT_TRUE(eye->main);
    EXPECT_FLOAT_EQ(eye->viewport.width, 0.5f);
    // The main camera must be the one in the instance, since `eye` was looked up under panel and
    // not under source.
    EXPECT_EQ(Camera::Main(world), eye);

    // A tap on "play" clicks it, and its wired response clicks "next".
    int nextClicks = 0;
    Button* next = panel.FindChild("next")->GetComponent<Button>();
    // The lambda counts into a local by reference, so the button must not be clicked once the test
    // body has returned.
    next->onClick.AddListener(
        Delegate<void()>::Lambda(static_cast<const void*>(this), 1, [&] { ++nextClicks; }));
    Input& input = world.Service<Input>();
    // The middle of a 540 × 960 screen, where the 200 × 100 "play" rectangle lies. Press and
    // release each get a frame of their own, so the UI sees the button down and then up.
    input.SetMousePosition({270, 480});
    input.SetMouseButton(0, true);
    world.RunFrame(1.0f / 60);
    input.SetMouseButton(0, false);
    world.RunFrame(1.0f / 60);
    // "next" has no rectangle or image of its own to tap; its click comes through the response
    // wired to "play".
    EXPECT_EQ(nextClicks, 1);
    // The wired finger handler heard the press.
    Tally* tally = canvas->GetComponent<Tally>();
    // One press counts once, although the button stays down for a whole frame. The Tally read here
    // is the instance's, so the wiring must point at the copy.
    EXPECT_EQ(tally->fingersDown, 1);
    EXPECT_EQ(tally->lastStart, Vec2(270, 480));
}

}  // namespace
}  // namespace kiln
