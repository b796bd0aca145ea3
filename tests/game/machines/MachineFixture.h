#pragma once
/// Shared fixture of the machine tests: a World stepped at 1/64 s (so phases add up exactly), a
/// level, brick templates built in code, machine stacks with columns, and `Main` with a
/// `Variables` asset naming a brick catalogue.

#include "game/bricks/Brick.h"
#include "game/bricks/BrickDB.h"
#include "game/level/Level.h"
#include "game/machines/MachineInventory.h"
#include "game/spine/Main.h"
#include "game/spine/Variables.h"
#include "kelvo/base/core/GameModeController.h"

#include "kiln/content/Instantiate.h"
#include "kiln/core/World.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace machines_test {

inline constexpr float FrameStep = 1.0f / 64.0f;

class MachineTest : public ::testing::Test {
protected:
    kiln::World world{9};
    kiln::Transform* level = nullptr;
    std::shared_ptr<kiln::Material> red = std::make_shared<kiln::Material>();

    void SetUp() override {
        red->color = {1, 0, 0, 1};
        level = &world.CreateObject("Level").AddComponent<Level>().GetTransform();
    }

    /// A brick template with a collider of `size` around `center`.
    Brick& Template(kiln::Vec3 size, kiln::Vec3 center = {0, 0, 0}) {
        kiln::SceneObject& o = world.TemplateScene().CreateObject("Brick");
        auto& box = o.AddComponent<kiln::BoxCollider>();
        box.SetSize(size);
        box.SetCenter(center);
        auto& renderer = o.AddComponent<kiln::MeshRenderer>();
        renderer.SetSharedMaterial(kiln::Ref<kiln::Material>(red.get()));
        Brick& brick = o.AddComponent<Brick>();
        brick.collider = kiln::Ref<kiln::BoxCollider>(&box);
        brick.meshRenderer = kiln::Ref<kiln::MeshRenderer>(&renderer);
        return brick;
    }

    Brick& Make(const Brick& fab, kiln::Vec3 at = {0, 0, 0}) {
        return kiln::Instantiate(fab, level, at, kiln::QuatIdentity);
    }

    /// A machine stack under the level with `columns` column feet 1 unit apart along x,
    /// starting at `at`.
    MachineInventory& Stack(MachineInventory::InventoryType type, int columns, kiln::Vec3 at = {0, 0, 0},
                            int maxCount = -1) {
        kiln::SceneObject& o =
            world.CreateObject(type == MachineInventory::InventoryType::Input ? "In" : "Out");
        o.GetTransform().SetParent(level);
        o.GetTransform().SetPosition(at);
        MachineInventory& stack = o.AddComponent<MachineInventory>();
        stack.type = type;
        stack.SetMax(maxCount);
        for (int c = 0; c < columns; ++c) {
            kiln::SceneObject& foot = world.CreateObject("Column" + std::to_string(c));
            foot.GetTransform().SetParent(&o.GetTransform());
            foot.GetTransform().SetLocalPosition({static_cast<float>(c), 0, 0});
            stack.stacks.emplace_back(&foot.GetTransform());
        }
        return stack;
    }

    void RunFrames(int n) {
        for (int i = 0; i < n; ++i) world.RunFrame(FrameStep);
    }
    double Now() const { return world.GetClock().Time(); }
    static kiln::Vec3 At(const Brick& b) { return b.GetTransform().Position(); }
};

/// Adds `Main` (with its controller) and a `Variables` asset naming `catalogue`.
class WithCatalogue : public MachineTest {
protected:
    std::shared_ptr<BrickDB> catalogue = std::make_shared<BrickDB>();
    std::shared_ptr<Variables> variables = std::make_shared<Variables>();
    Main* main = nullptr;

    void SetUp() override {
        MachineTest::SetUp();
        variables->brickDB = kiln::Ref<BrickDB>(catalogue.get());
        kiln::SceneObject& o = world.CreateObject("Main");
        o.AddComponent<Kelvo::Base::GameModeController>();
        main = &o.AddComponent<Main>();
        main->variables = kiln::Ref<Variables>(variables.get());
    }
};

}  // namespace machines_test
