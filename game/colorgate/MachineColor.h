#pragma once

#include <cstdint>
#include <vector>

#include "game/machines/MachineProduct.h"
#include "kiln/anim/ParticleSystem.h"
#include "kiln/core/Component.h"
#include "kiln/core/Math.h"
#include "kiln/core/Ref.h"
#include "kiln/render/Material.h"
#include "kiln/render/SpriteRenderer.h"

class Player;

/// `MachineColor`: a gate that paints the player's carried bricks. It sits on an object with
/// a trigger collider; when the player walks through from one side of the gate's plane to the
/// other, every brick settled in the player's stack takes `color` (its material and its
/// colour). The side of a point is the sign of the gate's forward axis dotted with the
/// direction from the gate to the point, 0 counting as in front; a crossing is seen only
/// between two physics steps the player spends inside (or its entry and the first such step),
/// never on entering or leaving alone. The effects of `colorFxs` play, in the gate's colour
/// (each keeping its own alpha), while the player is inside.
///
/// What comes out of the gate (`MachineProduct`) is what goes in, in the gate's colour; a gate
/// without a colour makes nothing.
///
/// The player's body brings several colliders (its capsule, its pick-up trigger, the bricks it
/// carries): the player enters with the first of them and leaves with the last.
class MachineColor : public kiln::Component, public MachineProduct {
    KILN_OBJECT(MachineColor, kiln::Component)
public:
    kiln::Ref<kiln::Material> color;  ///< what the gate paints with
    kiln::Ref<kiln::SpriteRenderer> colorMark;  ///< tinted in the gate's colour
    std::vector<kiln::Ref<kiln::ParticleSystem>> colorFxs;  ///< play while the player is inside

    void Reflect(kiln::FieldVisitor& v) override;

    /// Shows `newColor`'s colour on the mark and as the effects' start colour (each keeping
    /// its alpha); the paint itself stays `color`.
    void SetColor(kiln::Material* newColor);

    /// A brick of `in`'s size painted in `color`.
    std::optional<BrickKind> ProductOf(const BrickKind& in) const override;
    /// One painted brick of every brick carried through; none without a colour.
    MachineBatch Batch() const override;

    /// The side on which the player was last seen: 0 or more in front, below 0 behind.
    float LastPlayerSide() const { return lastPlayerSide; }
    /// The side of world point `p` (see above), before taking its sign.
    float SideOf(kiln::Vec3 p) const;

    void OnTriggerEnter(kiln::Collider& other) override;
    void OnTriggerStay(kiln::Collider& other) override;
    void OnTriggerExit(kiln::Collider& other) override;

protected:
    void Start() override;
    /// A gate switched off hears no exits: it forgets who was inside and stops its effects.
    void OnDisable() override;

private:
    static float Sign(float v) { return v >= 0 ? 1.0f : -1.0f; }
    void Repaint(Player& player);

    float lastPlayerSide = 0;
    std::vector<std::uint64_t> playerCollidersInside;
};
