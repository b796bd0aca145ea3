#pragma once

#include <algorithm>

#include <string>

#include "game/authoring/LevelCondition.h"
#include "game/machines/MachineInventory.h"
#include "kiln/core/Ref.h"
#include "kiln/render/TextRenderer.h"

/// `DeliveryQuota`: met once `quota` bricks have landed on `stack` (a drop-off: an input stack
/// that no machine takes from). It counts landings, not what lies there now, so a brick that
/// something takes away again still counts. `label`, when set, shows "delivered/quota" above
/// the stack, so the player can see how far the level is. It sits on the drop-off, whose name
/// it reports. Its stack takes no more than the quota: once the bricks landed and flying there
/// make it up, the stack refuses more (a player standing by it keeps the rest).
class DeliveryQuota : public LevelCondition, public IntakeCap {
    KILN_OBJECT(DeliveryQuota, LevelCondition)
public:
    kiln::Ref<MachineInventory> stack;  ///< the stack the bricks go to; set by the author
    int quota = 10;  ///< bricks to deliver; at least 1
    kiln::Ref<kiln::TextRenderer> label;  ///< optional sign showing the progress
    /// World units above the stack's base that its pile is drawn to: bricks resting higher are
    /// hidden (they still count; the sign says how many landed), so a full pad never stands
    /// between the camera and the character. 0: all are drawn.
    float maxShownHeight = 2.0f;

    void Reflect(kiln::FieldVisitor& v) override;
    std::string FieldProblem() const override;

    bool IsMet() const override { return delivered >= quota; }
    std::string Progress() const override;
    std::string Shortfall() const override;
    Tally Count() const override { return {std::min(delivered, quota), quota, "bricks"}; }

    int Delivered() const { return delivered; }
    /// Bricks still to land, not counting those already flying to the stack.
    int Remaining() const;
    int IntakeRoom() const override { return Remaining(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void StackChanged();
    void ShowProgress();
    void CapShownHeight();

    kiln::Ref<MachineInventory> watched;
    int delivered = 0;
    int lastStackCount = 0;
};
