/*
 * Runs the shared half of a converting machine: when to start a work, whether its output will fit,
 * and how bricks fly. Update passes a brick through the time check, the room check and the input
 * stack, then starts Work, which wraps the concrete machine's DoWorkCo. pendingOutput is shared
 * between overlapping works: each one raises it while running, and OutputHasRoom reads it before
 * the next may start. Resized and TryGetBrickFab serve both the works and the product forecasts.
 * Configuration faults are logged once per machine through separate flags, so a bad level file
 * does not flood the log each frame.
 */
#include "game/machines/MachineConverter.h"

#include "game/spine/Main.h"
#include "kelvo/base/trajectory/BallisticTrajectory.h"

#include "kiln/content/Fields.h"
#include "kiln/core/Log.h"
#include "kiln/core/World.h"

#include <algorithm>

void MachineConverter::Reflect(kiln::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("workDuration", workDuration);
    v.Field("inputInventory", inputInventory);
    v.Field("outputInventory", outputInventory);
}

// Clears `fab` first, so a caller sees null after a failure. The catalogue reference is mutable
// because const forecasts such as ProductOf may be the first to need it.
bool MachineConverter::TryGetBrickFab(kiln::Vec3 size, Brick*& fab) const {
    fab = nullptr;
    if (!brickDB) {
        Main* main = Main::Instance();
        ::Variables* variables = main ? main->Variables() : nullptr;
        if (variables) brickDB = variables->brickDB;
        if (!brickDB) {
            // Asked again on every look-up, so a catalogue set later is found; said once.
            if (!catalogueProblemLogged)
                kiln::Log::Error(
                    "{} on '{}': no brick catalogue: Main's Variables has no BrickDB in field 'brickDB'",
                    ClassName(), Name());
            catalogueProblemLogged = true;
            return false;
        }
    }
    return brickDB->TryGetBrickFabBySize(size, fab);
}

std::optional<BrickKind> MachineConverter::Resized(const BrickKind& in, kiln::Vec3 size) const {
    Brick* fab = nullptr;
    // Needs both a successful look-up and a non-null template, since the special flag is read from
    // the template. The resulting size is the requested one.
    if (!TryGetBrickFab(size, fab) || !fab) return std::nullopt;
    return BrickKind{size, in.color, fab->IsSpecial()};
}

void MachineConverter::Update() {
    const double now = GetWorld().GetClock().Time();
    // The last start time begins at 0, so with a duration of 1 nothing starts before the clock
    // reads 1. After a start at 3.0, a frame at 3.9 returns here and one at 4.0 goes on.
    if (now < lastWorkStartedTime + workDuration) return;
    MachineInventory* input = inputInventory.Get();
    if (!input) {
        if (!inputProblemLogged) {
            inputProblemLogged = true;
            kiln::Log::Error(
                "{} on '{}': field 'inputInventory' names no MachineInventory; the machine never works",
                ClassName(), Name());
        }
        return;
    }
    // Room is checked before a brick is taken, because a brick removed from the input is not put
    // back.
    if (!OutputHasRoom()) return;
    Brick* brick = nullptr;
    // An empty input leaves the last start time alone, so the machine tries again next frame
    // instead of waiting out another duration.
    if (!input->TryRemoveTopItem(brick)) return;
    brick->GetTransform().SetParent(&GetTransform(), true);
    // The output count is read before the work runs. A machine whose answer depends on its own
    // progress, like the special one, thus reserves the number that OutputHasRoom has just tested.
    StartRoutine(Work(kiln::Ref<Brick>(brick), OutputOfNextWork()));
    lastWorkStartedTime = now;
}

bool MachineConverter::OutputHasRoom() {
    const MachineInventory* output = outputInventory.Get();
    if (!output) return true;  // the work's output is lost, and said so, when it is made
    const int products = OutputOfNextWork();
    // More products than Max cannot fit even in an empty stack, so this is logged as a permanent
    // stop; the return below then yields false each time.
    if (products > output->Max() && !roomProblemLogged) {
        roomProblemLogged = true;
        kiln::Log::Error(
            "{} on '{}': its output stack '{}' holds at most {} bricks and one work makes {}; "
            "the machine never works",
            ClassName(), Name(), output->Name(), output->Max(), products);
    }
    // With Max 10, 6 bricks there, 2 pending and 2 to make, 10 <= 10 lets the work start; with 7
    // there it waits. A work that makes 0 bricks still passes when the stack is exactly full.
    return output->Count() + pendingOutput + products <= output->Max();
}

