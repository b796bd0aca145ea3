#pragma once
/// `Inventory<T>`: the stack inventory every holder of bricks derives from (the player's carried
/// stack, machine stacks, a customer spot's counter, a construct).
///
/// Design note.
/// - Two ordered lists: `stack`, the settled items bottom first, and `incoming`, the items whose
///   arrival routine still runs, in the order their arrivals began. An arriving item counts at
///   once (`Count`, `IsFull`, the poses of later arrivals), so arrivals aim above it.
/// - `AddItem(item, routine)` starts a routine on this inventory that lists the item as
///   arriving, runs the caller's routine on the item itself and, when that ends, settles the
///   item with `AddItem(item)`, which snaps it to `GetWantedPosition`. Removing an arriving
///   item stops the routines on the item and the settling routine: it never settles.
/// - Hook order: adding runs `AddedToInventory`, `OnItemAdded`, then `stackChanged`; removing
///   raises `stackChanged`, then runs `OnItemRemoved` (with no item when the stack was empty).
/// - The inventory owns its lists, not the items: items are scene objects owned by the scene;
///   a settled item is a child of the inventory's object.
/// - The base geometry stacks items in one column on the inventory's origin. Its cost does not
///   grow with the number of items below (see `StackBook`).
/// Everything runs on the main thread, from hooks and routines.

#include "game/bricks/InventoryItem.h"
#include "game/inventory/StackBook.h"
#include "game/trace/TraceEvent.h"
#include "kelvo/base/values/PositionAndRotation.h"

#include "kiln/core/Event.h"
#include "kiln/core/Ref.h"
#include "kiln/core/Routine.h"
#include "kiln/core/SceneObject.h"
#include "kiln/core/Transform.h"
#include "kiln/core/World.h"

#include <climits>
#include <cstdint>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

/// The authored fields of every inventory, whatever it holds (in Inventory.cpp, so that the
/// field machinery is compiled once rather than in every unit that sees an inventory).
void ReflectInventoryFields(kiln::FieldVisitor& v, int& maxCount, kiln::Event<>& stackChanged);

template <class T>
class Inventory : public kiln::Component {
    KILN_ABSTRACT(Inventory, kiln::Component)
    // The lists come first so the read-only views below bind to them.
    std::vector<kiln::Ref<T>> stackItems;
    std::vector<kiln::Ref<T>> incomingItems;
    StackBook book;

public:
    using PositionAndRotation = Kelvo::Base::PositionAndRotation;

    Inventory() { static_assert(std::is_base_of_v<InventoryItem, T>, "an inventory holds inventory items"); }
    /// Copies carry the authored fields (the limit, the wired responses), never the lists.
    Inventory(const Inventory& o) : Component(o), stackChanged(o.stackChanged), maxCount(o.maxCount) {}

    /// Raised after every add and every removal (also a removal from an empty stack).
    kiln::Event<> stackChanged;

    /// `maxCount`, or the largest int when it is negative (no limit).
    int Max() const { return maxCount < 0 ? INT_MAX : maxCount; }
    /// Stores the value as it is; a negative value means no limit.
    void SetMax(int value) { maxCount = value; }
    /// Settled items.
    int StackCount() const { return static_cast<int>(stackItems.size()); }
    /// Settled plus arriving items.
    int Count() const { return static_cast<int>(stackItems.size() + incomingItems.size()); }
    /// Arriving items count: a stack of limit 3 with one settled and two arriving items is full.
    bool IsFull() const { return Count() >= Max(); }
    /// At least one item has settled.
    bool HasItems() const { return !stackItems.empty(); }
    /// A new list of the settled items, bottom first; the caller may remove items while walking it.
    std::vector<T*> Items() const { return Live(stackItems); }
    /// A new list of the arriving items, in the order their arrivals began.
    std::vector<T*> ArrivingItems() const { return Live(incomingItems); }
    /// Where the item of the last `RemoveItem` had settled (`NotSettled` when it had not): the
    /// settled items from there up are the ones whose places may have moved (read it in a
    /// `stackChanged` listener or in `OnItemRemoved`).
    static constexpr std::size_t NotSettled = static_cast<std::size_t>(-1);
    std::size_t RemovedAt() const { return removedAt; }

