#include "kiln/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>

namespace kiln {
namespace {

constexpr float Pi = 3.14159265358979f;
/// How deep a brick's edges are cut, local units.
constexpr float BrickBevel = 0.05f;

class Builder {
public:
    explicit Builder(MeshData& into) : m(into) {}

    std::uint32_t Vertex(Vec3 p, Vec3 n) {
        m.positions.push_back(p);
        m.normals.push_back(glm::normalize(n));
        return static_cast<std::uint32_t>(m.positions.size() - 1);
    }
    /// A triangle whose outer side is `outward`, wound as `MeshData::indices` says.
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, Vec3 outward) {
        Vec3 pa = m.positions[a], pb = m.positions[b], pc = m.positions[c];
        if (glm::dot(glm::cross(pb - pa, pc - pa), outward) > 0) std::swap(b, c);
        m.indices.insert(m.indices.end(), {a, b, c});
    }
    /// Four corners in order around the quad, one flat normal.
    void Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
        std::uint32_t ia = Vertex(a, n), ib = Vertex(b, n), ic = Vertex(c, n), id = Vertex(d, n);
        Triangle(ia, ib, ic, n);
        Triangle(ia, ic, id, n);
    }
    /// An axis-aligned box from `lo` to `hi`; `withBottom` false leaves the bottom face out.
    void Box(Vec3 lo, Vec3 hi, bool withBottom = true) {
        Vec3 c[8];
        for (int i = 0; i < 8; ++i)
            c[i] = {(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
        Quad(c[0], c[1], c[3], c[2], {0, 0, -1});  // front (−z)
        Quad(c[4], c[5], c[7], c[6], {0, 0, 1});
        Quad(c[0], c[4], c[6], c[2], {-1, 0, 0});
        Quad(c[1], c[5], c[7], c[3], {1, 0, 0});
        Quad(c[2], c[3], c[7], c[6], {0, 1, 0});
        if (withBottom) Quad(c[0], c[1], c[5], c[4], {0, -1, 0});
    }
    /// A box from `lo` to `hi` whose twelve edges are cut at 45 degrees, `bevel` deep: flat
    /// faces inset by `bevel`, a slanted strip along each edge and a small triangle at each
    /// corner. The strips catch the light differently from the faces beside them, so two
    /// boxes of one colour stacked on each other show a seam where they meet.
    void BevelledBox(Vec3 lo, Vec3 hi, float bevel) {
        // The corner of signs `c` (each ±1) as it lies on the face across `axis`.
        auto corner = [&](glm::ivec3 c, int axis) {
            Vec3 p;
            for (int i = 0; i < 3; ++i) {
                float side = c[i] > 0 ? hi[i] : lo[i];
                p[i] = i == axis ? side : side - float(c[i]) * bevel;
            }
            return p;
        };
        auto unit = [](int axis, int sign) {
            Vec3 n{0, 0, 0};
            n[axis] = float(sign);
            return n;
        };
        for (int a = 0; a < 3; ++a) {
            int u = (a + 1) % 3, v = (a + 2) % 3;
            for (int s : {-1, 1}) {
                auto at = [&](int su, int sv) {
                    glm::ivec3 c;
                    c[a] = s, c[u] = su, c[v] = sv;
                    return corner(c, a);
                };
                Quad(at(-1, -1), at(1, -1), at(1, 1), at(-1, 1), unit(a, s));
            }
        }
        // Edge strips: the edge between the faces across a1 and a2 runs along w.
        for (int w = 0; w < 3; ++w) {
            int a1 = (w + 1) % 3, a2 = (w + 2) % 3;
            for (int s1 : {-1, 1})
                for (int s2 : {-1, 1}) {
                    auto at = [&](int sw, int face) {
                        glm::ivec3 c;
                        c[a1] = s1, c[a2] = s2, c[w] = sw;
                        return corner(c, face);
                    };
                    Quad(at(-1, a1), at(1, a1), at(1, a2), at(-1, a2), unit(a1, s1) + unit(a2, s2));
                }
        }
        for (int i = 0; i < 8; ++i) {
            glm::ivec3 c{(i & 1) ? 1 : -1, (i & 2) ? 1 : -1, (i & 4) ? 1 : -1};
            Vec3 n{float(c.x), float(c.y), float(c.z)};
            Triangle(Vertex(corner(c, 0), n), Vertex(corner(c, 1), n), Vertex(corner(c, 2), n), n);
        }
    }
    /// An upright cylinder (or elliptic one), with the caps asked for. The side shares its
    /// vertices between neighbouring segments (smooth), each cap is one fan.
    void Cylinder(Vec3 centre, float rx, float rz, float y0, float y1, int segments, bool topCap,
                  bool bottomCap) {
        auto rim = [&](int i) {
            float a = 2 * Pi * float(i % segments) / float(segments);
            return Vec3{std::cos(a), 0, std::sin(a)};
        };
        std::uint32_t first = static_cast<std::uint32_t>(m.positions.size());
        for (int i = 0; i < segments; ++i) {
            Vec3 d = rim(i), n{d.x / rx, 0, d.z / rz};
            Vertex(centre + Vec3(d.x * rx, y0, d.z * rz), n);
            Vertex(centre + Vec3(d.x * rx, y1, d.z * rz), n);
        }
        for (int i = 0; i < segments; ++i) {
            auto j = static_cast<std::uint32_t>((i + 1) % segments);
            std::uint32_t a = first + 2 * static_cast<std::uint32_t>(i), b = first + 2 * j;
            Vec3 out = rim(i) + rim(i + 1);
            Triangle(a, b, b + 1, out);
            Triangle(a, b + 1, a + 1, out);
        }
        for (int cap = 0; cap < 2; ++cap) {
            if ((cap == 0 && !topCap) || (cap == 1 && !bottomCap)) continue;
            float y = cap == 0 ? y1 : y0;
            Vec3 n{0, cap == 0 ? 1.0f : -1.0f, 0};
            std::uint32_t middle = Vertex(centre + Vec3(0, y, 0), n);
            for (int i = 0; i < segments; ++i) {
                Vec3 d = rim(i);
                Vertex(centre + Vec3(d.x * rx, y, d.z * rz), n);
            }
            for (int i = 0; i < segments; ++i)
                Triangle(middle, middle + 1 + static_cast<std::uint32_t>(i),
                         middle + 1 + static_cast<std::uint32_t>((i + 1) % segments), n);
        }
    }
    /// Latitude bands of an ellipsoid from polar angle t0 to t1 (0 = top), its middle at `centre`.
    void SphereBand(Vec3 centre, Vec3 radii, float t0, float t1, int rings, int segments) {
        auto point = [&](float t, float a) {
            Vec3 u{std::sin(t) * std::cos(a), std::cos(t), std::sin(t) * std::sin(a)};
            return std::pair<Vec3, Vec3>{centre + u * radii, u / radii};
        };
        for (int r = 0; r < rings; ++r) {
            float ta = t0 + (t1 - t0) * float(r) / float(rings),
                  tb = t0 + (t1 - t0) * float(r + 1) / float(rings);
            for (int s = 0; s < segments; ++s) {
                float a0 = 2 * Pi * float(s) / float(segments), a1 = 2 * Pi * float(s + 1) / float(segments);
                auto [p00, n00] = point(ta, a0);
                auto [p01, n01] = point(ta, a1);
                auto [p10, n10] = point(tb, a0);
                auto [p11, n11] = point(tb, a1);
                Vec3 out = glm::normalize(n00 + n01 + n10 + n11);
                std::uint32_t i00 = Vertex(p00, n00), i01 = Vertex(p01, n01), i10 = Vertex(p10, n10),
                              i11 = Vertex(p11, n11);
                if (glm::length(p01 - p00) > 1e-6f) Triangle(i00, i01, i11, out);
                if (glm::length(p11 - p10) > 1e-6f) Triangle(i00, i11, i10, out);
            }
        }
    }

private:
    MeshData& m;
};

}  // namespace

std::pair<int, int> BrickStuds(Vec3 size) {
    auto count = [](float extent) { return std::max(1, static_cast<int>(std::lround(extent / 0.5f))); };
    return {count(size.x), count(size.z)};
}

MeshData BuildMesh(const MeshKey& key) {
    MeshData m;
    Builder b(m);
    switch (key.kind) {
        case MeshKind::Box: b.Box({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}); break;
        case MeshKind::Ground: b.Box({-0.5f, -1, -0.5f}, {0.5f, 0, 0.5f}); break;
        case MeshKind::Plane:
            // Both sides, so the plane shows from below too.
            b.Quad({-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, {0, 1, 0});
            b.Quad({-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, {0, -1, 0});
            break;
        case MeshKind::Cylinder: b.Cylinder({0, 0, 0}, 0.5f, 0.5f, -0.5f, 0.5f, 24, true, true); break;
        case MeshKind::Sphere: b.SphereBand({0, 0, 0}, Vec3(0.5f), 0, Pi, 12, 24); break;
        case MeshKind::Capsule: {
            Vec3 s = glm::max(key.size, Vec3(1e-4f));
            float rx = s.x * 0.5f, rz = s.z * 0.5f;
            float r = std::min(rx, rz);
            float half = std::max(s.y * 0.5f - r, 0.0f);  // straight part, half of it
            b.SphereBand({0, half, 0}, {rx, r, rz}, 0, Pi / 2, 6, 20);
            b.SphereBand({0, -half, 0}, {rx, r, rz}, Pi / 2, Pi, 6, 20);
            // An open tube between the round ends.
            if (half > 0) b.Cylinder({0, 0, 0}, rx, rz, -half, half, 20, false, false);
            break;
        }
        case MeshKind::Brick: {
            Vec3 s = glm::max(key.size, Vec3(1e-4f));
            Vec3 lo = -s * 0.5f, hi = s * 0.5f;
            // Deep enough to read as a seam a few pixels wide on a phone, never more than a
            // fifth of the brick's thinnest side.
            b.BevelledBox(lo, hi, std::min(BrickBevel, 0.2f * std::min({s.x, s.y, s.z})));
            auto [nx, nz] = BrickStuds(s);
            float px = s.x / float(nx), pz = s.z / float(nz);
            float radius = 0.3f * std::min(px, pz);
            float height = std::min(0.5f * radius, 0.4f * s.y);
            for (int i = 0; i < nx; ++i)
                for (int k = 0; k < nz; ++k) {
                    Vec3 c{lo.x + px * (float(i) + 0.5f), 0, lo.z + pz * (float(k) + 0.5f)};
                    // The stud stands on the top face, which hides its bottom.
                    b.Cylinder(c, radius, radius, hi.y, hi.y + height, 10, true, false);
                }
            break;
        }
    }
    return m;
}

}  // namespace kiln
