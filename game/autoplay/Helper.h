#pragma once

#include <vector>

#include "game/machines/MachineInventory.h"
#include "game/player/Player.h"
#include "kiln/core/Component.h"
#include "kiln/core/Math.h"
#include "kiln/core/Ref.h"

/// `Helper`: a hired worker, a second character that runs one route on its own: it fetches
/// bricks from `from` (an output stack) and brings them to `to` (a drop-off, a machine's
/// intake), again and again. It walks the paths the auto-player plans (around what stands in
/// the way), and picks up and hands over by the player's own rules: its `worker` is a `Player`
/// like the player's character, steered through the same joystick handler, taking bricks it
/// touches and handing them over while it stands by a stack that takes them. It is hired by
/// being switched on (an upgrade pad opens it); upgrades apply to it as to the player.
class Helper : public kiln::Component {
    KILN_OBJECT(Helper, kiln::Component)
public:
    kiln::Ref<Player> worker;
    kiln::Ref<MachineInventory> from;
    kiln::Ref<MachineInventory> to;

    void Reflect(kiln::FieldVisitor& v) override;
    std::string FieldProblem() const override;

    /// Bricks it has handed over so far.
    int Delivered() const { return delivered; }
    bool Giving() const { return giving; }

protected:
    void Start() override;
    void Update() override;

private:
    kiln::Vec2 At() const;
    void Steer(kiln::Vec2 direction);

    bool giving = false;
    int delivered = 0;
    int lastCarried = 0;
    double lastChange = 0;
    double nextPlan = 0;
    double stepOffUntil = 0;
    std::vector<kiln::Vec2> path;
    std::size_t corner = 0;
};
