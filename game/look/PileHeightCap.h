#pragma once

#include <optional>
#include <vector>

#include "game/bricks/Brick.h"
#include "game/inventory/Inventory.h"
#include "kiln/core/Component.h"
#include "kiln/core/Ref.h"
#include "kiln/render/Camera.h"
#include "kiln/render/TextRenderer.h"

/// Shows the settled bricks of `stack` (from the `from`th up) whose tops lie at most `maxHeight`
/// above the stack's base, and those resting on the base itself however tall, and hides the
/// others; returns how many it hid. Bricks still flying in are left alone.
int ShowPileUpTo(const Inventory<Brick>& stack, float maxHeight, std::size_t from = 0);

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
    /// The pile is looked at after everything has moved, in a frame its stack changed (bricks
    /// above a taken one have dropped into its place by then) and once a landing's pop is over,
    /// from the lowest brick that may have moved up: a pile that stands still costs nothing,
    /// however many stacks a yard has, and a landing costs a look at one brick.
    void LateUpdate() override;

private:
    /// Bricks hidden here that have left the stack show again at once, before whoever takes
    /// them decides how to draw them.
    void StackChanged();

    kiln::Ref<Inventory<Brick>> stack;
    std::vector<kiln::Ref<Brick>> hidden;
    kiln::Ref<kiln::Camera> camera;  ///< the main camera the count label faces
    static constexpr std::size_t NothingToLook = static_cast<std::size_t>(-1);
    std::size_t lookFrom = 0;  ///< the lowest brick to look at in the next LateUpdate
    std::size_t knownCount = 0;  ///< settled bricks at the last change
    std::optional<double> lookAgainAt;  ///< game time at which to look again, once a pop is over
    std::size_t lookAgainFrom = NothingToLook;
};
