#pragma once
/// Copies an object tree: the engine behind `Instantiate` and template copies inside content
/// files. See Instantiate.h for the rules; this is the form with every choice explicit.

#include "kiln/content/Fields.h"
#include "kiln/content/detail/FieldList.h"
#include "kiln/core/Math.h"
#include "kiln/core/Object.h"

#include <deque>
#include <memory>
#include <utility>
#include <vector>

namespace kiln {
class Component;
class Scene;
class SceneObject;
class Transform;
class World;
}  // namespace kiln

namespace kiln::detail {

/// Where the copy goes.
struct CopyPlacement {
    Scene* scene = nullptr;  ///< the scene of a root copy (ignored under a parent)
    Transform* parent = nullptr;  ///< nullptr: a root of `scene`
    bool worldPose = false;  ///< place at `position` / `rotation` (world); else keep the local pose
    Vec3 position{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
};

class CopyScratchPool;

/// The working lists of one copy, kept by the World between copies so that a copy allocates
/// little beyond the objects it makes.
struct CopyScratch {
    std::vector<const SceneObject*> objects;  ///< the source tree, parents before children
    std::vector<std::size_t> parentOf;
    std::vector<SceneObject*> copies;
    std::vector<std::pair<Component*, const Component*>> filled;
    /// Source → copy, sorted by source once every copy exists.
    std::vector<std::pair<const Object*, Object*>> map;
    /// Field lists, one per nesting level (records inside records). A deque, so growing it
    /// leaves the lists of outer levels where they are.
    std::deque<std::vector<FieldEntry>> fields;
};

class TreeCopy {
public:
    explicit TreeCopy(World& world);
    ~TreeCopy();
    TreeCopy(const TreeCopy&) = delete;
    TreeCopy& operator=(const TreeCopy&) = delete;

    /// Copies `source` and everything below it, then activates the copy (hooks run when it
    /// lands in a loaded scene under an active parent). Once per TreeCopy.
    SceneObject& Run(const SceneObject& source, const CopyPlacement& placement);

    /// The copy of `source` (an object or component of the copied tree), or nullptr.
    Object* CopyOf(const Object* source) const;

private:
    /// Assigns every reflected field of `source` to `copy`, then remaps the references in it.
    void CopyFields(Object& copy, const Object& source);
    /// Points references inside the copied tree at the copies (a value already assigned).
    void RemapInPlace(void* value, const FieldType& type, std::size_t depth);
    Object* Remap(Object* o) const;
    std::vector<FieldEntry>& Fields(std::size_t depth);

    World& world;
    CopyScratchPool& pool;
    std::unique_ptr<CopyScratch> scratch;  ///< borrowed from the World's pool for this copy
};

}  // namespace kiln::detail
