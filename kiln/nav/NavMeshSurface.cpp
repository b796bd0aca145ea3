/*
 * Collects the box colliders below a component's object as world-space corners and gets a
 * navigation mesh from them, loaded from a baked file or built on the spot. BuildNavMesh runs
 * CollectInput, hashes the result into a key, tries the bakes when they are in reading mode and
 * builds when that gives nothing. Loaded and built data alike pass through NavMesh::FromData, and
 * the mesh is then handed to Navigation. In writing mode the data just built is saved under the
 * same key.
 */
#include "kiln/nav/NavMeshSurface.h"

#include <chrono>
#include <optional>

#include "kiln/content/Fields.h"
#include "kiln/core/Log.h"
#include "kiln/core/SceneObject.h"
#include "kiln/core/Transform.h"
#include "kiln/nav/NavMeshBakes.h"
#include "kiln/nav/NavObstacle.h"
#include "kiln/nav/Navigation.h"
#include "kiln/physics/BoxCollider.h"
#include "kiln/physics/Describe.h"
#include "kiln/physics/RigidBody.h"

namespace kiln {
namespace {

/// Whether an enabled rigid body carries `object` (on it or above it).
bool OnABody(const SceneObject& object) {
    // Goes all the way up, past the surface's own object, so an enabled body above the whole level
    // leaves its boxes out too.
    for (const SceneObject* o = &object; o; o = o->Parent())
        if (const RigidBody* body = o->GetComponent<RigidBody>(); body && body->Enabled()) return true;
    return false;
}

bool UnderAnObstacle(const SceneObject& object, const SceneObject& root) {
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        if (const NavObstacle* marker = o->GetComponent<NavObstacle>(); marker && marker->Enabled())
            return true;
        // Tested after the marker, so a marker on the surface's own object counts while one above
        // it does not.
        if (o == &root) break;
    }
    return false;
}

}  // namespace

void NavMeshSurface::Reflect(FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("settings", settings);
}

NavMeshInput NavMeshSurface::CollectInput() const {
    NavMeshInput input;
    for (BoxCollider* box : Owner().GetComponentsInChildren<BoxCollider>()) {
        const SceneObject& o = box->Owner();
        if (!box->Enabled() || box->IsTrigger() || o.IsDestroyed() || !box->FieldProblem().empty() ||
            OnABody(o))
            continue;
        const Transform& t = o.GetTransform();
        NavBox corners =
            NavMeshInput::Box(box->Center(), box->Size(), [&t](Vec3 p) { return t.TransformPoint(p); });
        (UnderAnObstacle(o, Owner()) ? input.obstacles : input.solids).push_back(corners);
    }
    return input;
}

bool NavMeshSurface::BuildNavMesh() {
    const auto began = std::chrono::steady_clock::now();
    const NavMeshInput input = CollectInput();
    NavMeshBakes* bakes = GetWorld().FindService<NavMeshBakes>();
    // The 0 is never looked up: each use of the key is behind a check of bakes.
    const std::uint64_t key = bakes ? NavMeshBakes::Key(input, settings) : 0;
    std::string error;
    std::optional<NavMeshData> data;
    if (bakes && bakes->Reading()) {
        data = bakes->Load(key, error);
        if (!error.empty())
            Log::Error("NavMeshSurface on '{}': baked navigation mesh {}; building it", ObjectPath(Owner()),
                       error);
    }
    // Has to be taken before the next line, which fills data on a build as well.
    const bool loaded = data.has_value();
    if (!data) data = NavMesh::BuildData(input, settings, error);
    std::shared_ptr<const NavMesh> made = data ? NavMesh::FromData(*data, settings, error) : nullptr;
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
    if (!made) {
        Log::Error("NavMeshSurface on '{}': no navigation mesh: {}", ObjectPath(Owner()), error);
        return false;
    }
    // Reached only with a new mesh, so a failed rebuild leaves the earlier one and its baked flag
    // in place.
    mesh = std::move(made);
    baked = loaded;
    GetWorld().Service<Navigation>().Add(mesh);
    if (loaded) {
        Log::Info("NavMeshSurface on '{}': navigation mesh loaded from '{}' in {:.1f} ms ({} polygons)",
                  ObjectPath(Owner()), bakes->FileOf(key).string(), ms, mesh->PolygonCount());
        return true;
    }
    Log::Info(
        "NavMeshSurface on '{}': navigation mesh built in {:.1f} ms ({} polygons from {} ground and {} "
        "obstacle boxes)",
        ObjectPath(Owner()), ms, mesh->PolygonCount(), input.solids.size(), input.obstacles.size());
    if (bakes && bakes->Writing()) {
        // A failed write is only logged: the mesh is already in use, so the result is still true.
        if (bakes->Write(key, *data, error))
            Log::Info("NavMeshSurface on '{}': baked to '{}'", ObjectPath(Owner()),
                      bakes->FileOf(key).string());
        else
            Log::Error("NavMeshSurface on '{}': not baked: {}", ObjectPath(Owner()), error);
    } else if (bakes && bakes->Reading()) {
        Log::Warning(
            "NavMeshSurface on '{}': no baked navigation mesh '{}' for the level as it is now, so it was "
            "built while the level started; bake the content again (brickworks --bake-navmeshes)",
            ObjectPath(Owner()), bakes->FileOf(key).string());
    }
    return true;
}

}  // namespace kiln
