// The stack inventory: counting, arrivals that settle when their routine ends, removal (also of
// an item still flying in), hook and notification order, Clear and the Items snapshot.

#include "InventoryFixture.h"

#include <climits>

namespace inventory_test {
namespace {

TEST_F(InventoryTest, LimitCountsArrivingItems) {
    EXPECT_EQ(inventory->Max(), INT_MAX);
    EXPECT_EQ(inventory->Count(), 0);
    EXPECT_FALSE(inventory->IsFull());
    EXPECT_FALSE(inventory->HasItems());

    inventory->SetMax(2);
    auto first = Arrive(Item("A"), *inventory);
    EXPECT_EQ(inventory->Count(), 1);
    EXPECT_EQ(inventory->StackCount(), 0);
    EXPECT_FALSE(inventory->HasItems());
    EXPECT_FALSE(inventory->IsFull());
    auto second = Arrive(Item("B"), *inventory);
    EXPECT_TRUE(inventory->IsFull());
    EXPECT_EQ(inventory->StackCount(), 0);

    // Any negative limit reads as no limit; 0 is a real limit.
    for (int stored : {-1, -7, INT_MIN}) {
        inventory->SetMax(stored);
        EXPECT_EQ(inventory->Max(), INT_MAX) << stored;
    }
    inventory->SetMax(0);
    EXPECT_EQ(inventory->Max(), 0);
    EXPECT_TRUE(inventory->IsFull());
}

TEST_F(InventoryTest, AddingAtOnceParentsSnapsAndRunsHooksBeforeTheNotice) {
    kiln::SceneObject& holder = world.CreateObject("Holder");
    inventory->GetTransform().SetParent(&holder.GetTransform());
    holder.GetTransform().SetPosition({2, 1, 0});
    TestItem& a = Item("A");
    a.GetTransform().SetPosition({10, 10, 10});
    Taken();

    inventory->AddItem(a);
    EXPECT_EQ(Taken(), (Lines{"A:AddedToInventory", "OnItemAdded:A", "stackChanged"}));
    EXPECT_EQ(a.GetTransform().Parent(), &inventory->GetTransform());
    EXPECT_LT(glm::distance(a.GetTransform().Position(), kiln::Vec3(2, 1.1f, 0)), 1e-6f);
    // It moves with the inventory from now on.
    holder.GetTransform().SetPosition({0, 0, 0});
    EXPECT_LT(glm::distance(a.GetTransform().Position(), kiln::Vec3(0, 0.1f, 0)), 1e-6f);
}

TEST_F(InventoryTest, ArrivalCountsAtOnceAndSettlesInThePhaseItsRoutineEnds) {
    TestItem& a = Item("A");
    Taken();
    auto release = Arrive(a, *inventory);
    // The carry's first step ran inside AddItem; nothing settled, nothing was announced.
    EXPECT_EQ(Taken(), (Lines{"carry:begin"}));
    EXPECT_EQ(inventory->Arriving().size(), 1u);
    EXPECT_EQ(a.RoutineCount(), 1u);

    RunFrames(3);
    EXPECT_TRUE(Taken().empty());
    *release = true;
    world.RunFrame(FrameStep);
    EXPECT_EQ(Taken(), (Lines{"carry:end", "A:AddedToInventory", "OnItemAdded:A", "stackChanged"}));
    EXPECT_EQ(inventory->StackCount(), 1);
    EXPECT_TRUE(inventory->Arriving().empty());
    EXPECT_EQ(a.GetTransform().Parent(), &inventory->GetTransform());
    EXPECT_FLOAT_EQ(Height(a), 0.1f);
}

TEST_F(InventoryTest, EmptyCarrySettlesInsideTheCall) {
    TestItem& a = Item("A");
    inventory->AddItem(a, kiln::Routine());
    EXPECT_EQ(inventory->StackCount(), 1);
    EXPECT_TRUE(inventory->Arriving().empty());
}

TEST_F(InventoryTest, RemovingAnArrivingItemCancelsItsArrival) {
    TestItem& a = Item("A");
    TestItem& b = Item("B");
    auto releaseA = Arrive(a, *inventory, "carryA");
    auto releaseB = Arrive(b, *inventory, "carryB");
    RunFrames(2);
    Taken();

    inventory->RemoveItem(&a);
    EXPECT_EQ(Taken(), (Lines{"stackChanged", "OnItemRemoved:A"}));
    EXPECT_EQ(inventory->Count(), 1);
    EXPECT_EQ(a.RoutineCount(), 0u);  // its carry was stopped mid-wait

    // Releasing the stopped carry does nothing: A never settles, B settles as usual.
    *releaseA = true;
    *releaseB = true;
    RunFrames(5);
    Lines lines = Taken();
    EXPECT_EQ(lines, (Lines{"carryB:end", "B:AddedToInventory", "OnItemAdded:B", "stackChanged"}));
    EXPECT_EQ(inventory->StackCount(), 1);
    EXPECT_EQ(inventory->Items(), (std::vector<TestItem*>{&b}));
    // B rests on the floor: the cancelled arrival no longer counts below it.
    EXPECT_FLOAT_EQ(Height(b), 0.1f);
    // The removal neither moved nor re-parented A.
    EXPECT_EQ(a.GetTransform().Parent(), nullptr);
    EXPECT_EQ(inventory->RoutineCount(), 0u);
}

TEST_F(InventoryTest, TryRemoveTopItem) {
    TestItem& a = Item("A");
    TestItem& b = Item("B");
    inventory->AddItem(a);
    inventory->AddItem(b);
    Taken();

    TestItem* taken = nullptr;
    EXPECT_TRUE(inventory->TryRemoveTopItem(taken));
    EXPECT_EQ(taken, &b);
    EXPECT_EQ(inventory->Items(), (std::vector<TestItem*>{&a}));
    EXPECT_EQ(Taken(), (Lines{"stackChanged", "OnItemRemoved:B"}));

    inventory->RemoveItem(&a);
    Taken();
    taken = &a;
    EXPECT_FALSE(inventory->TryRemoveTopItem(taken));
    EXPECT_EQ(taken, nullptr);
    // An empty stack still announces a change, once, and runs the hook with no item.
    EXPECT_EQ(Taken(), (Lines{"stackChanged", "OnItemRemoved:none"}));
}

TEST_F(InventoryTest, TryRemoveTopItemSkipsItemsDestroyedOnTheStack) {
    TestItem& a = Item("A");
    TestItem& b = Item("B");
    inventory->AddItem(a);
    inventory->AddItem(b);
    kiln::Destroy(&b.Owner());
    RunFrames(1);  // B is gone at the end of the frame
    TestItem* taken = nullptr;
    EXPECT_TRUE(inventory->TryRemoveTopItem(taken));
    EXPECT_EQ(taken, &a);
    EXPECT_EQ(inventory->StackCount(), 0);
}

TEST_F(InventoryTest, ClearDestroysSettledItemsAndLeavesArrivals) {
    TestItem& a = Item("A");
    TestItem& b = Item("B");
    TestItem& c = Item("C");
    TestItem& flying = Item("Flying");
    for (TestItem* item : {&a, &b, &c}) inventory->AddItem(*item);
    auto release = Arrive(flying, *inventory);
    kiln::Ref<TestItem> refs[] = {&a, &b, &c};
    Taken();

    inventory->Clear();
    EXPECT_EQ(Taken(), (Lines{"stackChanged", "OnItemRemoved:A", "stackChanged", "OnItemRemoved:B",
                              "stackChanged", "OnItemRemoved:C"}));
    EXPECT_EQ(inventory->StackCount(), 0);
    EXPECT_EQ(inventory->Count(), 1);
    RunFrames(1);
    for (auto& r : refs) EXPECT_FALSE(r);

    *release = true;
    RunFrames(1);
    EXPECT_EQ(inventory->Items(), (std::vector<TestItem*>{&flying}));
    EXPECT_FLOAT_EQ(Height(flying), 0.1f);
}

TEST_F(InventoryTest, ItemsIsASnapshot) {
    TestItem& a = Item("A");
    TestItem& b = Item("B");
    TestItem& c = Item("C");
    for (TestItem* item : {&a, &b, &c}) inventory->AddItem(*item);
    std::vector<TestItem*> seen;
    for (TestItem* item : inventory->Items()) {
        seen.push_back(item);
        inventory->RemoveItem(item);
    }
    EXPECT_EQ(seen, (std::vector<TestItem*>{&a, &b, &c}));
    EXPECT_EQ(inventory->StackCount(), 0);
}

TEST_F(InventoryTest, ItemListedTwiceCountsOnceInTheLayout) {
    // Settling an item that is still arriving lists it in both lists.
    TestItem& a = Item("A");
    TestItem& b = Item("B");
    auto release = Arrive(a, *inventory);
    inventory->AddItem(a);
    EXPECT_EQ(inventory->Count(), 2);
    EXPECT_EQ(inventory->All(), (std::vector<TestItem*>{&a}));
    // B goes on top of the single A.
    EXPECT_FLOAT_EQ(inventory->GetWantedPosition(b).position.y, 0.3f);
    // Removing takes it out of both lists and stops its arrival.
    inventory->RemoveItem(&a);
    EXPECT_EQ(inventory->Count(), 0);
    *release = true;
    RunFrames(2);
    EXPECT_EQ(inventory->Count(), 0);
}

}  // namespace
}  // namespace inventory_test
