// The base column geometry: where items rest, how arrivals and gaps count, and that the cached
// running sums give exactly the floats of the plain walk over the items below.

#include "InventoryFixture.h"

#include "game/inventory/StackHeights.h"

#include "kiln/core/Random.h"

#include <algorithm>

namespace inventory_test {
namespace {

using Geometry = InventoryTest;

TEST_F(Geometry, ItemsOfDifferentHeightsStackWithoutGaps) {
    TestItem& a = Item("A", 0.2f);
    TestItem& b = Item("B", 0.3f);
    TestItem& c = Item("C", 0.2f);
    for (TestItem* item : {&a, &b, &c}) inventory->AddItem(*item);
    EXPECT_FLOAT_EQ(Height(a), 0.1f);
    EXPECT_FLOAT_EQ(Height(b), 0.35f);
    EXPECT_FLOAT_EQ(Height(c), 0.6f);
}

TEST_F(Geometry, BoxCentreLiesOnTheInventoryAxisInItsOwnFrame) {
    kiln::Transform& t = inventory->GetTransform();
    t.SetPosition({1, 2, 3});
    t.SetRotation(kiln::Euler(0, 90, 0));
    t.SetLocalScale({2, 2, 2});
    TestItem& a = Item("A", 0.2f, {0.1f, 0.05f, 0.2f});
    auto wanted = inventory->GetWantedPosition(a);
    // Lifted so the box bottom is on the floor (0.1 − 0.05), shifted by minus the centre.
    kiln::Vec3 expected = t.TransformPoint({-0.1f, 0.05f, -0.2f});
    EXPECT_NEAR(glm::distance(wanted.position, expected), 0.0f, 1e-6f);
    EXPECT_NEAR(kiln::AngleBetween(wanted.rotation, t.Rotation()), 0.0f, 1e-3f);
    // A positive turn about +y takes +z towards +x: the local −z offset ends up along −x, doubled.
    EXPECT_NEAR(wanted.position.x, 1 - 0.4f, 1e-5f);
    EXPECT_NEAR(wanted.position.y, 2 + 0.1f, 1e-5f);
}

TEST_F(Geometry, ArrivalsAimAboveEverythingListedBeforeThem) {
    TestItem& settled = Item("Settled", 0.4f);
    TestItem& first = Item("First", 0.2f);
    TestItem& second = Item("Second", 0.3f);
    inventory->AddItem(settled);
    auto r1 = Arrive(first, *inventory);
    auto r2 = Arrive(second, *inventory);
    EXPECT_FLOAT_EQ(inventory->GetWantedPosition(first).position.y, 0.4f + 0.1f);
    EXPECT_FLOAT_EQ(inventory->GetWantedPosition(second).position.y, 0.4f + 0.2f + 0.15f);
    // An item in neither list goes on top of everything.
    EXPECT_FLOAT_EQ(inventory->GetWantedPosition(Item("Other", 0.2f)).position.y, 0.9f + 0.1f);

    // The later arrival settles first: it now counts below the earlier one.
    *r2 = true;
    RunFrames(1);
    EXPECT_FLOAT_EQ(Height(second), 0.4f + 0.15f);
    EXPECT_FLOAT_EQ(inventory->GetWantedPosition(first).position.y, 0.4f + 0.3f + 0.1f);
}

TEST_F(Geometry, GapLeftByARemovalStaysAndTheNextItemTakesTheOldTopPose) {
    TestItem& a = Item("A");
    TestItem& b = Item("B");
    TestItem& c = Item("C");
    for (TestItem* item : {&a, &b, &c}) inventory->AddItem(*item);
    const kiln::Vec3 top = c.GetTransform().Position();
    inventory->RemoveItem(&b);
    EXPECT_EQ(c.GetTransform().Position(), top);
    TestItem& d = Item("D");
    inventory->AddItem(d);
    EXPECT_EQ(d.GetTransform().Position(), top);
    // C is asked again: only A is below it now.
    EXPECT_FLOAT_EQ(inventory->GetWantedPosition(c).position.y, 0.3f);
}

/// The geometry as a plain walk: the asked item's lift plus the heights of the distinct items
/// listed before it, settled first, read from their bounds now.
float WalkedHeight(const TestInventory& inv, const TestItem& item) {
    kiln::Bounds b = item.GetInventoryBounds();
    float h = b.extents.y - b.center.y;
    std::vector<const TestItem*> seen;
    for (const auto* list : {&inv.Settled(), &inv.Arriving()}) {
        for (const auto& r : *list) {
            const TestItem* t = r.Get();
            if (std::find(seen.begin(), seen.end(), t) != seen.end()) continue;
            seen.push_back(t);
            if (t == &item) return h;
            h += 2 * t->GetInventoryBounds().extents.y;
        }
    }
    return h;
}

class GeometryMatchesTheWalk : public InventoryTest, public ::testing::WithParamInterface<int> {};

TEST_P(GeometryMatchesTheWalk, UnderRandomAddsArrivalsSettlesAndRemovals) {
    kiln::RandomGenerator random(GetParam());
    const float heights[] = {0.2f, 0.4f, 0.12f, 0.36f, 1.2f, 0.08f};
    const float lifts[] = {0.0f, 0.05f, -0.1f};
    std::vector<std::pair<TestItem*, std::shared_ptr<bool>>> flying;
    int made = 0;
    auto make = [&] {
        return &Item("I" + std::to_string(made++), heights[random.Next(0, 6)],
                     {0, lifts[random.Next(0, 3)], 0});
    };
    auto check = [&](TestItem& item) {
        ASSERT_EQ(inventory->GetWantedPosition(item).position.y, WalkedHeight(*inventory, item))
            << "item " << item.Name() << " after " << made << " items";
    };

    for (int step = 0; step < 400; ++step) {
        int op = random.Next(0, 100);
        std::vector<TestItem*> settled = inventory->Items();
        if (op < 35) {
            inventory->AddItem(*make());
        } else if (op < 60) {
            TestItem* item = make();
            flying.emplace_back(item, Arrive(*item, *inventory));
        } else if (op < 72 && !flying.empty()) {
            // Arrivals end in any order.
            auto it = flying.begin() + random.Next(0, static_cast<int>(flying.size()));
            *it->second = true;
            flying.erase(it);
            RunFrames(1);
        } else if (op < 82 && !settled.empty()) {
            inventory->RemoveItem(
                settled[static_cast<std::size_t>(random.Next(0, static_cast<int>(settled.size())))]);
        } else if (op < 88 && !flying.empty()) {
            auto it = flying.begin() + random.Next(0, static_cast<int>(flying.size()));
            inventory->RemoveItem(it->first);
            flying.erase(it);
        } else if (op < 94) {
            TestItem* top = nullptr;
            inventory->TryRemoveTopItem(top);
        } else if (!flying.empty()) {
            // Settling an item that is still arriving lists it twice for a while.
            inventory->AddItem(
                *flying[static_cast<std::size_t>(random.Next(0, static_cast<int>(flying.size())))].first);
        }
        // The top items, a few anywhere, every arrival and an item in neither list.
        std::vector<TestItem*> now = inventory->Items();
        for (std::size_t i = now.size() >= 3 ? now.size() - 3 : 0; i < now.size(); ++i) check(*now[i]);
        for (int i = 0; i < 4 && !now.empty(); ++i)
            check(*now[static_cast<std::size_t>(random.Next(0, static_cast<int>(now.size())))]);
        for (auto& [item, release] : flying) check(*item);
        check(*make());
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, GeometryMatchesTheWalk, ::testing::Values(1, 2, 3, 4, 5));

TEST(StackHeights, SumsFollowEditsAndColumnsExactly) {
    kiln::RandomGenerator random(11);
    StackHeights cached;
    std::vector<float> plain;
    const float starts[] = {0.0f, 0.1f, -0.3f, 2.5f};
    auto walk = [&](float start, std::size_t end, std::size_t column, std::size_t columns) {
        for (std::size_t j = column; j < end; j += columns) start += plain[j];
        return start;
    };
    for (int step = 0; step < 2000; ++step) {
        int op = random.Next(0, 10);
        float h = static_cast<float>(random.Next(1, 40)) * 0.037f;
        if (op < 6 || plain.empty()) {
            // Mostly at the top, sometimes lower down.
            std::size_t at =
                op < 4 ? plain.size()
                       : static_cast<std::size_t>(random.Next(0, static_cast<int>(plain.size()) + 1));
            plain.insert(plain.begin() + static_cast<std::ptrdiff_t>(at), h);
            cached.Insert(at, h);
        } else {
            std::size_t at = static_cast<std::size_t>(random.Next(0, static_cast<int>(plain.size())));
            plain.erase(plain.begin() + static_cast<std::ptrdiff_t>(at));
            cached.Erase(at);
        }
        // More distinct (start, column) pairs than runs are kept: eviction must stay exact.
        for (std::size_t columns : {1u, 2u, 3u, 5u}) {
            std::size_t end = static_cast<std::size_t>(random.Next(0, static_cast<int>(plain.size()) + 1));
            std::size_t column = static_cast<std::size_t>(random.Next(0, static_cast<int>(columns)));
            float start = starts[random.Next(0, 4)];
            ASSERT_EQ(cached.Sum(start, end, column, columns), walk(start, end, column, columns))
                << "step " << step << ", " << columns << " columns";
        }
    }
}

}  // namespace
}  // namespace inventory_test
