#pragma once

namespace Kelvo::Base {

/// Which pose of a transform to take: its world pose, or its own one relative to its parent.
enum class Space { World = 0, Self = 1 };

}  // namespace Kelvo::Base
