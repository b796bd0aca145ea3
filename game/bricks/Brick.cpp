#include "game/bricks/Brick.h"

#include "kiln/content/Fields.h"
#include "kiln/core/Log.h"
#include "kiln/core/SceneObject.h"

#include <cmath>

namespace {

/// The owning pointer of a material (none when no shared_ptr owns it).
std::shared_ptr<kiln::Material> OwnerOf(kiln::Material& m) {
    return std::static_pointer_cast<kiln::Material>(m.weak_from_this().lock());
}

}  // namespace

void Brick::Reflect(kiln::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("special", special);
    v.Field("collider", collider);
    v.Field("meshRenderer", meshRenderer);
    v.Field("icon", icon);
}

void Brick::Awake() {
    if (!collider.Get())
        kiln::Log::Error("Brick on '{}': field 'collider' names no box collider; the brick has no bounds",
                         Name());
    kiln::MeshRenderer* renderer = meshRenderer.Get();
    if (!renderer) {
        kiln::Log::Error(
            "Brick on '{}': field 'meshRenderer' names no mesh renderer; the brick has no material", Name());
        return;
    }
    // Thousands of bricks share their template's material; a private copy waits for a tint.
    if (kiln::Material* shared = renderer->SharedMaterial()) {
        color = shared->color;
        material = OwnerOf(*shared);
    } else {
        material = OwnerOf(renderer->GetMaterial());
        ownCopy = true;
    }
    madeMaterial = true;
}

kiln::Bounds Brick::GetBounds() const {
    const kiln::BoxCollider* box = collider.Get();
    if (!box) return {};
    return kiln::Bounds{box->Center(), box->Size() * 0.5f};
}

kiln::Vec3 Brick::BrickSize() const {
    if (size.x != 0) return size;
    const kiln::BoxCollider* box = collider.Get();
    if (!box) return size;
    kiln::Vec3 s = box->Size();
    // nearbyint rounds halves to even in the default rounding mode.
    size = kiln::Vec3(std::nearbyint(s.x * 2.0f), s.y / 0.4f, std::nearbyint(s.z * 2.0f));
    return size;
}

void Brick::SetMaterial(kiln::Material* drawn) {
    if (kiln::MeshRenderer* renderer = meshRenderer.Get())
        renderer->SetSharedMaterial(kiln::Ref<kiln::Material>(drawn));
}

void Brick::SetColor(kiln::Material* newMaterial) {
    if (!newMaterial) {
        kiln::Log::Warning("Brick on '{}': SetColor was given no material; the brick keeps its colour",
                           Name());
        return;
    }
    if (kiln::MeshRenderer* renderer = meshRenderer.Get())
        renderer->SetSharedMaterial(kiln::Ref<kiln::Material>(newMaterial));
    material = OwnerOf(*newMaterial);
    madeMaterial = false;
    ownCopy = false;
    color = newMaterial->color;
}

void Brick::SetColor(kiln::Color newColor) {
    color = newColor;
    kiln::MeshRenderer* renderer = meshRenderer.Get();
    if (!renderer) return;
    // Tinting the material it was made with (not a look `SetMaterial` put on) makes the copy
    // its own.
    const bool adopt = madeMaterial && !ownCopy && renderer->SharedMaterial() == material.get();
    kiln::Material& own = renderer->GetMaterial();
    own.color = newColor;
    if (adopt) {
        material = OwnerOf(own);
        ownCopy = true;
    }
}
