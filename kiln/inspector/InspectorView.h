#pragma once
/// What the inspector panel draws, with Dear ImGui, inside a frame the caller has begun: the
/// same on the desktop (SDL) and in the browser; each front-end feeds ImGui its own input.
/// Private to kiln/inspector.

#include "kiln/inspector/InspectorModel.h"

#include <map>
#include <string>

namespace kiln {

class SceneObject;
class World;

class InspectorView {
public:
    InspectorView(World& world, InspectorModel& model);

    /// The panel window and everything in it.
    void Draw();
    /// Whether a point (window pixels, from the top left) is on the panel as last drawn.
    bool Contains(float x, float y) const;
    /// "Pick" is on: a click in the world selects what is there.
    bool PickOn() const { return pick; }
    /// Says what a pick found.
    void Picked(SceneObject* found);

private:
    void DrawTime();
    void DrawFigures();
    void DrawTree();
    void DrawSelected();

    World& world;
    InspectorModel& model;
    bool pick = false;
    float panelMin[2] = {0, 0};
    float panelMax[2] = {0, 0};
    std::string filter;
    std::string editing;  ///< the field whose text box has the keyboard
    std::map<std::string, std::string> edits;  ///< text boxes' contents, by field
    std::string message;
    bool messageIsError = false;
};

}  // namespace kiln
