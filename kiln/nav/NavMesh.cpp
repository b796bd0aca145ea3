/*
 * Turns boxes of solid ground and obstacles into a navigation mesh with Recast, and answers
 * nearest-point and path questions on it with Detour. `BuildData` does the slow part and yields
 * plain bytes with bounds and a polygon count; `FromData` checks such bytes and sets up a mesh and
 * its query from them, so the two can run apart, while `Build` runs both. The settings passed to
 * `FromData` stay with the mesh, because the queries size their search boxes and tolerance from
 * them. Building steps return early with a text in `error`.
 */
#include "kiln/nav/NavMesh.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace kiln {
namespace {

// Upper limits of the stack buffers in `FindPath`. A route through more polygons than this is cut
// short, so its last polygon is not the destination's and the path counts as partial.
constexpr int MaxPathPolys = 512;
constexpr int MaxCorners = 128;
constexpr unsigned short WalkableFlag = 1;  ///< Detour's default filter skips polygons flagged 0
// Six is also the most corners Detour accepts for one polygon.
constexpr int VertsPerPoly = 6;

// The free function is part of the type, so the pointer carries no extra state. Recast and Detour
// objects must go back through their own free functions, not `delete`.
template <class T, void (*Free)(T*)>
struct RecastDeleter {
    void operator()(T* p) const { Free(p); }
};
template <class T, void (*Free)(T*)>
using RecastPtr = std::unique_ptr<T, RecastDeleter<T, Free>>;

/// Triangles of a box's six faces, each wound so its normal points out of the box (Recast
/// finds walkable faces by their normals).
void AddBoxTriangles(const NavBox& box, std::vector<float>& verts, std::vector<int>& tris) {
    // Faces by corner index (bit 0: +x, bit 1: +y, bit 2: +z).
    static constexpr int Faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 2, 6, 4},
                                        {1, 5, 7, 3}, {0, 4, 5, 1}, {2, 3, 7, 6}};
    // The mean of the eight corners lies inside the box however it is turned, which makes it the
    // reference for "outward" below.
    Vec3 centre(0);
    for (Vec3 c : box) centre += c / 8.0f;
    // Indices count from the vertices already in the list, so boxes can be added one after
    // another.
    const int base = static_cast<int>(verts.size() / 3);
    for (Vec3 c : box) verts.insert(verts.end(), {c.x, c.y, c.z});
    for (const auto& f : Faces) {
        Vec3 a = box[f[0]], b = box[f[1]], c = box[f[2]];
        Vec3 faceCentre = (a + c) * 0.5f;
        // The winding is worked out per face instead of being fixed in the table, so a mirrored
        // box still gets outward normals. With the wrong winding a top face would point down and
        // not count as ground.
        bool outward = glm::dot(glm::cross(b - a, c - a), faceCentre - centre) > 0;
        int i0 = base + f[0], i1 = base + f[1], i2 = base + f[2], i3 = base + f[3];
        if (outward)
            tris.insert(tris.end(), {i0, i1, i2, i0, i2, i3});
        else
            tris.insert(tris.end(), {i0, i2, i1, i0, i3, i2});
    }
}

/// The box's outline seen from above, as a convex polygon (x, y, z triples).
std::vector<float> Footprint(const NavBox& box) {
    // Builds the convex hull of the corners' (x, z) by sorting them and walking once forward and
    // once back. A `Vec2` here holds z in its y.
    std::vector<Vec2> p;
    for (Vec3 c : box) p.push_back({c.x, c.z});
    std::sort(p.begin(), p.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    auto cross = [](Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
    std::vector<Vec2> hull(2 * p.size());
    std::size_t k = 0;
    // The `<= 0` also drops repeated and collinear points. An upright box gives each of its four
    // outline corners twice, and the duplicates vanish here.
    for (std::size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], p[i]) <= 0) --k;
        hull[k++] = p[i];
    }
    // `t` keeps the way back from removing points of the first chain.
    for (std::size_t i = p.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], p[i]) <= 0) --k;
        hull[k++] = p[i];
    }
    // The walk ends on the point it began with, so the last entry is a repeat: an upright box ends
    // with k = 5 and keeps 4 corners. A box seen as a line or a point keeps fewer than 3.
    hull.resize(k > 0 ? k - 1 : 0);
    std::vector<float> out;
    for (Vec2 v : hull) out.insert(out.end(), {v.x, 0, v.y});
    return out;
}

