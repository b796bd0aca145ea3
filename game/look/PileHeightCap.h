#pragma once

#include <vector>

#include "game/bricks/Brick.h"
#include "game/inventory/Inventory.h"
#include "kiln/core/Component.h"
#include "kiln/core/Ref.h"
#include "kiln/render/TextRenderer.h"

/// Shows the settled bricks of `stack` whose tops lie at most `maxHeight` above the stack's
/// base, and those resting on the base itself however tall, and hides the others; returns how
/// many it hid. Bricks still flying in are left alone.
int ShowPileUpTo(const Inventory<Brick>& stack, float maxHeight);

/// `PileHeightCap`: a tall pile on a pad (a producer's output, a machine's finished bricks)
/// stands between the camera and a character behind it, so the pile of the brick stack on the
/// same object is drawn no higher than `maxShownHeight` above the stack's base. The bricks
/// above are hidden, not gone: they are picked up as ever, and `countLabel` then says how many
/// the stack holds, so the player still knows what is there. A brick that leaves the stack is
/// shown again.
class PileHeightCap : public kiln::Component {
    KILN_OBJECT(PileHeightCap, kiln::Component)
public:
    float maxShownHeight = 2.0f;  ///< world units above the stack's base
    kiln::Ref<kiln::TextRenderer> countLabel;

    void Reflect(kiln::FieldVisitor& v) override;
    std::string FieldProblem() const override;

    /// Bricks of the stack hidden now.
    int HiddenCount() const { return static_cast<int>(hidden.size()); }

protected:
    void Awake() override;
    /// Bricks settle, and drop into gaps below them, between the stack's notices: the pile is
    /// looked at once a frame, after everything has moved.
    void LateUpdate() override;

private:
    /// Bricks hidden here that have left the stack show again at once, before whoever takes
    /// them decides how to draw them.
    void StackChanged();

    kiln::Ref<Inventory<Brick>> stack;
    std::vector<kiln::Ref<Brick>> hidden;
};
