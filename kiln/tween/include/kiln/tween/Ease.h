#pragma once
/// `Ease`: how a tween's progress (0..1 of its duration) maps to how far it has moved from its
/// start value to its end value.

namespace kiln {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad };

/// The eased fraction for a linear fraction `t` in 0..1 (clamped).
float Evaluate(Ease ease, float t);

}  // namespace kiln
