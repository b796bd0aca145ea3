#pragma once
/// `InspectorModel`: what the in-game inspector shows and changes, without any drawing (the
/// panel draws it; tests drive it directly):
/// - the scene tree of the running World (loaded scenes and the objects kept across loads),
///   filtered by name;
/// - the selected object's components and their fields, read and set as content text through
///   the content reflection (`FieldEdit.h`): the kinds and ranges a content file may hold, so
///   an edit is in force from the next frame;
/// - picking the object whose collider a screen point's ray meets first;
/// - pause, a single frame step and a time scale, applied to the loop's step;
/// - the frame's figures and counts of objects, components, routines (and what the game adds);
/// - "Save to file": an edited field written back into the content file its object was built
///   from, changing nothing else of the file, and the content checked again.

#include "kiln/content/ContentError.h"
#include "kiln/content/ContentOrigin.h"
#include "kiln/content/FieldEdit.h"
#include "kiln/core/Math.h"
#include "kiln/core/Ref.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kiln {

class ClassRegistry;
class Component;
class ContentStore;
class SceneObject;
class World;

class InspectorModel {
public:
    struct Row {
        SceneObject* object = nullptr;
        int depth = 0;
        bool match = true;  ///< its name holds the filter (else it is shown as a match's parent)
    };
    struct Count {
        std::string what;
        long long count = 0;
    };
    /// A live object tree and the template it was copied from (the current level and its file).
    using SourceRoots = std::function<std::vector<std::pair<const SceneObject*, const SceneObject*>>(World&)>;
    /// Counts the game adds to the figures (bricks by state).
    using GameCounts = std::function<std::vector<Count>(World&)>;

    InspectorModel(World& world, ContentStore& store, const ClassRegistry& registry);

    /// Depth first, in child order: every object whose name holds `filter` (any case), with
    /// its ancestors; everything when `filter` is empty.
    std::vector<Row> Tree(std::string_view filter = {}) const;

    void Select(SceneObject* object);
    /// None once the selected object is gone.
    SceneObject* Selected() const;

    /// Fields of a component; a Transform shows its local "position", "rotation", "scale".
    std::vector<std::pair<std::string, std::string>> FieldTexts(Component& component) const;
    /// Whether field `name` can be set from text.
    bool Editable(Component& component, std::string_view name) const;
    /// Sets field `name` from content text; "" when done, else why not (the value unchanged).
    std::string SetField(Component& component, std::string_view name, std::string_view text);

    /// Selects the owner of the first collider (triggers aside) on the main camera's ray
    /// through `screen` (pixels, origin bottom-left, as the input gives them); none when the
    /// ray meets nothing.
    SceneObject* Pick(Vec2 screen);

    bool paused = false;
    float timeScale = 1;  ///< 0..4
    /// One frame of 1/60 s while paused.
    void Step() { stepOnce = true; }
    /// Before each frame: the loop's step as pause, step and time scale make it.
    void BeforeFrame(float& step);

    void SetGameCounts(GameCounts counts) { gameCounts = std::move(counts); }
    /// Objects, components, running routines, then the game's counts.
    std::vector<Count> Counts() const;

    void SetSourceRoots(SourceRoots roots) { sourceRoots = std::move(roots); }
    /// The template object a live object was copied from, found by walking the same child
    /// positions (and names) down from a source root; nullptr when there is none.
    const SceneObject* SourceOf(const SceneObject& live) const;
    /// Where a live component is written in content; nullopt when it came from no file.
    std::optional<ContentOrigin> OriginOf(Component& live) const;
    /// Writes field `name` of `component` (as it is now) into its content file, then checks
    /// the whole content again; a file that no longer checks is put back as it was. Returns
    /// "" when saved, else why not.
    std::string Save(Component& component, std::string_view name);
    /// The file the last `Save` wrote.
    const std::string& LastSavedFile() const { return lastSaved; }

private:
    World& world;
    ContentStore& store;
    const ClassRegistry& registry;
    Ref<SceneObject> selected;
    bool stepOnce = false;
    GameCounts gameCounts;
    SourceRoots sourceRoots;
    std::string lastSaved;
};

}  // namespace kiln
