#pragma once
/// Between our types and Bullet's: vectors, rotations and poses, the entry behind a Bullet
/// object, the shape of a collision shape and the flags of a proxy's motion.

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <memory>

#include "kiln/physics/PhysicsBackend.h"

namespace kiln::detail {

inline btVector3 ToBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion ToBt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline Vec3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quat FromBt(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}
inline btTransform Pose(Vec3 p, Quat q) {
    return btTransform(ToBt(q), ToBt(p));
}

inline PhysicsEntry* EntryOf(const btCollisionObject* o) {
    return o ? static_cast<PhysicsEntry*>(o->getUserPointer()) : nullptr;
}

/// Bullet's shape for `s`. Boxes get a zero margin: with Bullet's default margin their corners
/// are rounded and rotated box casts come out a few millimetres short.
std::unique_ptr<btConvexShape> MakeShape(const CollisionShape& s);

inline int FlagsFor(ProxyMotion motion, bool trigger) {
    int flags = motion == ProxyMotion::Static ? btCollisionObject::CF_STATIC_OBJECT
                                              : btCollisionObject::CF_KINEMATIC_OBJECT;
    if (trigger || motion == ProxyMotion::FollowsBody) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    return flags;
}

}  // namespace kiln::detail
