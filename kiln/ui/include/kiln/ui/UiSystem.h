#pragma once
/// `UiSystem`: runs the canvases. One per World, made by the first canvas or button
/// (`world.Service<UiSystem>()`).
///
/// In the frame's input step (after `Input` has reported fingers) it lays the canvases out
/// and turns finger presses into button clicks; in the render step it lays out again (so
/// moves made during the updates are drawn where they belong) and adds the canvases to the
/// frame's draw list. It also tells `Input` which screen points are over the UI.
///
/// Draw order: canvases by `sortingOrder` (then creation order); inside a canvas, depth-first
/// in hierarchy order, an object before its children, so later siblings draw in front.
/// Only the outermost canvas of a tree places itself; canvases below it are plain rectangles.

#include "kiln/core/World.h"
#include "kiln/render/DrawList.h"

#include <vector>

namespace kiln {

class Button;
class Canvas;
class Graphic;
class Input;
struct UiPoint;

class UiSystem : public WorldService, public WorldSystem {
public:
    explicit UiSystem(World& world);
    ~UiSystem() override;

    /// Places the canvases and applies every active rect layout, parents before children.
    void Layout();
    /// Outermost active canvases in drawing order.
    std::vector<Canvas*> Canvases() const;
    /// Every active, enabled graphic in drawing order.
    std::vector<Graphic*> GraphicsInDrawOrder() const;
    /// The frontmost graphic with `raycastTarget` under a screen point, or nullptr.
    Graphic* Raycast(Vec2 screen) const;
    /// Whether a screen point of a graphic lies inside its shape.
    static bool Contains(const Graphic& graphic, Vec2 screen);
    /// Appends the canvases' drawing, in screen pixels.
    void BuildDrawList(std::vector<UiItem>& out) const;

    void OnInput() override;

private:
    struct Press {
        int finger;
        Ref<Button> button;
    };
    Button* ButtonAt(Vec2 screen) const;
    /// `BuildDrawList` of `canvases`; with `layOutFirst`, each canvas is laid out (`Layout`)
    /// in the same walk.
    void DrawCanvases(const std::vector<Canvas*>& canvases, bool layOutFirst, std::vector<UiItem>& out) const;
    /// The triangles of a disc of `radius` and `thickness` (`DiscTriangles`), made once.
    const std::vector<UiPoint>& DiscShape(float radius, float thickness) const;

    World& world;
    Input& input;
    std::vector<Press> presses;
    struct DiscCache {
        float radius, thickness;
        std::vector<UiPoint> points;
    };
    /// A handful of sizes: the joystick's rings and the HUD's dots.
    static constexpr std::size_t MaxDiscsKept = 16;
    mutable std::vector<DiscCache> discs;
};

}  // namespace kiln
