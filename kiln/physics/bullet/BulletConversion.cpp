/*
 * Makes a new Bullet shape, owned by the caller, from a collision shape: box, sphere or capsule.
 */
#include "kiln/physics/bullet/BulletConversion.h"

namespace kiln::detail {

std::unique_ptr<btConvexShape> MakeShape(const CollisionShape& s) {
    if (s.kind == ShapeKind::Box) {
        auto box = std::make_unique<btBoxShape>(ToBt(s.halfExtents));
        box->setMargin(0);
        return box;
    }
    // Length leaves out the round ends: radius 0.5 and length 2 make a capsule 3 long.
    if (s.length <= 1e-6f) return std::make_unique<btSphereShape>(s.radius);
    switch (s.axis) {
        case 0: return std::make_unique<btCapsuleShapeX>(s.radius, s.length);
        case 2: return std::make_unique<btCapsuleShapeZ>(s.radius, s.length);
        default: return std::make_unique<btCapsuleShape>(s.radius, s.length);
    }
}

}  // namespace kiln::detail
