#pragma once

#include <string>
#include <vector>

#include "game/events/SpecialOrderChanged.h"
#include "game/machines/MachineConverter.h"
#include "kiln/core/Math.h"
#include "kiln/core/Ref.h"
#include "kiln/core/Routine.h"
#include "kiln/core/Transform.h"
#include "kiln/render/SpriteRenderer.h"
#include "kiln/render/TextRenderer.h"

/// `MachineConverterSpecial`: counts `brickToSpecial` ordinary bricks of any kind into one
/// special brick: the brick and colour of the latest special order (`SpecialOrderChanged` on
/// the central bus, subscribed as soon as the machine is made — so it hears the order a
/// construct raises on its first frame wherever the two stand in the level file — and left
/// when it is destroyed).
/// Each work switches the taken brick off (it stays, inactive, under the machine) and shows
/// the count on the counter sign ("3/4"). The work that completes the batch makes the special
/// brick at `outSpawn`, tinted with the order's colour, and throws it into the output stack;
/// 0.3 s later the sign reads 0 and the intake is cleared; 1.2 s after that the count starts
/// again, so for about 1.5 s the intake (`MachineSpecialInInventory`) takes nothing.
///
/// A batch completed before any special order has arrived keeps its bricks and throws
/// nothing: the batch waits, the sign at its full count and the intake refusing, until an
/// order arrives; then the special brick is made and the batch ends as above.
class MachineConverterSpecial : public MachineConverter {
    KILN_OBJECT(MachineConverterSpecial, MachineConverter)
public:
    std::int32_t brickToSpecial = 4;  ///< bricks needed for one special brick
    kiln::Ref<kiln::TextRenderer> brickCountTxt;  ///< the counter sign
    kiln::Ref<kiln::SpriteRenderer> outputIcon;  ///< shows the brick to be made
    kiln::Ref<kiln::Transform> outSpawn;  ///< where the special brick appears (world pose)

    void Reflect(kiln::FieldVisitor& v) override;

    /// Seconds from throwing the special brick to clearing the sign and the intake, and from
    /// there to taking bricks again.
    static constexpr float ClearDelay = 0.3f;
    static constexpr float RestDelay = 1.2f;

    /// Bricks consumed towards the current special brick.
    int BrickCount() const { return brickCount; }
    int MaxBricks() const { return brickToSpecial; }
    bool IsFull() const { return brickCount >= brickToSpecial; }
    /// What the next special brick copies, and its colour (none before the first order).
    Brick* OutputFab() const { return outputFab.Get(); }
    kiln::Color OutputColor() const { return outputColor; }

    /// The special brick the next batch makes, of whatever ordinary brick (none for a special
    /// one, and none before the first order).
    std::optional<BrickKind> ProductOf(const BrickKind& in) const override;
    /// One special brick of every `brickToSpecial` bricks, whichever they are; the bricks
    /// already counted are out of sight. Nothing is made before the first order.
    MachineBatch Batch() const override;

    /// A special order with a positive amount sets the next special brick's kind and colour
    /// and shows its icon, tinted; one of 0 or less changes nothing.
    void SpecialOrderChangedHandler(Kelvo::Events::SpecialOrderChanged& data);
    /// The counter sign shows "{count}/{total}".
    void SetBrickCounterText(int count, int total);

protected:
    /// Subscribes to the special order.
    void Awake() override;
    /// Shows 0 of the total.
    void Start() override;
    /// Leaves the central bus.
    void OnDestroy() override;
    kiln::Routine DoWorkCo(kiln::Ref<Brick> brick) override;
    /// Only the brick that completes a batch makes a special brick.
    int OutputOfNextWork() const override { return brickCount + 1 >= brickToSpecial ? 1 : 0; }

private:
    /// Runs on the special brick, handed to the output stack: the flight to its place there.
    static kiln::Routine MoveBrickOut(kiln::Ref<Brick> brick, kiln::Ref<MachineInventory> output);
    /// Makes and throws the special brick of the complete batch.
    void ThrowSpecial();

    int brickCount = 0;
    kiln::Ref<Brick> outputFab;
    kiln::Color outputColor{1, 1, 1, 1};
    bool subscribed = false;
    /// The bricks consumed towards the current special brick (for the trace).
    std::vector<kiln::Ref<Brick>> batch;
};
