/*
 * Gathers the box colliders below a surface's object, sorts them into ground and obstacles, and
 * has a navigation mesh built from them. The surface owns the finished mesh, while the World's
 * Navigation service gets only a weak reference. Nothing here rebuilds by itself: later collider
 * changes count only after another BuildNavMesh call.
 */
#include "kiln/nav/NavMeshSurface.h"

#include <chrono>

#include "kiln/content/Fields.h"
#include "kiln/core/Log.h"
#include "kiln/core/SceneObject.h"
#include "kiln/core/Transform.h"
#include "kiln/nav/NavObstacle.h"
#include "kiln/nav/Navigation.h"
#include "kiln/physics/BoxCollider.h"
#include "kiln/physics/Describe.h"
#include "kiln/physics/RigidBody.h"

namespace kiln {
namespace {

/// Whether an enabled rigid body carries `object` (on it or above it).
bool OnABody(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->Parent())
        if (const RigidBody* body = o->GetComponent<RigidBody>(); body && body->Enabled()) return true;
    return false;
}

// Unlike OnABody, which climbs to the top of the scene, this stops after the surface's own object,
// so a marker above the surface does not turn all its ground into obstacles.
bool UnderAnObstacle(const SceneObject& object, const SceneObject& root) {
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        if (const NavObstacle* marker = o->GetComponent<NavObstacle>(); marker && marker->Enabled())
            return true;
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
        // All eight corners are transformed, so rotation and scale of the object carry over into
        // the world-space box.
        NavBox corners =
            NavMeshInput::Box(box->Center(), box->Size(), [&t](Vec3 p) { return t.TransformPoint(p); });
        (UnderAnObstacle(o, Owner()) ? input.obstacles : input.solids).push_back(corners);
    }
    return input;
}

bool NavMeshSurface::BuildNavMesh() {
    const auto began = std::chrono::steady_clock::now();
    NavMeshInput input = CollectInput();
    std::string error;
    std::shared_ptr<const NavMesh> built = NavMesh::Build(input, settings, error);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
    // A failed build leaves the previous mesh, if there is one, in place and in use.
    if (!built) {
        Log::Error("NavMeshSurface on '{}': no navigation mesh: {}", ObjectPath(Owner()), error);
        return false;
    }
    // Replacing the pointer drops the surface's hold on the old mesh, so pointers obtained earlier
    // from Mesh() must not be kept across a rebuild.
    mesh = std::move(built);
    GetWorld().Service<Navigation>().Add(mesh);
    Log::Info(
        "NavMeshSurface on '{}': navigation mesh built in {:.1f} ms ({} polygons from {} ground and {} "
        "obstacle boxes)",
        ObjectPath(Owner()), ms, mesh->PolygonCount(), input.solids.size(), input.obstacles.size());
    return true;
}

}  // namespace kiln
