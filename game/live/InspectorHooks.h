#pragma once
/// What the game tells the inspector beyond the engine's own view: where the current level came
/// from (so an edit can be saved into its file) and how many bricks are in which state.

#include "kiln/inspector/InspectorModel.h"

#include <utility>
#include <vector>

namespace kiln {
class ContentStore;
class SceneObject;
class World;
}  // namespace kiln

namespace game {

/// The current level's object tree and the level template it was built from.
std::vector<std::pair<const kiln::SceneObject*, const kiln::SceneObject*>> LevelSources(kiln::World& world);

/// Live bricks (template bricks aside): carried by the player, settled on the other stacks,
/// arriving at a stack, and the rest (flying out of a machine, dropped, being built into a
/// construct).
std::vector<kiln::InspectorModel::Count> BrickCounts(kiln::World& world);

/// Wires both into `model`.
void ConnectInspector(kiln::InspectorModel& model);

}  // namespace game
