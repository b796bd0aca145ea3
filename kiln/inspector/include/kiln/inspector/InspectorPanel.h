#pragma once
/// `InspectorPanel`: the inspector drawn over the game window with Dear ImGui, on F1. While it
/// is closed it looks at each device event for F1 and does nothing else: no ImGui frame is
/// begun and nothing is drawn, so the game's frame costs what it cost without it. While open,
/// events over the panel are its own; with "Pick" on, a click in the world selects the object
/// under it.

#include "kiln/inspector/InspectorModel.h"
#include "kiln/window/WindowOverlay.h"

#include <memory>

namespace kiln {

class World;
class InspectorView;

class InspectorPanel final : public WindowOverlay {
public:
    InspectorPanel(World& world, InspectorModel& model);
    ~InspectorPanel() override;
    InspectorPanel(const InspectorPanel&) = delete;
    InspectorPanel& operator=(const InspectorPanel&) = delete;

    bool Open(void* sdlWindow, void* glContext) override;
    void Close() override;
    bool HandleEvent(const void* sdlEvent) override;
    void Draw() override;

    bool Shown() const { return shown; }
    void SetShown(bool on) { shown = on; }

private:
    InspectorModel& model;
    std::unique_ptr<InspectorView> view;  ///< what is drawn, the same in the browser
    void* window = nullptr;
    bool ready = false;
    bool shown = false;
};

}  // namespace kiln
