#pragma once
/// `CapsuleCollider`: a capsule around `center` whose long axis is one of the object's axes,
/// `height` long from end to end (caps included) and `radius` thick. Characters stand in one
/// along y. The object's scale stretches the height along the axis and the radius by the
/// larger of the two other axes' scales; a height below twice the radius gives a sphere.

#include "kiln/content/EnumNames.h"
#include "kiln/core/Math.h"
#include "kiln/physics/Collider.h"

namespace kiln {

enum class CapsuleDirection { X, Y, Z };

class CapsuleCollider : public Collider {
    KILN_OBJECT(CapsuleCollider, Collider)
public:
    float Radius() const { return radius; }
    float Height() const { return height; }
    CapsuleDirection Direction() const { return direction; }
    /// Refuse (error line, nothing changes) a radius that is not above 0 or a negative
    /// height, and values that are not finite.
    bool SetRadius(float r);
    bool SetHeight(float h);
    void SetDirection(CapsuleDirection d);

    CollisionShape ScaledShape(Vec3 scale) const override;
    std::string FieldProblem() const override;
    void Reflect(FieldVisitor& v) override;

private:
    float radius = 0.5f;  ///< units before scale
    float height = 2.0f;  ///< end to end, caps included (units before scale)
    CapsuleDirection direction = CapsuleDirection::Y;
};

}  // namespace kiln

KILN_ENUM(kiln::CapsuleDirection, "X", "Y", "Z")
