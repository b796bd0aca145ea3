// A small scene built in code for looking at the renderer by hand:
//   kiln_window_demo [--frames N] [--screenshot FILE] [--bricks N] [--angle DEGREES] [--height H] [--stats]
// Bricks on a ground, a glass box with an outline, a sign with world text, debug lines, and a
// canvas with a title, a half-filled bar, a button and a joystick rim. WASD/arrows turn the
// camera around the pile; a click on the button prints a line.

#include "kiln/core/Log.h"
#include "kiln/core/SceneObject.h"
#include "kiln/core/Transform.h"
#include "kiln/input/Input.h"
#include "kiln/render/Camera.h"
#include "kiln/render/DebugLines.h"
#include "kiln/render/Light.h"
#include "kiln/render/MeshRenderer.h"
#include "kiln/render/Outline.h"
#include "kiln/render/RenderSystem.h"
#include "kiln/render/TextRenderer.h"
#include "kiln/ui/Button.h"
#include "kiln/ui/Canvas.h"
#include "kiln/ui/Disc.h"
#include "kiln/ui/Image.h"
#include "kiln/ui/RectLayout.h"
#include "kiln/ui/Text.h"
#include "kiln/window/WindowLoop.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace kiln;

/// Renderers hold materials weakly; the demo keeps them here, as the content store does in the game.
struct Materials {
    // Each entry keeps one material alive for as long as this struct lives. Growth of the vector
    // moves the pointers, not the materials, so earlier ones stay where they are.
    std::vector<std::shared_ptr<Material>> kept;
    std::shared_ptr<Material> Make(Color c, BlendMode blend = BlendMode::Opaque) {
        // A plain auto copies the shared pointer out of the vector, so the one returned does not
        // depend on where the vector keeps its entries.
        auto m = kept.emplace_back(std::make_shared<Material>());
        m->color = c;
        m->blend = blend;
        return m;
    }
};

// The returned renderer lets the caller go on with it: the brick loop tints it, and the outline
// takes the glass box.
MeshRenderer& AddMesh(World& world, MeshKind kind, Vec3 size, Vec3 position,
                      const std::shared_ptr<Material>& material) {
    SceneObject& o = world.CreateObject("Mesh");
    o.GetTransform().SetPosition(position);
    MeshRenderer& m = o.AddComponent<MeshRenderer>();
    m.mesh = kind;
    m.size = size;
    m.SetSharedMaterial(material);
    return m;
}

// The size goes in as sizeDelta, which is not an absolute size where the anchors differ: the bar
// passes a width of -120 with anchors from 0 to 1. Callers reach the new object through Owner() to
// put an image, text or disc on the same rectangle.
RectLayout& AddUi(World& world, Transform& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 size, Vec2 position) {
    SceneObject& o = world.CreateObject("Ui");
    o.GetTransform().SetParent(&parent, false);
    RectLayout& l = o.AddComponent<RectLayout>();
    l.anchorMin = anchorMin;
    l.anchorMax = anchorMax;
    l.sizeDelta = size;
    l.SetAnchoredPosition(position);
    return l;
}

/// Turns the camera around the origin with the steering keys.
class Orbit : public Component {
    KILN_OBJECT(Orbit, Component)
public:
    // The angle is in degrees. The distance is measured along the ground, so the camera gets
    // farther from the origin as it rises: about 15.8 away at height 9 and distance 13.
    float angle = 0, height = 9, distance = 13;

protected:
    void Update() override {
        Vec2 s = GetWorld().Service<Input>().SteeringVector();
        // Scaling by the frame's time makes this 60 degrees a second for a steering value of 1,
        // whatever the frame rate.
        angle += s.x * 60 * GetWorld().GetClock().DeltaTime();
        // The clamp runs even with no key pressed, so a start height of 50 becomes 30 on the first
        // update.
        height = std::clamp(height + s.y * 6 * GetWorld().GetClock().DeltaTime(), 1.0f, 30.0f);
        // Angle 0 puts the camera at (0, 9, -13) for the default height, and angle 90 at about
        // (-13, 9, 0). Negating that position gives the direction back to the origin.
        Vec3 at{std::sin(Radians(angle)) * -distance, height, std::cos(Radians(angle)) * -distance};
        GetTransform().SetPositionAndRotation(at, LookRotation(-at));
    }
};

}  // namespace

