#pragma once

#include "game/machines/MachineConverter.h"
#include "kiln/anim/Animator.h"
#include "kiln/core/Ref.h"
#include "kiln/core/Routine.h"
#include "kiln/core/Transform.h"

/// `MachineConverterFlat`: presses each brick it takes into a plate of the same footprint and
/// 0.3 times the height. A work: the brick flies onto `brickFlatPosition`; the animator's
/// "Flat" trigger is set; 0.4 s later the brick is destroyed and, when the catalogue has a
/// template of size (x, y × 0.3, z), the plate appears at the pressing point in the input's
/// colour; 0.1 s later it flies to the output stack. Unlike the chop and special machines'
/// output, the plate does not count in the output stack while it flies: it aims at the place
/// after everything there when its flight starts and is added at once when it lands.
class MachineConverterFlat : public MachineConverter {
    KILN_OBJECT(MachineConverterFlat, MachineConverter)
public:
    kiln::Ref<kiln::Animator> animator;  ///< receives "Flat"
    kiln::Ref<kiln::Transform> brickFlatPosition;  ///< where a brick is pressed and the plate made

    void Reflect(kiln::FieldVisitor& v) override;

    /// The animator id of "Flat".
    static inline const int FlatAF = kiln::Animator::StringToHash("Flat");
    /// Seconds from the "Flat" trigger to the plate, and from the plate to its flight.
    static constexpr float PressDelay = 0.4f;
    static constexpr float ThrowDelay = 0.1f;
    /// The plate's height as a share of the input's.
    static constexpr float HeightFactor = 0.3f;
    /// The size of the plate pressed from a brick of `size`.
    static kiln::Vec3 PlateSize(kiln::Vec3 size) { return {size.x, size.y * HeightFactor, size.z}; }

    /// A plate of `in`'s colour, when the catalogue has a template of its size.
    std::optional<BrickKind> ProductOf(const BrickKind& in) const override {
        return Resized(in, PlateSize(in.size));
    }

protected:
    kiln::Routine DoWorkCo(kiln::Ref<Brick> brick) override;

private:
    /// The flight of an input brick onto the pressing point (its height read as it is now).
    kiln::Routine MoveBrickIn(kiln::Ref<Brick> brick);
    /// The plate's flight to the output stack, aimed `yOffset` above its place there (asked
    /// once, at the start); adds it to the stack at once on landing.
    kiln::Routine MoveBrickOut(kiln::Ref<Brick> brick, float yOffset);
};
