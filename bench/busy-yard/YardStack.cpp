/*
 * Lays bricks out in columns by a running index, settled bricks first and incoming ones after
 * them. `AddIncoming` gives an arriving brick its place and `Land` settles it; `PopSettled` needs
 * at least one settled brick.
 */
#include "bench/busy-yard/YardStack.h"

#include "kiln/core/SceneObject.h"
#include "kiln/core/Transform.h"

#include <algorithm>

namespace busyyard {

using kiln::Vec3;

void YardStack::Configure(int columnCount, std::size_t capacityOrUnlimited) {
    columns = columnCount;
    capacity = capacityOrUnlimited;
}

const StackEntry& YardStack::At(std::size_t index) const {
    return index < settled.size() ? settled[index] : incoming[index - settled.size()];
}

Vec3 YardStack::WantedLocalPosition(std::size_t index) const {
    const std::size_t cols = static_cast<std::size_t>(columns);
    const std::size_t column = index % cols;
    float height = 0;
    for (std::size_t i = column; i < index; i += cols) height += At(i).height;
    // Column feet are 1.2 apart and centred on the stack node.
    const float footX = (static_cast<float>(column) - 0.5f * static_cast<float>(cols - 1)) * 1.2f;
    return {footX, height + At(index).height / 2, 0};
}

Vec3 YardStack::AddIncoming(kiln::Transform& brick, float height) {
    incoming.push_back({&brick, height});
    return GetTransform().TransformPoint(WantedLocalPosition(Count() - 1));
}

void YardStack::Land(kiln::Transform& brick) {
    auto it = std::find_if(incoming.begin(), incoming.end(),
                           [&](const StackEntry& e) { return e.brick == &brick; });
    // The brick must be in `incoming`, and its height is read before `erase` invalidates the
    // iterator.
    const float height = it->height;
    incoming.erase(it);
    AddSettled(brick, height);
}

void YardStack::AddSettled(kiln::Transform& brick, float height) {
    settled.push_back({&brick, height});
    brick.SetParent(&GetTransform(), false);
    Snap(brick);
}

// Fits only the brick settled last, once it is a child of this node, because the pose set is
// local.
void YardStack::Snap(kiln::Transform& brick) {
    brick.SetLocalPosition(WantedLocalPosition(settled.size() - 1));
    brick.SetLocalRotation(kiln::QuatIdentity);
}

kiln::Transform& YardStack::PopSettled() {
    kiln::Transform& brick = *settled.back().brick;
    settled.pop_back();
    return brick;
}

}  // namespace busyyard