/// Whether `tile` holds what its Detour header says it holds, section by section, as Detour
/// lays them out: Detour reads the sections where the header puts them without checking.
bool TileSizeMatchesHeader(const std::vector<unsigned char>& tile) {
    // Must come first: the copy below reads a whole header.
    if (tile.size() < sizeof(dtMeshHeader)) return false;
    dtMeshHeader h;
    std::memcpy(&h, tile.data(), sizeof h);
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) return false;
    // Negative counts would turn into huge sizes in the sum below, so they are refused before any
    // conversion.
    for (int count : {h.vertCount, h.polyCount, h.maxLinkCount, h.detailMeshCount, h.detailVertCount,
                      h.detailTriCount, h.bvNodeCount, h.offMeshConCount})
        if (count < 0 || count > (1 << 24)) return false;
    // Each section is padded to a multiple of 4 bytes: 5 becomes 8, and 8 stays 8.
    const auto section = [](std::size_t bytes) { return (bytes + 3) & ~std::size_t{3}; };
    const std::size_t expected =
        section(sizeof(dtMeshHeader)) + section(sizeof(float) * 3 * std::size_t(h.vertCount)) +
        section(sizeof(dtPoly) * std::size_t(h.polyCount)) +
        section(sizeof(dtLink) * std::size_t(h.maxLinkCount)) +
        section(sizeof(dtPolyDetail) * std::size_t(h.detailMeshCount)) +
        section(sizeof(float) * 3 * std::size_t(h.detailVertCount)) +
        section(4 * std::size_t(h.detailTriCount)) + section(sizeof(dtBVNode) * std::size_t(h.bvNodeCount)) +
        section(sizeof(dtOffMeshConnection) * std::size_t(h.offMeshConCount));
    // Exact equality: surplus bytes are refused as well as missing ones.
    return expected == tile.size();
}

}  // namespace

// Member order matters: the query points into the mesh, and members are destroyed last to first,
// so the query goes before the mesh.
struct NavMesh::Detour {
    RecastPtr<dtNavMesh, dtFreeNavMesh> mesh;
    RecastPtr<dtNavMeshQuery, dtFreeNavMeshQuery> query;
    dtQueryFilter filter;
};

// Defined here because `Detour` is a complete type only in this file.
NavMesh::~NavMesh() = default;

std::unique_ptr<NavMesh> NavMesh::Build(const NavMeshInput& input, const NavMeshSettings& settings,
                                        std::string& error) {
    std::optional<NavMeshData> data = BuildData(input, settings, error);
    return data ? FromData(*data, settings, error) : nullptr;
}