// The whole scene is built before the window loop starts. After that, the code here acts only
// through Orbit's update and the button's listener.
int main(int argc, char** argv) {
    WindowOptions options;
    int bricks = 200;
    float angle = 0, height = 9;
    bool stats = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // An option that takes a value matches only if another argument follows, so a trailing
        // --frames ends up as an unknown argument. Text that is not a number reads as 0.
        if (a == "--frames" && i + 1 < argc)
            options.frames = std::atoi(argv[++i]);
        else if (a == "--screenshot" && i + 1 < argc)
            options.screenshot = argv[++i];
        else if (a == "--bricks" && i + 1 < argc)
            bricks = std::atoi(argv[++i]);
        else if (a == "--angle" && i + 1 < argc)
            angle = std::strtof(argv[++i], nullptr);
        else if (a == "--height" && i + 1 < argc)
            height = std::strtof(argv[++i], nullptr);
        else if (a == "--stats")
            stats = true;
        else {
            kiln::Log::Error("kiln_window_demo: unknown argument '{}'", a);
            return 2;
        }
    }
    options.fixedStep = !options.screenshot.empty();

    // Declared before the world so that it is destroyed after it, and the materials outlast the
    // renderers that point to them.
    Materials materials;
    World world;
    world.SetTargetFrameRate(60);
    SceneObject& camObject = world.CreateObject("Main Camera");
    Camera& cam = camObject.AddComponent<Camera>();
    cam.main = true;
    cam.backgroundColor = {0.55f, 0.75f, 0.95f, 1};
    Orbit& orbit = camObject.AddComponent<Orbit>();
    // The camera's transform is not set here; Orbit places it from these two values when it
    // updates.
    orbit.angle = angle;
    orbit.height = height;
    world.Service<RenderSystem>().SetStatsVisible(stats);

    SceneObject& sun = world.CreateObject("Sun");
    sun.GetTransform().SetLocalEulerAngles({55, -30, 0});
    sun.AddComponent<Light>();

    AddMesh(world, MeshKind::Ground, {40, 1, 40}, {0, 0, 0}, materials.Make({0.45f, 0.7f, 0.35f, 1}));
    const Color colours[] = {
        {0.9f, 0.15f, 0.1f, 1}, {0.1f, 0.4f, 0.9f, 1}, {0.95f, 0.8f, 0.1f, 1}, {0.95f, 0.95f, 0.95f, 1}};
    auto brickMaterial = materials.Make({1, 1, 1, 1});
    for (int i = 0; i < bricks; ++i) {
        // A layer is 50 bricks, in 5 rows of 10. Brick 137 has column 37 and layer 2, which puts
        // it at x 2.7, y 1.0 and z 0.3. The integer division column / 10 picks the row, and the
        // 1.1 spacing leaves a gap of 0.1 between bricks 1 wide.
        int column = i % 50, layer = i / 50;
        Vec3 size = (i % 3 == 0) ? Vec3(1, 0.4f, 0.5f) : Vec3(1, 0.4f, 1);
        MeshRenderer& m = AddMesh(
            world, MeshKind::Brick, size,
            {float(column % 10) * 1.1f - 5, 0.2f + 0.4f * float(layer), float(column / 10) * 1.1f - 3},
            brickMaterial);
        // Shape repeats every 3 bricks and colour every 4, so a pairing of the two comes back
        // after 12.
        m.GetMaterial().color = colours[i % 4];
    }
    AddMesh(world, MeshKind::Cylinder, {1, 2, 1}, {-7, 1, 4}, materials.Make({0.8f, 0.5f, 0.3f, 1}));
    AddMesh(world, MeshKind::Capsule, {0.8f, 1.8f, 0.8f}, {7, 0.9f, 4},
            materials.Make({0.9f, 0.6f, 0.7f, 1}));
    AddMesh(world, MeshKind::Sphere, {1, 1, 1}, {7, 0.5f, -4}, materials.Make({0.7f, 0.7f, 0.8f, 1}));
    // The low alpha does not select blending by itself: Make leaves a material opaque unless told
    // otherwise.
    MeshRenderer& ghost = AddMesh(world, MeshKind::Brick, {2, 0.8f, 2}, {-7, 0.4f, -4},
                                  materials.Make({0.4f, 0.7f, 1, 0.35f}, BlendMode::Transparent));
    world.CreateObject("Blueprint").AddComponent<Outline>().AddRenderer(ghost);

    SceneObject& sign = world.CreateObject("Sign");
    sign.GetTransform().SetPosition({0, 4, 3});
    TextRenderer& signText = sign.AddComponent<TextRenderer>();
    signText.text = "3x";
    signText.fontSize = 1.5f;
    signText.color = {0.1f, 0.1f, 0.1f, 1};
    DebugLines& lines = world.Service<DebugLines>();
    // The red line runs along x, the green along y and the blue along z, which helps to read the
    // camera's angle.
    lines.DrawLine({0, 0.05f, 0}, {5, 0.05f, 0}, {1, 0, 0, 1}, 1e9f);
    lines.DrawLine({0, 0.05f, 0}, {0, 5, 0}, {0, 1, 0, 1}, 1e9f);
    lines.DrawLine({0, 0.05f, 0}, {0, 0.05f, 5}, {0, 0, 1, 1}, 1e9f);

    SceneObject& canvasObject = world.CreateObject("Canvas");
    canvasObject.AddComponent<Canvas>();
    Transform& canvas = canvasObject.GetTransform();
    // Offsets count upwards in y, so items anchored to the top edge take a negative one.
    Text& title =
        AddUi(world, canvas, {0.5f, 1}, {0.5f, 1}, {1000, 160}, {0, -120}).Owner().AddComponent<Text>();
    title.text = "Brickworks";
    title.fontSize = 110;
    RectLayout& bar = AddUi(world, canvas, {0, 0}, {1, 0}, {-120, 50}, {0, 80});
    bar.Owner().AddComponent<Image>().color = {0, 0, 0, 0.4f};
    // A child of the bar, anchored corner to corner with no size or offset of its own, so it
    // follows the bar's rectangle.
    Image& fill =
        AddUi(world, bar.GetTransform(), {0, 0}, {1, 1}, {0, 0}, {0, 0}).Owner().AddComponent<Image>();
    fill.color = {1, 0.8f, 0.1f, 1};
    fill.type = ImageType::Filled;
    fill.fillAmount = 0.6f;
    RectLayout& buttonRect = AddUi(world, canvas, {1, 1}, {1, 1}, {220, 110}, {-150, -300});
    buttonRect.Owner().AddComponent<Image>().color = {0.2f, 0.6f, 0.3f, 1};
    Button& button = buttonRect.Owner().AddComponent<Button>();
    // The lambda captures nothing, so the listener depends on no local of main.
    button.onClick.AddListener(Delegate<void()>::Function([] { kiln::Log::Info("Button clicked"); }));
    Text& label =
        AddUi(world, buttonRect.GetTransform(), {0, 0}, {1, 1}, {0, 0}, {0, 0}).Owner().AddComponent<Text>();
    label.text = "Play";
    label.fontSize = 60;
    // The rectangle has no size; the discs get theirs from their radius.
    RectLayout& joystick = AddUi(world, canvas, {0.5f, 0}, {0.5f, 0}, {0, 0}, {0, 400});
    Disc& rim = joystick.Owner().AddComponent<Disc>();
    rim.radius = 150;
    rim.thickness = 14;
    rim.color = {1, 1, 1, 0.8f};
    // The offset (60, 40) is about 72 long, so with its radius of 60 the knob reaches about 132
    // from the centre and stays within the rim's 150.
    Disc& knob = AddUi(world, joystick.GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {60, 40})
                     .Owner()
                     .AddComponent<Disc>();
    knob.radius = 60;
    knob.color = {1, 1, 1, 0.9f};

    return RunWindowed(world, options);
}