    /// Adds `item` at once: it becomes a child of this inventory (keeping its world pose), the
    /// top of the stack, is snapped to its wanted pose, and the hooks run. Neither `Accepts`
    /// nor `IsFull` is asked: callers check what they need.
    void AddItem(T& item) {
        item.GetTransform().SetParent(&GetTransform(), true);
        book.PushSettled(item.InstanceId(), FullHeight(item));
        stackItems.push_back(kiln::Ref<T>(&item));
        PositionAndRotation wanted = GetWantedPosition(item);
        item.GetTransform().SetPositionAndRotation(wanted.position, wanted.rotation);
        if (TraceEvent e{GetWorld(), "landed"}) {
            e.Set("brick", item.InstanceId()).SetPath("stack", Owner());
            if (maxCount >= 0) e.Set("max", maxCount);
        }
        item.AddedToInventory();
        OnItemAdded(item);
        stackChanged.Invoke();
    }

    /// Adds `item` through an arrival: it counts as arriving before this returns, `routine`
    /// (which should carry it to `GetWantedPosition(item)`) runs its first step on the item
    /// before this returns, and the item settles with `AddItem(item)` in the routine phase in
    /// which `routine` ends. An empty routine settles the item at once.
    void AddItem(T& item, kiln::Routine routine) {
        const std::uint64_t id = item.InstanceId();
        kiln::RoutineHandle settling = StartRoutine(Arrive(kiln::Ref<T>(&item), std::move(routine)));
        // Remember the settling routine so a removal can stop it (unless it already settled).
        const auto& arriving = book.Arriving();
        for (std::size_t i = arriving.size(); i-- > 0;) {
            if (arriving[i].id == id && !book.ArrivalOf(i).State().lock()) {
                book.ArrivalOf(i) = settling;
                break;
            }
        }
    }

    /// Removes the top settled item into `item` (none when the stack is empty) through
    /// `RemoveItem`, which runs in both cases; true when there was an item. Entries of items
    /// destroyed while on the stack are dropped from the top first: they are no longer items.
    bool TryRemoveTopItem(T*& item) {
        while (!stackItems.empty() && !stackItems.back()) EraseSettled(stackItems.size() - 1);
        item = stackItems.empty() ? nullptr : stackItems.back().Get();
        const bool had = item != nullptr;
        RemoveItem(item);
        return had;
    }

    /// Takes `item` (may be none) out of the stack and out of the arrivals, stopping its
    /// arrival; then raises `stackChanged` and runs `OnItemRemoved`. The item is not moved,
    /// re-parented or destroyed, and the items above a gap stay where they are.
    virtual void RemoveItem(T* item) {
        removedAt = NotSettled;
        if (item) {
            const std::uint64_t id = item->InstanceId();
            if (auto i = book.FindSettled(id)) {
                EraseSettled(*i);
                removedAt = *i;
            }
            if (auto i = book.FindArriving(id)) {
                kiln::RoutineHandle settling = book.ArrivalOf(*i);
                EraseArriving(*i);
                item->StopAllRoutines();
                StopRoutine(settling);
            }
        }
        stackChanged.Invoke();
        OnItemRemoved(item);
    }

    /// Removes and destroys every settled item, bottom first (they go at the end of the
    /// frame); arriving items stay and settle later.
    void Clear() {
        for (T* item : Items()) {
            RemoveItem(item);
            kiln::Destroy(&item->Owner());
        }
    }

    /// World pose at which `item` is to rest. The base: a single column on this inventory's
    /// origin, the item's box centred on the vertical axis and resting on the items listed
    /// before it (settled, then arriving; everything when it is in neither list).
    virtual PositionAndRotation GetWantedPosition(T& item) {
        kiln::Bounds b = item.GetInventoryBounds();
        float h = LayoutHeightSum(b.extents.y - b.center.y, LayoutIndexOf(item));
        kiln::Transform& t = GetTransform();
        return PositionAndRotation(t.TransformPoint(kiln::Vec3(-b.center.x, h, -b.center.z)), t.Rotation());
    }

    /// Whether this inventory takes `item`; the base takes everything.
    virtual bool Accepts(T& /*item*/) { return true; }