std::optional<NavMeshData> NavMesh::BuildData(const NavMeshInput& input, const NavMeshSettings& s,
                                              std::string& error) {
    std::vector<float> verts;
    std::vector<int> tris;
    for (const NavBox& box : input.solids) AddBoxTriangles(box, verts, tris);
    if (tris.empty()) {
        error = "there is no ground to walk on";
        return std::nullopt;
    }
    const int nverts = static_cast<int>(verts.size() / 3), ntris = static_cast<int>(tris.size() / 3);

    rcContext ctx(false);
    // Recast counts agent sizes in cells, and the rounding leans to caution: height and radius go
    // up, climb goes down. With cells of 0.2, a radius of 0.5 becomes 3 cells and a climb of 0.5
    // becomes 2.
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    // Edge length and region areas are in cells too. With `cellSize` 0.25, edges are at most 48
    // cells, an isolated region under 64 cells (4 square units) is dropped, and one under 400
    // cells (25 square units) is merged into a neighbour where possible.
    cfg.maxEdgeLen = static_cast<int>(12 / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = VertsPerPoly;
    cfg.detailSampleDist = 6 * cfg.cs;
    cfg.detailSampleMaxError = cfg.ch;
    // Only the solids set the grid's extent; obstacles beyond them do not enlarge it.
    rcCalcBounds(verts.data(), nverts, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    RecastPtr<rcHeightfield, rcFreeHeightField> solid(rcAllocHeightfield());
    if (!rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        error = "the height field could not be made";
        return std::nullopt;
    }
    // Triangles start as not walkable; the call below marks just those facing up within the slope
    // limit, so sides and undersides stay unwalkable.
    std::vector<unsigned char> areas(static_cast<std::size_t>(ntris), RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nverts, tris.data(), ntris,
                            areas.data());
    if (!rcRasterizeTriangles(&ctx, verts.data(), nverts, tris.data(), areas.data(), ntris, *solid,
                              cfg.walkableClimb)) {
        error = "the ground could not be rasterised";
        return std::nullopt;
    }
    // The order counts: the first filter makes low steps walkable, then the next two remove spans
    // at a drop and spans without headroom, including any the first one added.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
        error = "the compact height field could not be made";
        return std::nullopt;
    }
    // Recast samples surfaces, not solids: the ground under an obstacle is taken out here, and
    // the erosion below then keeps the agent radius clear around it.
    for (const NavBox& box : input.obstacles) {
        std::vector<float> outline = Footprint(box);
        // The marked height range starts one climb below the obstacle's base, so ground it stands
        // slightly above is blocked too. A base at 1 with a climb of 0.4 blocks from 0.6 up to the
        // obstacle's top.
        float lo = std::numeric_limits<float>::max(), hi = std::numeric_limits<float>::lowest();
        for (Vec3 c : box) lo = std::min(lo, c.y), hi = std::max(hi, c.y);
        // Nine floats are three corners; a thinner outline encloses no area.
        if (outline.size() >= 9)
            rcMarkConvexPolyArea(&ctx, outline.data(), static_cast<int>(outline.size() / 3),
                                 lo - s.agentMaxClimb, hi, RC_NULL_AREA, *chf);
    }
    // Each call reads what the one before left in `chf`; the regions are grown from the distance
    // field.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        error = "the walkable regions could not be found";
        return std::nullopt;
    }
    RecastPtr<rcContourSet, rcFreeContourSet> contours(rcAllocContourSet());
    RecastPtr<rcPolyMesh, rcFreePolyMesh> poly(rcAllocPolyMesh());
    RecastPtr<rcPolyMeshDetail, rcFreePolyMeshDetail> detail(rcAllocPolyMeshDetail());
    if (!rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours) ||
        !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *poly) ||
        !rcBuildPolyMeshDetail(&ctx, *poly, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail)) {
        error = "the polygons could not be made";
        return std::nullopt;
    }
    // Recast reports success for an empty mesh, so this needs its own test.
    if (poly->npolys == 0) {
        error = "no ground is walkable (too small, too steep or covered by obstacles)";
        return std::nullopt;
    }
    // A polygon left at flag 0 would be invisible to every query.
    for (int i = 0; i < poly->npolys; ++i)
        poly->flags[i] = poly->areas[i] == RC_WALKABLE_AREA ? WalkableFlag : 0;

    // The arrays are only borrowed for the call. Agent sizes are in world units here, not in cells
    // as in `cfg`.
    dtNavMeshCreateParams params{};
    params.verts = poly->verts;
    params.vertCount = poly->nverts;
    params.polys = poly->polys;
    params.polyAreas = poly->areas;
    params.polyFlags = poly->flags;
    params.polyCount = poly->npolys;
    params.nvp = poly->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    rcVcopy(params.bmin, poly->bmin);
    rcVcopy(params.bmax, poly->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* raw = nullptr;
    int rawSize = 0;
    if (!dtCreateNavMeshData(&params, &raw, &rawSize)) {
        error = "the navigation data could not be made";
        return std::nullopt;
    }
    NavMeshData data;
    // The bytes are copied so that the result owns plain memory, and Detour's buffer goes back to
    // Detour's allocator.
    data.tile.assign(raw, raw + rawSize);
    dtFree(raw);
    data.bounds = Bounds::FromMinMax(Vec3(cfg.bmin[0], cfg.bmin[1], cfg.bmin[2]),
                                     Vec3(cfg.bmax[0], cfg.bmax[1], cfg.bmax[2]));
    data.polygons = poly->npolys;
    return data;
}

std::unique_ptr<NavMesh> NavMesh::FromData(const NavMeshData& data, const NavMeshSettings& s,
                                           std::string& error) {
    if (!TileSizeMatchesHeader(data.tile)) {
        error = "the navigation data is damaged (its size does not match its header)";
        return nullptr;
    }
    // Detour keeps (and writes its links into) a buffer of its own allocator.
    const int size = static_cast<int>(data.tile.size());
    auto* tile = static_cast<unsigned char*>(dtAlloc(data.tile.size(), DT_ALLOC_PERM));
    if (!tile) {
        error = "no memory for the navigation data";
        return nullptr;
    }
    std::copy(data.tile.begin(), data.tile.end(), tile);
    auto detour = std::make_unique<Detour>();
    detour->mesh.reset(dtAllocNavMesh());
    // With `DT_TILE_FREE_DATA` the mesh owns the buffer once `init` succeeds and frees it with
    // itself. After a failure it is still ours, hence the `dtFree`.
    if (dtStatusFailed(detour->mesh->init(tile, size, DT_TILE_FREE_DATA))) {
        dtFree(tile);
        error = "the navigation mesh could not be set up";
        return nullptr;
    }
    detour->query.reset(dtAllocNavMeshQuery());
    // The search holds at most 2048 nodes; one that runs out returns its best route so far, which
    // `FindPath` reports as partial.
    if (dtStatusFailed(detour->query->init(detour->mesh.get(), 2048))) {
        error = "the path query could not be set up";
        return nullptr;
    }
    std::unique_ptr<NavMesh> mesh(new NavMesh());
    mesh->detour = std::move(detour);
    mesh->settings = s;
    mesh->bounds = data.bounds;
    mesh->polygons = data.polygons;
    return mesh;
}

