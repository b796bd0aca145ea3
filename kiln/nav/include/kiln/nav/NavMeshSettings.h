#pragma once

namespace kiln {

class FieldVisitor;

/// How a navigation mesh is built: the agent it is built for and the grid it is sampled on.
struct NavMeshSettings {
    float agentRadius = 0.5f;  ///< units: walkable ground keeps this far from edges and obstacles
    float agentHeight = 2.0f;  ///< units: the headroom an agent needs
    float agentMaxClimb = 0.4f;  ///< units: the largest step an agent walks up
    float agentMaxSlope = 45;  ///< degrees: steeper surfaces are not walkable
    float cellSize = 0.15f;  ///< units: the sampling grid across the ground
    float cellHeight = 0.1f;  ///< units: the sampling grid upwards

    void Reflect(FieldVisitor& v);
};

}  // namespace kiln