    void Reflect(kiln::FieldVisitor& v) override {
        Super::Reflect(v);
        ReflectInventoryFields(v, maxCount, stackChanged);
    }

protected:
    /// After an item settled (before `stackChanged`).
    virtual void OnItemAdded(T& /*item*/) {}
    /// After an item was removed (after `stackChanged`); `item` is none after a removal from
    /// an empty stack.
    virtual void OnItemRemoved(InventoryItem* /*item*/) {}

    /// Settled items, bottom first (read-only: change them through the operations above).
    const std::vector<kiln::Ref<T>>& stack = stackItems;
    /// Arriving items, in the order their arrivals began (read-only).
    const std::vector<kiln::Ref<T>>& incoming = incomingItems;

    /// Settled then arriving items, an item in both lists given once.
    std::vector<T*> AllItems() const {
        std::vector<T*> out;
        std::unordered_set<const T*> seen;
        for (const auto* list : {&stackItems, &incomingItems})
            for (const auto& r : *list)
                if (T* t = r.Get(); t && seen.insert(t).second) out.push_back(t);
        return out;
    }

    /// Layout order (`AllItems`, counting items since destroyed): its length, an item's
    /// position in it (the length when the item is in neither list), and `start` plus the
    /// heights of the items at positions j < `end` with j ≡ `column` (mod `columns`), added
    /// one at a time bottom first. Derived geometries build on these.
    std::size_t LayoutCount() const { return book.LayoutCount(); }
    std::size_t LayoutIndexOf(const T& item) const { return book.LayoutIndexOf(item.InstanceId()); }
    float LayoutHeightSum(float start, std::size_t end, std::size_t column = 0,
                          std::size_t columns = 1) const {
        return book.LayoutHeightSum(start, end, column, columns);
    }

    /// Puts every settled item from `from` up back on its wanted pose, so the items above a
    /// taken one drop into the gap instead of hanging where they were (a stack whose items
    /// are taken from below, as a player takes them off an output stack or a receiver takes
    /// one brick out of the middle of the carried column). Items already there are not
    /// touched. Call it from `OnItemRemoved` with `RemovedAt()`.
    void DropIntoPlace(std::size_t from) {
        for (std::size_t i = from; i < stackItems.size(); ++i) {
            T* item = stackItems[i].Get();
            if (!item) continue;
            const PositionAndRotation wanted = GetWantedPosition(*item);
            kiln::Transform& t = item->GetTransform();
            if (glm::distance(t.Position(), wanted.position) > PlaceTolerance)
                t.SetPositionAndRotation(wanted.position, wanted.rotation);
        }
    }
    /// Distance within which an item counts as resting on its place, units.
    static constexpr float PlaceTolerance = 1e-4f;

private:
    static float FullHeight(const T& item) { return 2.0f * item.GetInventoryBounds().extents.y; }
    /// The items of `list` that still exist, in order.
    static std::vector<T*> Live(const std::vector<kiln::Ref<T>>& list) {
        std::vector<T*> out;
        out.reserve(list.size());
        for (const auto& r : list)
            if (T* t = r.Get()) out.push_back(t);
        return out;
    }

    void EraseSettled(std::size_t i) {
        stackItems.erase(stackItems.begin() + static_cast<std::ptrdiff_t>(i));
        book.EraseSettled(i);
    }
    void EraseArriving(std::size_t i) {
        incomingItems.erase(incomingItems.begin() + static_cast<std::ptrdiff_t>(i));
        book.EraseArriving(i);
    }

    /// The settling routine of one arrival (runs on this inventory).
    kiln::Routine Arrive(kiln::Ref<T> item, kiln::Routine carry) {
        T* arriving = item.Get();
        if (!arriving) co_return;
        book.PushArriving(arriving->InstanceId(), FullHeight(*arriving));
        incomingItems.push_back(item);
        kiln::RoutineHandle carrying = arriving->StartRoutine(std::move(carry));
        co_await carrying;
        arriving = item.Get();
        if (!arriving) co_return;
        if (auto i = book.FindArriving(arriving->InstanceId())) EraseArriving(*i);
        AddItem(*arriving);
    }

    int maxCount = -1;  ///< any negative value: no limit
    std::size_t removedAt = NotSettled;
};
