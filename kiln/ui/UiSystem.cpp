/*
 * Lays out the canvases, turns fingers into button presses and clicks, and builds the list of UI
 * shapes and texts to draw. The constructor hooks it into the world, the input's hit test and the
 * renderer's overlay. On input it lays everything out first, then finds the topmost graphic under
 * each finger and the button that owns it; `presses` carries that button from finger down to
 * finger up. For drawing, one walk per root canvas lays out again and collects the graphics, and a
 * second pass maps them to the screen. Hit testing and drawing share one order, so what is drawn
 * last is hit first.
 */
#include "kiln/ui/UiSystem.h"

#include "kiln/core/SceneObject.h"
#include "kiln/core/Transform.h"
#include "kiln/input/Input.h"
#include "kiln/render/RenderSystem.h"
#include "kiln/render/Sprite.h"
#include "kiln/ui/Button.h"
#include "kiln/ui/Canvas.h"
#include "kiln/ui/Disc.h"
#include "kiln/ui/Graphic.h"
#include "kiln/ui/Image.h"
#include "kiln/ui/RectLayout.h"
#include "kiln/ui/Text.h"
#include "kiln/ui/UiGeometry.h"

#include <algorithm>
#include <unordered_map>

namespace kiln {
namespace {

/// The outermost canvas at or above `o`.
Canvas* RootCanvas(const SceneObject& o) {
    Canvas* found = nullptr;
    // Climbs all the way up instead of stopping at the first canvas, so a nested canvas gives way
    // to the one above it.
    for (const SceneObject* p = &o; p; p = p->Parent())
        if (Canvas* c = p->GetComponent<Canvas>()) found = c;
    return found;
}

/// How an element's local x–y plane maps to screen pixels (affine).
struct ScreenMap {
    Vec2 origin{0, 0}, xAxis{1, 0}, yAxis{0, 1};

    Vec2 operator()(Vec2 local) const { return origin + xAxis * local.x + yAxis * local.y; }
    /// Screen to local; false when the element is squashed to a line.
    bool Inverse(Vec2 screen, Vec2& local) const {
        // Solves the 2x2 system by its determinant: with origin (10, 10) and axes (2, 0) and (0,
        // 2), screen point (14, 16) has det 4 and gives local (2, 3). Parallel or zero-length axes
        // have no inverse.
        float det = xAxis.x * yAxis.y - xAxis.y * yAxis.x;
        if (std::abs(det) < 1e-12f) return false;
        Vec2 d = screen - origin;
        local = {(d.x * yAxis.y - d.y * yAxis.x) / det, (xAxis.x * d.y - xAxis.y * d.x) / det};
        return true;
    }
};

// Sends the local origin and the two unit points through the canvas to the screen; the differences
// are the axes, which is enough for an affine map. A graphic with no canvas above it keeps the
// identity map, its local units read as pixels.
ScreenMap MapOf(const Graphic& g) {
    ScreenMap m;
    const Canvas* canvas = RootCanvas(g.Owner());
    if (!canvas) return m;
    Mat4 toCanvas = canvas->GetTransform().WorldToLocal() * g.GetTransform().LocalToWorld();
    auto map = [&](Vec3 p) {
        Vec4 c = toCanvas * Vec4(p, 1);
        return canvas->LocalToScreen({c.x, c.y});
    };
    m.origin = map({0, 0, 0});
    m.xAxis = map({1, 0, 0}) - m.origin;
    m.yAxis = map({0, 1, 0}) - m.origin;
    return m;
}

Rect LayoutRect(const Graphic& g) {
    const RectLayout* layout = g.GetComponent<RectLayout>();
    return layout ? layout->LocalRect() : Rect{};
}

Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

void Collect(const SceneObject& o, std::vector<Graphic*>& out) {
    if (!o.ActiveInHierarchy()) return;
    for (const auto& c : o.Components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->Enabled() && !g->IsDestroyed())
            out.push_back(g);
    // Children come after their parent's own graphics, so they draw over it.
    for (const auto& child : o.Children()) Collect(*child, out);
}

/// Visits `o` and its active descendants, parents first, as `visit(object, its RectLayout or
/// nullptr, its parent's rectangle)`, handing each object's rectangle down instead of
/// working it out again from the canvas for every object (`RectLayout::ParentRect`).
template <class Visit>
void WalkCanvas(const SceneObject& o, const Rect& parent, const Visit& visit) {
    if (!o.ActiveInHierarchy()) return;
    RectLayout* layout = o.GetComponent<RectLayout>();
    visit(o, layout, parent);
    // What the children lay out in: the canvas's rectangle, else this layout's, else none.
    const Canvas* canvas = o.GetComponent<Canvas>();
    // Each rectangle is in its object's own local space: a canvas of 800 by 600 hands down (-400,
    // -300, 800, 600), and a child stretched across it with pivot (0, 0) hands down (0, 0, 800,
    // 600).
    const Rect own = canvas ? canvas->LocalRect() : layout ? layout->RectIn(parent) : Rect{};
    for (const auto& child : o.Children()) WalkCanvas(*child, own, visit);
}

/// A root canvas's local space to the screen, worked out once for all its graphics.
struct CanvasView {
    Mat4 worldToCanvas;
    Vec2 centre;
    float scale;

