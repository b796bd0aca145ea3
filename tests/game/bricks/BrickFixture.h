#pragma once
/// Brick templates built in code: a template object (never awake) with a box collider, a mesh
/// renderer drawing a shared material, and a Brick naming both.

#include "game/bricks/Brick.h"

#include "kiln/content/Instantiate.h"
#include "kiln/core/World.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace bricks_test {

class BrickTest : public ::testing::Test {
protected:
    kiln::World world{5};
    std::vector<std::shared_ptr<kiln::Material>> materials;  ///< assets live as long as the test

    kiln::Material& MakeMaterial(kiln::Color color, const std::string& name = "Colour") {
        auto m = std::make_shared<kiln::Material>();
        m->color = color;
        m->SetName(name);
        materials.push_back(m);
        return *m;
    }

    /// A brick template with a collider of `size` around `center`.
    Brick& Template(kiln::Vec3 size, kiln::Material* material = nullptr, kiln::Vec3 center = {0, 0, 0}) {
        kiln::SceneObject& o = world.TemplateScene().CreateObject("Brick");
        auto& box = o.AddComponent<kiln::BoxCollider>();
        box.SetSize(size);
        box.SetCenter(center);
        auto& renderer = o.AddComponent<kiln::MeshRenderer>();
        renderer.mesh = kiln::MeshKind::Brick;
        renderer.size = size;
        if (material) renderer.SetSharedMaterial(kiln::Ref<kiln::Material>(material));
        Brick& brick = o.AddComponent<Brick>();
        brick.collider = kiln::Ref<kiln::BoxCollider>(&box);
        brick.meshRenderer = kiln::Ref<kiln::MeshRenderer>(&renderer);
        return brick;
    }

    Brick& Make(const Brick& fab, kiln::Vec3 at = {0, 0, 0}) {
        return kiln::Instantiate(fab, nullptr, at, kiln::QuatIdentity);
    }

    static kiln::Color Drawn(const Brick& brick) { return brick.meshRenderer->DrawnMaterial()->color; }
};

}  // namespace bricks_test
