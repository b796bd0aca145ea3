#pragma once
/// A World with flat ground under a level object that carries a navigation surface, the game's
/// classes and a content store on the real content folder, so tests place the real customer
/// spot, customer, brick and machine templates and step fixed 1/60 s frames.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <string>

#include "game/boot/Boot.h"
#include "game/bricks/Brick.h"
#include "game/customers/Customer.h"
#include "game/customers/CustomerSpot.h"
#include "kiln/content/ClassRegistry.h"
#include "kiln/content/ContentStore.h"
#include "kiln/content/Instantiate.h"
#include "kiln/core/Log.h"
#include "kiln/core/SceneObject.h"
#include "kiln/core/Transform.h"
#include "kiln/core/World.h"
#include "kiln/nav/NavMeshSurface.h"
#include "kiln/physics/BoxCollider.h"

namespace customers_test {

using kiln::Vec3;

class SpotTest : public ::testing::Test {
protected:
    static constexpr float Step = 1.0f / 60.0f;

    SpotTest() { game::RegisterAll(registry); }

    void SetUp() override {
        const char* content = std::getenv("BRICKWORKS_CONTENT");
        ASSERT_NE(content, nullptr) << "BRICKWORKS_CONTENT names the content folder";
        store = std::make_unique<kiln::ContentStore>(world, registry, content);
        ASSERT_TRUE(game::ApplyPhysicsSettings(world, *store));
        level = &world.CreateObject("Level");
        kiln::SceneObject& ground = world.CreateObject("Ground");
        ground.GetTransform().SetParent(&level->GetTransform(), false);
        auto& floor = ground.AddComponent<kiln::BoxCollider>();
        floor.SetSize({40, 0.5f, 40});
        floor.SetCenter({0, -0.25f, 0});
        surface = &level->AddComponent<kiln::NavMeshSurface>();
    }

    /// A failing test shows what the game wrote to the log.
    void TearDown() override {
        if (HasFailure())
            for (const auto& line : log.Lines())
                std::cerr << kiln::LogLevelName(line.level) << ": " << line.text << "\n";
    }

    /// A copy of a real template (`ref` as content files write it) under the level.
    template <class T>
    T& Place(std::string_view ref, Vec3 at, kiln::Quat rotation = kiln::QuatIdentity) {
        T* fab = store->Template<T>(ref);
        EXPECT_NE(fab, nullptr) << ref;
        return kiln::Instantiate(*fab, &level->GetTransform(), at, rotation);
    }

    /// The real spot template at `at`, with `maxLine`; the navigation mesh is built afterwards
    /// with `BuildMesh` (so obstacles placed in between are in it). Not at the origin: a
    /// customer's first place there equals the position it starts with and sends it nowhere.
    CustomerSpot& MakeSpot(int maxLine, Vec3 at = {1, 0, -2}, kiln::Quat rotation = kiln::QuatIdentity) {
        spot = &Place<CustomerSpot>("customers/CustomerSpot.json", at, rotation);
        spot->maxLine = maxLine;
        counter = spot->inventory.Get();
        box = spot->boxAnimator.Get();
        EXPECT_TRUE(counter && box && spot->request && spot->customerSpawn);
        return *spot;
    }
    void BuildMesh() { ASSERT_TRUE(surface->BuildNavMesh()); }

    Brick& MakeBrick(std::string_view ref) { return Place<Brick>(ref, {20, 0, 20}); }
    Brick& Red() { return MakeBrick("bricks/brick-2x3x4.json#brick"); }
    Brick& Blue() { return MakeBrick("bricks/brick-2x3x2-blue.json#brick"); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.RunFrame(Step);
    }
    double Now() const { return world.GetClock().Time(); }
    /// Steps frames until `done` or `seconds` of game time; whether `done` held.
    bool RunUntil(const std::function<bool()>& done, double seconds = 30) {
        const double end = Now() + seconds;
        while (!done()) {
            if (Now() >= end) return false;
            world.RunFrame(Step);
        }
        return true;
    }
    void RunSeconds(double seconds) {
        const double end = Now() + seconds - 1e-6;
        while (Now() < end) world.RunFrame(Step);
    }

    int InLine() const { return static_cast<int>(spot->Line().size()); }
    Customer* First() const { return spot->Line().empty() ? nullptr : spot->Line().front(); }
    /// Every customer in line stands still at its place (within the stopping distance and the
    /// grid), the first one shopping.
    bool LineSettled() const {
        const auto line = spot->Line();
        for (std::size_t i = 0; i < line.size(); ++i) {
            Vec3 p = line[i]->GetTransform().Position(), want = spot->Place(static_cast<int>(i));
            if (std::hypot(p.x - want.x, p.z - want.z) > 0.2f || line[i]->character->HasPath()) return false;
        }
        return !line.empty() && line[0]->CurrentState() == Customer::State::Shopping;
    }
    /// The first line's amount, or -1 without a line.
    int Wanted() const {
        auto lines = counter->GetStatus();
        return lines.empty() ? -1 : lines[0]->amount;
    }
    /// Lands `n` copies of the wanted brick on the counter at once (the player's hand-over ends so).
    void Deliver(int n, const std::function<Brick&()>& make) {
        for (int i = 0; i < n; ++i) counter->AddItem(make());
    }

    kiln::World world{7};
    kiln::ClassRegistry registry;
    kiln::LogCapture log;
    std::unique_ptr<kiln::ContentStore> store;
    kiln::SceneObject* level = nullptr;
    kiln::NavMeshSurface* surface = nullptr;
    CustomerSpot* spot = nullptr;
    CustomerInventory* counter = nullptr;
    kiln::Animator* box = nullptr;
};

}  // namespace customers_test
