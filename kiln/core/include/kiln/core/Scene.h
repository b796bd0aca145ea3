#pragma once
/// `Scene`: a named set of root objects. A World holds the loaded scenes, one scene being
/// loaded (its objects stay inactive until the load completes) and the scene of objects
/// that survive scene loads.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kiln {

class SceneObject;
class World;

class Scene {
public:
    Scene(World& of, std::string sceneName) : world(of), name(std::move(sceneName)) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& Name() const { return name; }
    /// Objects of a scene are active only while it is loaded.
    bool IsLoaded() const { return loaded; }
    World& GetWorld() const { return world; }

    /// A new root object in this scene (on a loaded scene its components' hooks run as
    /// they are added).
    SceneObject& CreateObject(std::string name);

    const std::vector<std::shared_ptr<SceneObject>>& Roots() const { return roots; }
    /// First root named `name`, or nullptr.
    SceneObject* FindRoot(std::string_view name) const;

private:
    friend class World;
    friend class SceneObject;
    friend class Transform;

    World& world;
    std::string name;
    bool loaded = false;
    std::vector<std::shared_ptr<SceneObject>> roots;
};

/// What a scene load reports while it runs; the loader fills it in at the end of each frame.
struct SceneLoadOperation {
    std::string sceneName;
    float progress = 0;  ///< 0..1: share of the scene's objects built so far
    bool isDone = false;
    bool failed = false;
};

/// Builds a scene's objects a slice at a time, so a load can span frames. Content provides it.
class SceneBuilder {
public:
    virtual ~SceneBuilder() = default;
    /// Builds the next slice into `scene` (not loaded yet, so nothing wakes). Returns the
    /// progress, 1 when all is built; a negative value means the build failed (already logged).
    virtual float BuildSome(Scene& scene) = 0;
};

}  // namespace kiln
