#pragma once
/// `InspectorPanel`: the inspector drawn over the game window with Dear ImGui, on F1. While it
/// is closed it looks at each device event for F1 and does nothing else: no ImGui frame is
/// begun and nothing is drawn, so the game's frame costs what it cost without it. While open,
/// events over the panel are its own; with "Pick" on, a click in the world selects the object
/// under it.

#include "kiln/inspector/InspectorModel.h"
#include "kiln/window/WindowOverlay.h"

#include <map>
#include <string>

namespace kiln {

class World;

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
    void DrawTime();
    void DrawFigures();
    void DrawTree();
    void DrawSelected();

    World& world;
    InspectorModel& model;
    void* window = nullptr;
    bool ready = false;
    bool shown = false;
    bool pick = false;
    float panelMin[2] = {0, 0};  ///< where the panel was drawn last, in window points
    float panelMax[2] = {0, 0};
    std::string filter;
    std::string editing;  ///< the field whose text box has the keyboard
    std::map<std::string, std::string> edits;  ///< text boxes' contents, by field
    std::string message;
    bool messageIsError = false;
};

}  // namespace kiln
