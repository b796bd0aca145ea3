#pragma once
/// `MachineConverter`: base of the converting machines (chop, flat, special). Each frame its
/// work loop takes the top settled brick of the input stack, at most one per `workDuration`
/// seconds, moves it under the machine and starts the concrete machine's work routine on it;
/// works may overlap. Output templates are looked up by size in the brick catalogue, fetched
/// once from `Main` → `Variables` → `brickDB`. The flights of bricks into and out of the
/// machines share one arc flight (`ArcFlight`).
///
/// A machine waits while its output stack has no room for what the next work would make (as
/// a producer waits for room): the bricks already there or arriving, plus those that works
/// still running will add, plus the next work's, stay within the stack's `Max`. So an output
/// never holds more than a player can take off it.
///
/// Each concrete machine states what it makes (`MachineProduct`) from the same rule its work
/// follows: the auto-player plans with that statement.

#include "game/bricks/Brick.h"
#include "game/bricks/BrickDB.h"
#include "game/machines/MachineInventory.h"
#include "game/machines/MachineProduct.h"

#include "kiln/core/Component.h"
#include "kiln/core/Math.h"
#include "kiln/core/Ref.h"
#include "kiln/core/Routine.h"
#include "kiln/core/Transform.h"

class MachineConverter : public kiln::Component, public MachineProduct {
    KILN_ABSTRACT(MachineConverter, kiln::Component)
public:
    float workDuration = 1.0f;  ///< seconds of game time between the starts of two works
    kiln::Ref<MachineInventory> inputInventory;  ///< where bricks wait to be worked
    kiln::Ref<MachineInventory> outputInventory;  ///< where made bricks go

    /// Works still running end here, while the room they hold can still be given back.
    ~MachineConverter() override { StopAllRoutines(); }

    void Reflect(kiln::FieldVisitor& v) override;

    /// The first catalogue template of `size`; false and none when there is none (or no
    /// catalogue can be found, which is logged once per machine).
    bool TryGetBrickFab(kiln::Vec3 size, Brick*& fab) const;

    /// Game time at which the last work started (0 before any).
    double LastWorkStartedTime() const { return lastWorkStartedTime; }

    /// Lateral speed of the arc flight, units per second; its apex lies this far above the
    /// higher end.
    static constexpr float FlightSpeed = 10.0f;
    static constexpr float FlightApexLift = 0.4f;

    /// Bricks that works now running will still add to the output stack.
    int PendingOutput() const { return pendingOutput; }

protected:
    /// A brick of `in`'s colour and the catalogue template of `size` (the chop's and the flat
    /// machine's product), or none when the catalogue has no template of that size.
    std::optional<BrickKind> Resized(const BrickKind& in, kiln::Vec3 size) const;

    /// The work routine for one brick just taken from the input stack (already a child of the
    /// machine); runs on the machine.
    virtual kiln::Routine DoWorkCo(kiln::Ref<Brick> brick) = 0;
    /// How many bricks the next work will put into the output stack (room is kept for them
    /// until that work ends).
    virtual int OutputOfNextWork() const { return 1; }

    /// The work loop (a machine with its own Update calls this one).
    void Update() override;

    /// The arc flight of a brick to `target`: set up on its first step from where the brick
    /// is, then one step per frame until the brick is falling and no higher than the target
    /// height — the current world height of `heightFrom`, or `target.y` without one. The
    /// brick stays where the flight ends. A target straight above or below the brick has no
    /// arc: the brick is put on the target at once. A flight routine awaits it with named
    /// arguments (`co_await ArcFlight(brick, q, point)`): g++ 12 mishandles temporaries with
    /// destructors made inside a `co_await` expression.
    static kiln::Routine ArcFlight(kiln::Ref<Brick> brick, kiln::Vec3 target,
                                   kiln::Ref<kiln::Transform> heightFrom);
    /// The throw of that arc flight from where `brick` is to `target`; false, with the brick
    /// put on the target, when there is no arc.
    static bool LaunchArc(Brick& brick, kiln::Vec3 target, kiln::Vec3& velocity, float& gravity);

    /// The output stack, or none after logging once that the field names none (the work's
    /// output is then lost).
    MachineInventory* OutputOrLog();
    /// Logs once that the work point `field` names no transform (bricks are then worked
    /// where they are).
    void LogMissingWorkPoint(const char* field);

private:
    /// Whether the output stack has room for the next work's bricks beside what is there, on
    /// its way, or still to come from works running; logs once when it never can have.
    bool OutputHasRoom();
    /// Runs one work, holding room in the output stack for `products` bricks until it ends
    /// (however it ends: finished, or stopped with the machine).
    kiln::Routine Work(kiln::Ref<Brick> brick, int products);

    double lastWorkStartedTime = 0;
    int pendingOutput = 0;
    bool roomProblemLogged = false;
    /// The catalogue, fetched on the first look-up (also by a planner asking the product).
    mutable kiln::Ref<BrickDB> brickDB;
    bool inputProblemLogged = false;
    mutable bool catalogueProblemLogged = false;
    bool outputProblemLogged = false;
    bool workPointProblemLogged = false;
};
