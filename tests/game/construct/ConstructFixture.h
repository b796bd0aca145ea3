#pragma once
/// Constructs built in code: brick templates of any size and colour, a construct whose
/// authored bricks sit under a moved, turned and scaled model object, a recorder of the
/// central bus's order events, and arrivals the test lets land one by one.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/bricks/Brick.h"
#include "game/construct/Construct.h"
#include "game/construct/ConstructBlueprint.h"
#include "game/construct/ConstructInventory.h"
#include "game/events/OrderChanged.h"
#include "game/events/SpecialOrderChanged.h"
#include "game/orders/Order.h"
#include "kelvo/base/events/CentralBus.h"
#include "kiln/content/Instantiate.h"
#include "kiln/core/Log.h"
#include "kiln/core/Routine.h"
#include "kiln/core/SceneObject.h"
#include "kiln/core/World.h"
#include "kiln/physics/BoxCollider.h"
#include "kiln/render/Material.h"
#include "kiln/render/MeshRenderer.h"
#include "kiln/render/Outline.h"

namespace construct_test {

using kiln::Vec3;
inline constexpr float Step = 1.0f / 60.0f;

/// What one order event carried: the line (or none) and its amount at that moment.
struct Announced {
    Order* order = nullptr;
    int amount = -1;
};

class ConstructTest : public ::testing::Test {
protected:
    void SetUp() override {
        Kelvo::Events::CentralBus::InitOnLoad(world);
        Kelvo::Events::CentralBus::Subscribe(this, &ConstructTest::OnOrder);
        Kelvo::Events::CentralBus::Subscribe(this, &ConstructTest::OnSpecialOrder);
        ghostLook = &MakeMaterial({0.4f, 0.7f, 1, 0.35f});
        ghostLook->blend = kiln::BlendMode::Transparent;
    }

    kiln::Material& MakeMaterial(kiln::Color color) {
        auto m = std::make_shared<kiln::Material>();
        m->color = color;
        materials.push_back(m);
        return *m;
    }
    kiln::Material& Red() { return redLook ? *redLook : *(redLook = &MakeMaterial({0.85f, 0.2f, 0.2f, 1})); }
    kiln::Material& Blue() {
        return blueLook ? *blueLook : *(blueLook = &MakeMaterial({0.2f, 0.4f, 0.9f, 1}));
    }

    /// A brick template whose collider is `size` world units (2×1×2 brick units is 1, 0.4, 1).
    Brick& Template(Vec3 size, kiln::Material& look, bool special = false) {
        kiln::SceneObject& o = world.TemplateScene().CreateObject("Brick");
        auto& box = o.AddComponent<kiln::BoxCollider>();
        box.SetSize(size);
        box.SetCenter({0, size.y / 2, 0});
        auto& renderer = o.AddComponent<kiln::MeshRenderer>();
        renderer.mesh = kiln::MeshKind::Brick;
        renderer.size = size;
        renderer.SetSharedMaterial(kiln::Ref<kiln::Material>(&look));
        Brick& b = o.AddComponent<Brick>();
        b.special = special;
        b.collider = kiln::Ref<kiln::BoxCollider>(&box);
        b.meshRenderer = kiln::Ref<kiln::MeshRenderer>(&renderer);
        return b;
    }

    /// A construct whose authored bricks are `fabs`, in that hierarchy order, one above the
    /// other under a model object that is moved, turned and scaled. Not started yet.
    Construct& MakeConstruct(const std::vector<Brick*>& fabs) {
        kiln::SceneObject& root = world.CreateObject("Construct");
        root.GetTransform().SetPosition({10, 0, -4});
        kiln::SceneObject& plan = world.CreateObject("Blueprint");
        plan.GetTransform().SetParent(&root.GetTransform(), false);
        outline = &plan.AddComponent<kiln::Outline>();
        blueprint = &plan.AddComponent<ConstructBlueprint>();
        blueprint->blueprintMaterial = kiln::Ref<kiln::Material>(ghostLook);
        kiln::SceneObject& stackObject = world.CreateObject("Stack");
        stackObject.GetTransform().SetParent(&root.GetTransform(), false);
        stack = &stackObject.AddComponent<ConstructInventory>();
        kiln::SceneObject& model = world.CreateObject("Model");
        model.GetTransform().SetParent(&root.GetTransform(), false);
        model.GetTransform().SetLocalPosition({1, 0.5f, 2});
        model.GetTransform().SetLocalEulerAngles({0, 30, 0});
        model.GetTransform().SetLocalScale(Vec3(1.5f));
        authored.clear();
        for (std::size_t i = 0; i < fabs.size(); ++i) {
            Brick& b = kiln::Instantiate(*fabs[i], &model.GetTransform());
            b.GetTransform().SetLocalPosition({0, 0.5f * static_cast<float>(i), 0});
            authored.push_back(&b);
        }
        construct = &root.AddComponent<Construct>();
        construct->blueprint = kiln::Ref<ConstructBlueprint>(blueprint);
        construct->inventory = kiln::Ref<ConstructInventory>(stack);
        return *construct;
    }

    /// A live copy of `fab` somewhere off the construct.
    Brick& Loose(const Brick& fab) {
        return kiln::Instantiate(fab, nullptr, Vec3(0, 0, -10), kiln::QuatIdentity);
    }

    /// Hands `brick` to the construct's stack; it counts as flying in until `*release` is set.
    std::shared_ptr<bool> Fly(Brick& brick) {
        auto release = std::make_shared<bool>(false);
        stack->AddItem(brick, HoldUntil(release));
        return release;
    }
    static kiln::Routine HoldUntil(std::shared_ptr<bool> release) {
        while (!*release) co_await kiln::NextFrame();
    }
    /// Hands `brick` over and lets it land.
    void Deliver(Brick& brick) {
        *Fly(brick) = true;
        Frames(2);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.RunFrame(Step);
    }

    void OnOrder(Kelvo::Events::OrderChanged& e) {
        orders.push_back({e.order, e.order ? e.order->amount : -1});
    }
    void OnSpecialOrder(Kelvo::Events::SpecialOrderChanged& e) {
        specials.push_back({e.order, e.order ? e.order->amount : -1});
    }

    kiln::LogCapture log;
    kiln::World world{7};
    std::vector<std::shared_ptr<kiln::Material>> materials;
    kiln::Material* redLook = nullptr;
    kiln::Material* blueLook = nullptr;
    kiln::Material* ghostLook = nullptr;

    Construct* construct = nullptr;
    ConstructBlueprint* blueprint = nullptr;
    ConstructInventory* stack = nullptr;
    kiln::Outline* outline = nullptr;
    std::vector<Brick*> authored;
    std::vector<Announced> orders;
    std::vector<Announced> specials;
};

}  // namespace construct_test