namespace {

/// Room held in a machine's output stack for one work's bricks, given back when the work's
/// routine ends or is stopped.
class HeldRoom {
public:
    HeldRoom(int& count, int bricks) : pending(count), products(bricks) { pending += products; }
    ~HeldRoom() { pending -= products; }
    // A copy would subtract the same bricks a second time when destroyed, so copying is ruled out.
    HeldRoom(const HeldRoom&) = delete;
    HeldRoom& operator=(const HeldRoom&) = delete;

private:
    int& pending;
    int products;
};

}  // namespace

// `products` is a fixed copy, so the amount given back equals the amount held even if
// OutputOfNextWork changes its answer while the work runs.
kiln::Routine MachineConverter::Work(kiln::Ref<Brick> brick, int products) {
    // The routine runs on this machine, so the count it holds lives as long as the machine.
    const HeldRoom held(pendingOutput, products);
    co_await DoWorkCo(std::move(brick));
}

MachineInventory* MachineConverter::OutputOrLog() {
    MachineInventory* output = outputInventory.Get();
    if (!output && !outputProblemLogged) {
        outputProblemLogged = true;
        kiln::Log::Error(
            "{} on '{}': field 'outputInventory' names no MachineInventory; what the machine makes is lost",
            ClassName(), Name());
    }
    return output;
}

void MachineConverter::LogMissingWorkPoint(const char* field) {
    if (workPointProblemLogged) return;
    workPointProblemLogged = true;
    kiln::Log::Error("{} on '{}': field '{}' names no transform; bricks are worked where they are",
                     ClassName(), Name(), field);
}

// The apex is 0.4 above the higher end: from height 1.0 to 0.5 it lies at 1.4. Lateral speed is
// fixed at 10, so a throw across 5 units lasts about 0.5 s, and gravity is solved for each throw
// to fit that time and apex.
bool MachineConverter::LaunchArc(Brick& brick, kiln::Vec3 target, kiln::Vec3& velocity, float& gravity) {
    const kiln::Vec3 start = brick.GetTransform().Position();
    const float apex = std::max(target.y, start.y) + FlightApexLift;
    if (Kelvo::Base::BallisticTrajectory::solve_ballistic_arc_lateral(start, FlightSpeed, target, apex,
                                                                      velocity, gravity))
        return true;
    brick.GetTransform().SetPosition(target);
    return false;
}

kiln::Routine MachineConverter::ArcFlight(kiln::Ref<Brick> brick, kiln::Vec3 target,
                                          kiln::Ref<kiln::Transform> heightFrom) {
    Brick* flying = brick.Get();
    if (!flying) co_return;
    const bool followHeight = static_cast<bool>(heightFrom);
    kiln::Vec3 velocity;
    float gravity = 0;
    if (!LaunchArc(*flying, target, velocity, gravity)) co_return;
    for (;;) {
        kiln::Transform& t = flying->GetTransform();
        kiln::Transform* heightSource = heightFrom.Get();
        // Only the landing height follows a moving work point; x and z stay as aimed at launch. If
        // the point is unset or disappears in flight, the height falls back to the original
        // target's.
        float targetHeight = followHeight && heightSource ? heightSource->Position().y : target.y;
        // The falling test matters for upward throws: a brick launched from below its target is
        // already under the target height and would otherwise stop before moving.
        if (velocity.y <= 0 && t.Position().y <= targetHeight) co_return;
        float step = flying->GetWorld().GetClock().DeltaTime();
        velocity.y -= gravity * step;
        t.SetPosition(t.Position() + velocity * step);
        co_await kiln::NextFrame();
        // The brick may be destroyed while the routine is suspended, so the pointer is fetched
        // again after each frame.
        flying = brick.Get();
        if (!flying) co_return;
    }
}
