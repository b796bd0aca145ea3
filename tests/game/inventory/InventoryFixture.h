#pragma once
/// Shared fixture of the inventory tests: a fresh World, an item whose box the test sets, an
/// inventory that records its hooks and notifications, and carry routines the test releases.

#include "game/inventory/Inventory.h"

#include "kiln/core/Routine.h"
#include "kiln/core/Transform.h"
#include "kiln/core/World.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace inventory_test {

using Lines = std::vector<std::string>;
inline constexpr float FrameStep = 1.0f / 60.0f;

class TestItem : public InventoryItem {
    KILN_OBJECT(TestItem, InventoryItem)
public:
    kiln::Bounds bounds{{0, 0, 0}, {0.5f, 0.1f, 0.5f}};
    Lines* log = nullptr;

    void AddedToInventory() override {
        if (log) log->push_back(Name() + ":AddedToInventory");
    }
    kiln::Bounds GetInventoryBounds() const override { return bounds; }
};

class TestInventory : public Inventory<TestItem> {
    KILN_OBJECT(TestInventory, Inventory<TestItem>)
public:
    Lines* log = nullptr;

    const std::vector<kiln::Ref<TestItem>>& Settled() const { return stack; }
    const std::vector<kiln::Ref<TestItem>>& Arriving() const { return incoming; }
    std::vector<TestItem*> All() const { return AllItems(); }

protected:
    void OnItemAdded(TestItem& item) override {
        if (log) log->push_back("OnItemAdded:" + item.Name());
    }
    void OnItemRemoved(InventoryItem* item) override {
        if (log) log->push_back("OnItemRemoved:" + (item ? item->Name() : std::string("none")));
    }
};

/// Carries nothing: waits until `release` is set, then ends. Logs its steps.
inline kiln::Routine HoldUntil(std::shared_ptr<bool> release, Lines* log, std::string tag) {
    if (log) log->push_back(tag + ":begin");
    while (!*release) co_await kiln::NextFrame();
    if (log) log->push_back(tag + ":end");
}

class InventoryTest : public ::testing::Test {
protected:
    kiln::World world{3};
    Lines log;
    TestInventory* inventory = nullptr;

    void SetUp() override {
        inventory = &world.CreateObject("Inventory").AddComponent<TestInventory>();
        inventory->log = &log;
        inventory->stackChanged.AddListener(kiln::Delegate<void()>::Lambda(
            static_cast<const void*>(this), 1, [this] { log.push_back("stackChanged"); }));
    }

    /// A new item of full height `height` whose box is centred on its pivot.
    TestItem& Item(const std::string& name, float height = 0.2f, kiln::Vec3 center = {0, 0, 0}) {
        TestItem& item = world.CreateObject(name).AddComponent<TestItem>();
        item.bounds = kiln::Bounds{center, {0.5f, height * 0.5f, 0.5f}};
        item.log = &log;
        return item;
    }

    /// Starts an arrival that lasts until the returned flag is set.
    std::shared_ptr<bool> Arrive(TestItem& item, Inventory<TestItem>& into,
                                 const std::string& tag = "carry") {
        auto release = std::make_shared<bool>(false);
        into.AddItem(item, HoldUntil(release, &log, tag));
        return release;
    }

    void RunFrames(int n) {
        for (int i = 0; i < n; ++i) world.RunFrame(FrameStep);
    }
    Lines Taken() {
        Lines out = std::move(log);
        log.clear();
        return out;
    }
    static float Height(const TestItem& item) { return item.GetTransform().Position().y; }
};

}  // namespace inventory_test