std::optional<Vec3> NavMesh::NearestPoint(Vec3 point, float reach) const {
    // Half sizes of the search box: `reach` applies sideways only, while up and down the limit is
    // the agent's height.
    const float extents[3] = {reach, settings.agentHeight, reach};
    dtPolyRef ref = 0;
    float nearest[3];
    // Finding no polygon is a success to Detour with a zero `ref`, so both are tested.
    if (dtStatusFailed(detour->query->findNearestPoly(&point.x, extents, &detour->filter, &ref, nearest)) ||
        !ref)
        return std::nullopt;
    return Vec3(nearest[0], nearest[1], nearest[2]);
}

NavPath NavMesh::FindPath(Vec3 from, Vec3 to) const {
    NavPath path;
    dtNavMeshQuery& q = *detour->query;
    const dtQueryFilter& filter = detour->filter;
    // The start gets only this small box: an agent farther from the mesh gets a path without
    // corners.
    const float near[3] = {settings.agentRadius * 2, settings.agentHeight, settings.agentRadius * 2};
    dtPolyRef startRef = 0, endRef = 0;
    float start[3], end[3];
    if (dtStatusFailed(q.findNearestPoly(&from.x, near, &filter, &startRef, start)) || !startRef) return path;
    // The destination may lie far off the mesh (inside an obstacle, beyond the ground): look
    // wider, as far as the whole mesh, for the point to head for.
    const Vec3 size = bounds.Size();
    // Half the mesh would do from its centre; the offset of `to` is added to still cover it from
    // outside. For a mesh 20 wide centred on 0 and `to.x` = 50, the box spans -20 to 120.
    const float far[3] = {size.x + std::abs(to.x - bounds.center.x),
                          size.y + std::abs(to.y - bounds.center.y),
                          size.z + std::abs(to.z - bounds.center.z)};
    if (dtStatusFailed(q.findNearestPoly(&to.x, near, &filter, &endRef, end)) || !endRef)
        q.findNearestPoly(&to.x, far, &filter, &endRef, end);
    if (!endRef) return path;

    dtPolyRef polys[MaxPathPolys];
    int npolys = 0;
    // When the destination can't be reached, Detour still returns the way to the polygon nearest
    // to it.
    q.findPath(startRef, endRef, start, end, &filter, polys, &npolys, MaxPathPolys);
    if (npolys == 0) return path;
    float target[3] = {end[0], end[1], end[2]};
    const bool reachedEndPoly = polys[npolys - 1] == endRef;
    // The walk then heads for the point of the last polygon that is closest to the wanted end.
    if (!reachedEndPoly) q.closestPointOnPoly(polys[npolys - 1], end, target, nullptr);

    float straight[MaxCorners * 3];
    int ncorners = 0;
    q.findStraightPath(start, target, polys, npolys, straight, nullptr, nullptr, &ncorners, MaxCorners);
    // The first straight-path point is the start itself.
    for (int i = 1; i < ncorners; ++i)
        path.corners.emplace_back(straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]);
    // When start and target coincide, skipping the start can leave nothing. The target keeps the
    // list filled, which `back()` below relies on.
    if (path.corners.empty()) path.corners.emplace_back(target[0], target[1], target[2]);

    // Reached means the walk ends where it was asked to, up to the sampling grid.
    const float tolerance = std::max(2 * settings.cellSize, 0.05f);
    const Vec3 last = path.corners.back();
    // Height is left out, since `to` may be given above or below the mesh surface. With `cellSize`
    // 0.25 the end may be 0.5 away and still count as reached.
    const float dx = last.x - to.x, dz = last.z - to.z;
    const bool there = reachedEndPoly && dx * dx + dz * dz <= tolerance * tolerance;
    path.result = there ? NavPath::Result::Complete : NavPath::Result::Partial;
    // Puts back the exact x and z asked for, and keeps the mesh's height.
    if (there) path.corners.back() = Vec3(to.x, last.y, to.z);
    return path;
}

}  // namespace kiln
