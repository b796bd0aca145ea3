#include "game/look/FigurePose.h"

#include <algorithm>
#include <cmath>

namespace look {
namespace {
constexpr float TwoPi = 6.28318530718f;
constexpr float LegSwing = 40;  ///< degrees at full run
constexpr float ArmSwing = 45;
constexpr float Bounce = 0.06f;  ///< world units at full run
constexpr float Lean = 10;  ///< degrees at full run
constexpr float IdleArmSpread = 6;
constexpr float BreathRate = 0.35f;  ///< breaths per second
constexpr float BreathDepth = 0.015f;
}  // namespace

FigurePose PoseAt(float cycle, float stride, float time) {
    stride = std::clamp(stride, 0.0f, 1.0f);
    const float swing = std::sin(cycle * TwoPi);
    FigurePose p;
    p.leftLeg = LegSwing * stride * swing;
    p.rightLeg = -p.leftLeg;
    p.leftArm = -ArmSwing * stride * swing;
    p.rightArm = -p.leftArm;
    // Two bounces a cycle: the body is highest as the legs pass each other.
    p.bodyLift = Bounce * stride * std::abs(std::cos(cycle * TwoPi));
    p.lean = Lean * stride;
    // Standing, the arms hang a little apart and the chest rises and falls; running hides it.
    const float still = 1 - stride;
    p.armSpread = IdleArmSpread * still;
    p.breath = BreathDepth * still * (0.5f + 0.5f * std::sin(time * BreathRate * TwoPi));
    return p;
}

}  // namespace look
