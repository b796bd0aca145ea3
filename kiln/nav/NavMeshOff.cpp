// The web build has no navigation meshes: Recast and Detour have no source this build can
// compile with emscripten (see docs/WEB.md). Building a mesh fails with that reason, so the
// level logs it once and its agents get no paths, as on ground with nothing walkable.

#include "kiln/nav/NavMesh.h"

namespace kiln {

struct NavMesh::Detour {};

NavMesh::~NavMesh() = default;

namespace {
constexpr const char* NoNavigation =
    "the web build has no navigation meshes (Recast/Detour are not built for the browser)";
}

std::unique_ptr<NavMesh> NavMesh::Build(const NavMeshInput&, const NavMeshSettings&, std::string& error) {
    error = NoNavigation;
    return nullptr;
}

std::optional<NavMeshData> NavMesh::BuildData(const NavMeshInput&, const NavMeshSettings&,
                                              std::string& error) {
    error = NoNavigation;
    return std::nullopt;
}

std::unique_ptr<NavMesh> NavMesh::FromData(const NavMeshData&, const NavMeshSettings&, std::string& error) {
    error = NoNavigation;
    return nullptr;
}

NavPath NavMesh::FindPath(Vec3, Vec3) const {
    return {};
}

std::optional<Vec3> NavMesh::NearestPoint(Vec3, float) const {
    return std::nullopt;
}

}  // namespace kiln
