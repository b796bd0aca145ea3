#pragma once
/// `DebugHelper`: wire boxes drawn with the runtime's debug lines (`kiln::DebugLines`), seen only
/// in development views: a box by centre, half extents and rotation, a `Box`, and the volume a
/// box cast sweeps. Nothing in the game calls it; it serves developers looking at box queries.
/// It keeps no state and draws into the current World's debug lines.

#include "kelvo/base/math/Box.h"
#include "kiln/core/Math.h"

namespace Kelvo::Base {

class DebugHelper {
public:
    /// A box in world space by its origin (centre) and its four front corners relative to it;
    /// the back corners follow by symmetry. The front face is the one at −z of the box.
    class DebugBox {
    public:
        DebugBox(kiln::Vec3 origin, kiln::Vec3 halfExtents);
        DebugBox(kiln::Vec3 origin, kiln::Vec3 halfExtents, kiln::Quat orientation);

        /// Turns the four front corners about the origin; the back ones follow.
        void Rotate(kiln::Quat orientation);

        kiln::Vec3 LocalFrontTopLeft() const { return localFrontTopLeft; }
        kiln::Vec3 LocalFrontTopRight() const { return localFrontTopRight; }
        kiln::Vec3 LocalFrontBottomLeft() const { return localFrontBottomLeft; }
        kiln::Vec3 LocalFrontBottomRight() const { return localFrontBottomRight; }
        kiln::Vec3 Origin() const { return origin; }

        kiln::Vec3 LocalBackTopLeft() const { return -localFrontBottomRight; }
        kiln::Vec3 LocalBackTopRight() const { return -localFrontBottomLeft; }
        kiln::Vec3 LocalBackBottomLeft() const { return -localFrontTopRight; }
        kiln::Vec3 LocalBackBottomRight() const { return -localFrontTopLeft; }

        kiln::Vec3 FrontTopLeft() const { return origin + localFrontTopLeft; }
        kiln::Vec3 FrontTopRight() const { return origin + localFrontTopRight; }
        kiln::Vec3 FrontBottomLeft() const { return origin + localFrontBottomLeft; }
        kiln::Vec3 FrontBottomRight() const { return origin + localFrontBottomRight; }
        kiln::Vec3 BackTopLeft() const { return origin + LocalBackTopLeft(); }
        kiln::Vec3 BackTopRight() const { return origin + LocalBackTopRight(); }
        kiln::Vec3 BackBottomLeft() const { return origin + LocalBackBottomLeft(); }
        kiln::Vec3 BackBottomRight() const { return origin + LocalBackBottomRight(); }

    private:
        kiln::Vec3 localFrontTopLeft;
        kiln::Vec3 localFrontTopRight;
        kiln::Vec3 localFrontBottomLeft;
        kiln::Vec3 localFrontBottomRight;
        kiln::Vec3 origin;
    };

    /// `duration` in seconds (0: this frame only); `depthTest`: hidden behind nearer geometry.
    static void DrawBox(const Box& box, kiln::Color color, float duration = 0, bool depthTest = true);
    static void DrawBox(kiln::Vec3 origin, kiln::Vec3 halfExtents, kiln::Quat orientation, kiln::Color color,
                        float duration = 0, bool depthTest = true);
    /// The start box, the end box `distance` along `direction` (its length does not count; a
    /// direction of length 1e-5 or less leaves the end box on the start box), and the eight
    /// lines joining their corners. The joining lines are depth tested, the boxes are not;
    /// all last one frame.
    static void DrawBoxCastBox(kiln::Vec3 origin, kiln::Vec3 halfExtents, kiln::Quat orientation,
                               kiln::Vec3 direction, float distance, kiln::Color color);

private:
    /// The twelve edges: the front face, the back face, then front to back.
    static void DrawBox(const DebugBox& box, kiln::Color color, float duration, bool depthTest);
    static kiln::Vec3 CastCenterOnCollision(kiln::Vec3 origin, kiln::Vec3 direction, float hitInfoDistance);
    static kiln::Vec3 RotatePointAroundPivot(kiln::Vec3 point, kiln::Vec3 pivot, kiln::Quat rotation);
};

}  // namespace Kelvo::Base