    explicit CanvasView(const Canvas& c)
        : worldToCanvas(c.GetTransform().WorldToLocal()),
          centre(c.PixelRect().Center()),
          scale(c.ScaleFactor()) {}

    /// As `MapOf`, for a graphic below this canvas.
    ScreenMap MapOf(const Graphic& g) const {
        // Has to agree with the free `MapOf`, which hit tests use, or touches would land beside
        // what is drawn.
        ScreenMap m;
        Mat4 toCanvas = worldToCanvas * g.GetTransform().LocalToWorld();
        auto map = [&](Vec3 p) {
            Vec4 c = toCanvas * Vec4(p, 1);
            return centre + Vec2(c.x, c.y) * scale;  // Canvas::LocalToScreen
        };
        m.origin = map({0, 0, 0});
        m.xAxis = map({1, 0, 0}) - m.origin;
        m.yAxis = map({0, 1, 0}) - m.origin;
        return m;
    }
};

}  // namespace

UiSystem::UiSystem(World& w) : world(w), input(w.Service<Input>()) {
    // Input reports fingers before the UI reads them: it is made, and so listed, first.
    world.AddSystem(*this);
    input.SetUiHitTest([this](Vec2 p) { return Raycast(p) != nullptr; });
    // Laid out again, as the updates may have moved things, in the same walk that collects
    // what is drawn.
    world.Service<RenderSystem>().AddOverlayBuilder(
        [this](FrameDrawList& list) { DrawCanvases(Canvases(), true, list.ui); });
}

UiSystem::~UiSystem() {
    // The hit test captures `this`, so it must not outlive this object.
    input.SetUiHitTest(nullptr);
    world.RemoveSystem(*this);
}

std::vector<Canvas*> UiSystem::Canvases() const {
    std::vector<Canvas*> roots;
    // Nested canvases are left out, since the walk from their root reaches them; listing them too
    // would draw their graphics twice.
    for (Canvas* c : world.FindAll<Canvas>())
        if (RootCanvas(c->Owner()) == c) roots.push_back(c);
    // Lower sortingOrder draws first, so higher ones lie on top. The sort is stable: canvases with
    // equal orders stay as `FindAll` gave them, and don't swap places from one call to the next.
    std::stable_sort(roots.begin(), roots.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return roots;
}

void UiSystem::Layout() {
    for (Canvas* c : Canvases()) {
        c->Place();
        WalkCanvas(c->Owner(), Rect{}, [](const SceneObject& o, RectLayout* layout, const Rect& parent) {
            if (layout && layout->Enabled() && !o.GetComponent<Canvas>()) layout->ApplyIn(parent);
        });
    }
}

// Gives the same order as the walk in `DrawCanvases`; the two must change together, or a touch
// could reach a graphic that lies under another.
std::vector<Graphic*> UiSystem::GraphicsInDrawOrder() const {
    std::vector<Graphic*> out;
    for (Canvas* c : Canvases()) Collect(c->Owner(), out);
    return out;
}

bool UiSystem::Contains(const Graphic& g, Vec2 screen) {
    Vec2 local;
    if (!MapOf(g).Inverse(screen, local)) return false;
    // A disc is tested against its radius around the local origin, not its layout rectangle.
    // Thickness plays no part, so the hole of a ring counts as inside.
    if (auto* disc = dynamic_cast<const Disc*>(&g)) return glm::length(local) <= disc->radius;
    return LayoutRect(g).Contains(local);
}

Graphic* UiSystem::Raycast(Vec2 screen) const {
    std::vector<Graphic*> graphics = GraphicsInDrawOrder();
    // Backwards through the draw order, so the first match is the one on top.
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it)
        if ((*it)->raycastTarget && Contains(**it, screen)) return *it;
    return nullptr;
}

Button* UiSystem::ButtonAt(Vec2 screen) const {
    Graphic* g = Raycast(screen);
    if (!g) return nullptr;
    // The graphic hit may be a label or icon below its button, so the search climbs. A button that
    // is not active and enabled is passed over for one further up. A raycast target with no button
    // above it still blocks the buttons it covers.
    for (SceneObject* o = &g->Owner(); o; o = o->Parent())
        if (Button* b = o->GetComponent<Button>(); b && b->IsActiveAndEnabled()) return b;
    return nullptr;
}

void UiSystem::OnInput() {
    // Hit tests read transforms, so these must be in place before the first finger is looked at.
    Layout();
    for (const Finger& f : input.Fingers()) {
        // Down is handled before up, so a tap that begins and ends within one frame still finds
        // its press and clicks.
        if (f.down) {
            if (Button* b = ButtonAt(f.screenPosition)) {
                presses.push_back({f.index, Ref<Button>(b)});
                b->SetPressed(true);
            }
        }
        if (f.up) {
            auto p = std::find_if(presses.begin(), presses.end(),
                                  [&](const Press& x) { return x.finger == f.index; });
            // The finger went down on no button, so lifting it over one does nothing.
            if (p == presses.end()) continue;
            // Copied out because erasing the press invalidates `p`. The reference comes back empty
            // if the button was destroyed while held.
            Ref<Button> pressed = p->button;
            presses.erase(p);
            if (Button* b = pressed.Get()) {
                b->SetPressed(false);
                // A click needs the finger to lift over the button it pressed; sliding off first
                // cancels it. `Click` comes last, once the press is erased and the button shows as
                // released.
                if (ButtonAt(f.screenPosition) == b) b->Click();
            }
        }
    }
}

// Draws things where they stand, without laying out, which lets it stay free of side effects on
// the transforms.
void UiSystem::BuildDrawList(std::vector<UiItem>& out) const {
    DrawCanvases(Canvases(), false, out);
}

// Collects every canvas's graphics first and emits them afterwards. With `layOutFirst`, each
// object is placed before its children are visited, and the canvas's view is taken after its walk.
void UiSystem::DrawCanvases(const std::vector<Canvas*>& canvases, bool layOutFirst,
                            std::vector<UiItem>& out) const {
    std::unordered_map<const Graphic*, Color> tints;
    // Keyed by graphic, because a button may tint one that sits on another object. If two buttons
    // share a target, the later one's tint stands.
    for (Button* b : world.FindAll<Button>())
        if (Graphic* g = b->TargetGraphic()) tints[g] = b->StateTint();

    struct Drawn {
        Graphic* graphic;
        Rect rect;  ///< `LayoutRect`
        std::size_t canvas;  ///< in `views`
    };
    // One view is added per canvas in loop order, so `Drawn::canvas` can index it.
    std::vector<CanvasView> views;
    views.reserve(canvases.size());
    std::vector<Drawn> graphics;
    for (std::size_t i = 0; i < canvases.size(); ++i) {
        Canvas* c = canvases[i];
        if (layOutFirst) c->Place();
        WalkCanvas(c->Owner(), Rect{}, [&](const SceneObject& o, RectLayout* layout, const Rect& parent) {
            // An object's rectangle, as `LayoutRect` gives it to its graphics.
            const Canvas* own = layout ? o.GetComponent<Canvas>() : nullptr;
            if (layOutFirst && layout && !own && layout->Enabled()) layout->ApplyIn(parent);
            // Without a layout the rectangle is empty; on a canvas's own object it is the
            // canvas's. A disabled layout still gives its rectangle, it just doesn't move the
            // transform.
            const Rect rect = !layout ? Rect{} : own ? own->LocalRect() : layout->RectIn(parent);
            for (const auto& component : o.Components())
                if (auto* g = dynamic_cast<Graphic*>(component.get()); g && g->Enabled() && !g->IsDestroyed())
                    graphics.push_back({g, rect, i});
        });
        // The canvas's place is final once it has been laid out.
        views.emplace_back(*c);
    }

    for (const Drawn& drawn : graphics) {
        Graphic* g = drawn.graphic;
        ScreenMap map = views[drawn.canvas].MapOf(*g);
        Color color = g->color;
        if (auto t = tints.find(g); t != tints.end()) color = Multiply(color, t->second);
        // Tested after the tint, so a button state with alpha 0 hides its graphic as well.
        if (color.a <= 0) continue;

        auto triangles = [&](const std::vector<UiPoint>& points, const Sprite* sprite) {
            if (points.empty()) return;
            UiItem item;
            item.kind = UiItem::Kind::Triangles;
            item.color = color;
            item.sprite = sprite;
            item.vertices.reserve(points.size());
            for (const UiPoint& p : points) item.vertices.push_back({map(p.position), p.uv});
            out.push_back(std::move(item));
        };

        if (auto* image = dynamic_cast<Image*>(g)) {
            Rect r = drawn.rect;
            const Sprite* sprite = image->sprite.Get();
            // An empty sprite rectangle has no aspect to keep, so the image then fills its whole
            // rectangle.
            if (image->preserveAspect && sprite && sprite->rect.width > 0 && sprite->rect.height > 0)
                r = FitAspect(r, sprite->rect.Size());
            triangles(ImageTriangles(r, *image), sprite);
        } else if (auto* disc = dynamic_cast<Disc*>(g)) {
            triangles(DiscShape(disc->radius, disc->thickness), nullptr);
        } else if (auto* text = dynamic_cast<Text*>(g)) {
            if (text->text.empty()) continue;
            UiItem item;
            item.kind = UiItem::Kind::Text;
            item.color = color;
            item.text = text->text;
            // Text hands over the map itself, with `rect` left in local units, where shapes hand
            // over vertices already on the screen.
            item.origin = map.origin;
            item.xAxis = map.xAxis;
            item.yAxis = map.yAxis;
            item.rect = drawn.rect;
            item.fontSize = text->fontSize;
            item.alignment = text->alignment;
            out.push_back(std::move(item));
        }
    }
}

// The reference points into `discs` and holds only until a call that adds another size; the caller
// uses it up at once. Sizes match by exact equality, so a disc whose radius is animated adds an
// entry for each new value.
const std::vector<UiPoint>& UiSystem::DiscShape(float radius, float thickness) const {
    // A disc's shape is the same every frame; the few sizes in use are kept.
    for (const DiscCache& d : discs)
        if (d.radius == radius && d.thickness == thickness) return d.points;
    // The entry added first goes, however recently it was used.
    if (discs.size() >= MaxDiscsKept) discs.erase(discs.begin());
    return discs.push_back({radius, thickness, DiscTriangles(radius, thickness)}), discs.back().points;
}

}  // namespace kiln
