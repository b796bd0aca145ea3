#pragma once
/// `BoxCollider`: a box of `size` around `center`, both in the object's own space, so the
/// object's scale stretches it.

#include "kiln/physics/Collider.h"

namespace kiln {

class BoxCollider : public Collider {
    KILN_OBJECT(BoxCollider, Collider)
public:
    /// Edge lengths before the object's scale (units); every axis must be above 0.
    Vec3 Size() const { return size; }
    /// Refuses (error line, nothing changes) a size that is not positive and finite.
    bool SetSize(Vec3 newSize);

    CollisionShape ScaledShape(Vec3 scale) const override;
    std::string FieldProblem() const override;
    void Reflect(FieldVisitor& v) override;

private:
    Vec3 size{1, 1, 1};
};

}  // namespace kiln
