#pragma once

#include "game/bricks/InventoryItem.h"

#include "kiln/core/Math.h"
#include "kiln/core/Ref.h"
#include "kiln/physics/BoxCollider.h"
#include "kiln/render/Material.h"
#include "kiln/render/MeshRenderer.h"
#include "kiln/render/Sprite.h"

#include <memory>

/// `Brick`: the one item the game's stacks hold. A component on a small object with a box
/// collider (its bounds and its size in brick units) and a mesh renderer (its look). Every
/// live brick is a copy of a brick template and draws with its template's material, shared
/// with every brick of that colour; tinting one (`SetColor(Color)`) gives it a private copy
/// first, so recolouring one brick never recolours another. Owned by the scene; destroyed by
/// whoever consumes it (a machine, a customer, a construct).
///
/// Brick units: x and z count half world units of the collider's size, rounded to the nearest
/// whole number (ties to even); y counts layers of 0.4 units, not rounded.
class Brick : public InventoryItem {
    KILN_OBJECT(Brick, InventoryItem)
public:
    kiln::Ref<kiln::BoxCollider> collider;  ///< its centre and size are the brick's bounds
    kiln::Ref<kiln::MeshRenderer> meshRenderer;  ///< its material carries the brick's colour
    kiln::Ref<kiln::Sprite> icon;  ///< shown on request boards and signs
    bool special = false;  ///< the template is a special brick

    void Reflect(kiln::FieldVisitor& v) override;

    bool IsSpecial() const { return special; }
    kiln::Sprite* Icon() const { return icon.Get(); }
    /// The logical colour every colour match uses.
    kiln::Color Color() const { return color; }
    /// The brick's current material: the one `SetColor(material)` gave, else its private copy
    /// once it was tinted, else the material it was made with.
    kiln::Material* Material() const { return material.get(); }
    /// Size in brick units, worked out from the collider on first use and kept (a size whose
    /// x is 0 is worked out again on every call).
    kiln::Vec3 BrickSize() const;

    /// Nothing: a brick does nothing when a stack takes it.
    void AddedToInventory() override {}
    kiln::Bounds GetInventoryBounds() const override { return GetBounds(); }
    /// Centre and half size of the collider, in the brick's own space (none without one).
    kiln::Bounds GetBounds() const;

    /// Draws with `material` (shared) without changing `Color` or `Material`, so colour
    /// matching is unaffected (the blueprint's ghost look).
    void SetMaterial(kiln::Material* material);
    /// Draws with `material` (shared with every brick given it) and takes its colour.
    void SetColor(kiln::Material* material);
    /// Takes `color` and tints this brick's own material copy with it (made first when the
    /// brick draws with a shared material).
    void SetColor(kiln::Color color);

protected:
    /// Reads the colour and the material it is made with.
    void Awake() override;

private:
    // Every live brick pays for each byte here: the flags follow `special`, and the bounds
    // are the collider's, read when asked rather than kept.
    /// `material` is the one the brick was made with, not one `SetColor(material)` gave: a
    /// tint makes the private copy the brick's material.
    bool madeMaterial = false;
    /// `material` is the brick's private copy (a tint made it, or it was made without one).
    bool ownCopy = false;
    mutable kiln::Vec3 size{0, 0, 0};
    kiln::Color color{1, 1, 1, 1};
    /// Owns the private copy, so it outlives the renderer's switch to another look; shares
    /// the template's material otherwise.
    std::shared_ptr<kiln::Material> material;
};
