#pragma once
/// `BrowserInspector`: the inspector of a debug build of the web page, drawn with Dear ImGui
/// (compiled from Debian's source with emcc) into the canvas after each frame. The page's
/// "Inspector" button (or F1) opens and closes it. The browser window hands it pointer and key
/// events first (`BrowserOverlayEvent`): a finger or the mouse on the panel is its own; with
/// "Pick" on, a tap in the world selects what is there. Closed, it only looks for F1.

#include "kiln/inspector/InspectorModel.h"
#include "kiln/window/WindowOverlay.h"

#include <memory>

namespace kiln {

class InspectorView;
class World;

class BrowserInspector final : public WindowOverlay {
public:
    BrowserInspector(World& world, InspectorModel& model);
    ~BrowserInspector() override;
    BrowserInspector(const BrowserInspector&) = delete;
    BrowserInspector& operator=(const BrowserInspector&) = delete;

    /// On the canvas's WebGL 2 context (current when called); both arguments are unused.
    bool Open(void* window, void* context) override;
    void Close() override;
    bool HandleEvent(const void* browserOverlayEvent) override;
    void Draw() override;

    bool Shown() const { return shown; }
    void SetShown(bool on) { shown = on; }

private:
    World& world;
    InspectorModel& model;
    std::unique_ptr<InspectorView> view;
    bool ready = false;
    bool shown = false;
    double lastMs = 0;
};

}  // namespace kiln
