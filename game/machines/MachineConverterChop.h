#pragma once

#include "game/machines/MachineConverter.h"
#include "kiln/anim/Animator.h"
#include "kiln/core/Ref.h"
#include "kiln/core/Routine.h"
#include "kiln/core/Transform.h"

/// `MachineConverterChop`: cuts each brick it takes into two halves of half the depth. A work:
/// the brick flies onto `brickChopPosition`; the animator's "Chop" trigger is set; 0.3 s later
/// two bricks of the template of size (x, y, z × 0.5), in the input's colour, appear a quarter
/// of the input's depth before and behind it along world z; the input brick is destroyed
/// (also when there is no such template: then nothing is made); the halves fly, first then
/// second, into the output stack, counting there as arriving from the start of their flights.
class MachineConverterChop : public MachineConverter {
    KILN_OBJECT(MachineConverterChop, MachineConverter)
public:
    kiln::Ref<kiln::Animator> animator;  ///< receives "Chop"
    kiln::Ref<kiln::Transform> brickChopPosition;  ///< where a brick is thrown and cut

    void Reflect(kiln::FieldVisitor& v) override;

    /// The animator id of "Chop".
    static inline const int ChopAF = kiln::Animator::StringToHash("Chop");
    /// Seconds from the "Chop" trigger to the halves.
    static constexpr float ChopDelay = 0.3f;
    /// Halves cut from one brick, and their depth as a share of the brick's.
    static constexpr int HalvesPerBrick = 2;
    static constexpr float DepthFactor = 0.5f;
    /// The size of the halves cut from a brick of `size`.
    static kiln::Vec3 HalfSize(kiln::Vec3 size) { return {size.x, size.y, size.z * DepthFactor}; }

    /// Halves of `in`'s colour, when the catalogue has a template of their size.
    std::optional<BrickKind> ProductOf(const BrickKind& in) const override {
        return Resized(in, HalfSize(in.size));
    }
    /// Two products of every brick.
    MachineBatch Batch() const override;

protected:
    kiln::Routine DoWorkCo(kiln::Ref<Brick> brick) override;
    /// Two halves a brick.
    int OutputOfNextWork() const override { return HalvesPerBrick; }

private:
    /// The flight of an input brick onto the chopping point (its height read as it is now).
    kiln::Routine MoveBrickIn(kiln::Ref<Brick> brick);
    /// Runs on a half, handed to the output stack: the flight to its place there (asked once).
    static kiln::Routine MoveBrickOut(kiln::Ref<Brick> brick, kiln::Ref<MachineInventory> output);
};
