#pragma once
/// The pose of a figure's limbs at a moment of its run cycle, worked out from how far the cycle
/// has turned and how hard the figure runs. Angles are degrees about the figure's x axis
/// (positive swings a limb forward); heights are world units.

namespace look {

struct FigurePose {
    float leftLeg = 0, rightLeg = 0;  ///< swing of each leg from its hip
    float leftArm = 0, rightArm = 0;  ///< swing of each arm from its shoulder
    float armSpread = 0;  ///< both arms out to the sides, degrees about z
    float bodyLift = 0;  ///< the body's bounce above its rest height
    float lean = 0;  ///< the body's forward lean
    float breath = 0;  ///< how far the chest swells (a share of its height)
};

/// `cycle`: turns of the run cycle so far (one turn is two steps); `stride`: 0 standing, 1 at
/// full run; `time`: seconds, for the idle breathing. Arms swing against the legs on their
/// side, so a figure swings its left arm forward with its right leg.
FigurePose PoseAt(float cycle, float stride, float time);

}  // namespace look
