#pragma once
/// A stack of the busy yard: settled and incoming bricks laid out in columns. The wanted pose of
/// a brick is found by walking its column brick by brick on every call — the workload is naive
/// there on purpose, so that every engine does the same work.

#include "kiln/core/Component.h"
#include "kiln/core/Math.h"

#include <cstddef>
#include <vector>

namespace busyyard {

struct StackEntry {
    kiln::Transform* brick;
    float height;  ///< the brick's size along y
};

class YardStack : public kiln::Component {
    KILN_OBJECT(YardStack, kiln::Component)
public:
    static constexpr std::size_t Unlimited = 0;

    void Configure(int columnCount, std::size_t capacityOrUnlimited);

    std::size_t Count() const { return settled.size() + incoming.size(); }
    bool Full() const { return capacity != Unlimited && Count() >= capacity; }
    bool HasSettled() const { return !settled.empty(); }
    std::size_t SettledCount() const { return settled.size(); }
    std::size_t IncomingCount() const { return incoming.size(); }

    /// Counts the brick as arriving; returns the world position of its place (index Count − 1).
    kiln::Vec3 AddIncoming(kiln::Transform& brick, float height);
    /// An arriving brick lands: it leaves the incoming list, settles on top and snaps.
    void Land(kiln::Transform& brick);
    /// Settles a brick at once (child of the stack node, snapped to its place).
    void AddSettled(kiln::Transform& brick, float height);
    /// Takes the last settled brick off; it stays where it is until its new holder moves it.
    kiln::Transform& PopSettled();

private:
    /// Local pose of the brick at `index` of settled ++ incoming.
    kiln::Vec3 WantedLocalPosition(std::size_t index) const;
    const StackEntry& At(std::size_t index) const;
    void Snap(kiln::Transform& brick);

    std::vector<StackEntry> settled;
    std::vector<StackEntry> incoming;
    int columns = 1;
    std::size_t capacity = Unlimited;
};

}  // namespace busyyard
