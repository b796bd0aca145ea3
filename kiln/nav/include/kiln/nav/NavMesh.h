#pragma once
/// `NavMesh`: a built navigation mesh and its path queries. Built from a `NavMeshInput` by
/// Recast (the walkable ground is sampled on a grid, obstacles are taken out of it, then it is
/// shrunk by the agent radius so an agent's centre can go anywhere on it) and queried through
/// Detour. Only NavMesh.cpp sees those libraries.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kiln/core/Math.h"
#include "kiln/nav/NavMeshInput.h"
#include "kiln/nav/NavMeshSettings.h"
#include "kiln/nav/NavPath.h"
#include "kiln/physics/Bounds.h"

namespace kiln {

/// What a build makes before Detour takes it: the mesh's data as Detour reads it (the same
/// bytes for the same input and settings, so it can be kept in a file and loaded instead of
/// built), the world box it covers and its polygon count.
struct NavMeshData {
    std::vector<unsigned char> tile;
    Bounds bounds;
    int polygons = 0;
};

class NavMesh {
public:
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    /// The mesh of `input`, or nullptr with `error` saying why (no walkable ground, a build
    /// step that failed).
    static std::unique_ptr<NavMesh> Build(const NavMeshInput& input, const NavMeshSettings& settings,
                                          std::string& error);
    /// The Recast half of `Build`: the data of the mesh of `input`, or nothing with `error`.
    static std::optional<NavMeshData> BuildData(const NavMeshInput& input, const NavMeshSettings& settings,
                                                std::string& error);
    /// The Detour half: the mesh of `data` built with `settings`, or nullptr with `error` when
    /// Detour can't read it.
    static std::unique_ptr<NavMesh> FromData(const NavMeshData& data, const NavMeshSettings& settings,
                                             std::string& error);

    /// A path of corners from `from` to `to`. A destination that can't be reached (off the
    /// mesh, inside an obstacle, on ground not connected to the start) gives a partial path to
    /// the reachable point nearest to it.
    NavPath FindPath(Vec3 from, Vec3 to) const;
    /// The point of the mesh nearest to `point` within `reach` units across (and the agent's
    /// height up and down), if any.
    std::optional<Vec3> NearestPoint(Vec3 point, float reach) const;

    /// The world box the mesh covers.
    Bounds GetBounds() const { return bounds; }
    int PolygonCount() const { return polygons; }
    const NavMeshSettings& Settings() const { return settings; }

private:
    struct Detour;
    NavMesh() = default;

    std::unique_ptr<Detour> detour;
    NavMeshSettings settings;
    Bounds bounds;
    int polygons = 0;
};

}  // namespace kiln
