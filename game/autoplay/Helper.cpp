#include "game/autoplay/Helper.h"

#include "game/autoplay/LevelSight.h"
#include "game/level/Level.h"
#include "game/trace/TraceEvent.h"
#include "kiln/content/Fields.h"
#include "kiln/core/Format.h"
#include "kiln/core/Log.h"
#include "kiln/core/SceneObject.h"
#include "kiln/core/Transform.h"
#include "kiln/core/World.h"

namespace {

constexpr float HelperClearance = 0.05f;
constexpr double HelperPlanEvery = 1.0;  ///< seconds between paths planned afresh
constexpr double HelperFetchStall = 1.0;  ///< seconds at a stack with bricks but no pick-up: step off
constexpr double HelperGiveStall = 2.5;  ///< seconds by the receiver with nothing handed: fetch more
constexpr double HelperStepOffTime = 0.35;

}  // namespace

void Helper::Reflect(kiln::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("worker", worker);
    v.Field("from", from);
    v.Field("to", to);
}

std::string Helper::FieldProblem() const {
    if (!worker) return "field 'worker' is not set: name the helper's character (a Player)";
    return {};
}

// The template leaves the route to the level that places it: without one it stands idle.
void Helper::Start() {
    lastChange = GetWorld().GetClock().Time();
    if (!from || !to)
        kiln::Log::Warning(
            "Helper '{}': no route ('from' and 'to' name the stacks it works between); it idles", Name());
    kiln::Log::Info("Helper '{}': hired, from '{}' to '{}'", Name(), from ? from->Owner().Name() : "",
                    to ? to->Owner().Name() : "");
    if (TraceEvent e{GetWorld(), "helper_hired"}) {
        e.SetPath("helper", Owner());
        if (from) e.SetPath("from", from->Owner());
        if (to) e.SetPath("to", to->Owner());
    }
}

kiln::Vec2 Helper::At() const {
    const kiln::Vec3 p = worker->GetTransform().Position();
    return {p.x, p.z};
}

void Helper::Steer(kiln::Vec2 direction) {
    if (Player* p = worker.Get()) p->JoystickInputHandler(kiln::Vec3(direction.x, 0, direction.y));
}

void Helper::Update() {
    Player* p = worker.Get();
    MachineInventory* source = from.Get();
    MachineInventory* receiver = to.Get();
    PlayerInventory* carried = p ? p->GetInventory() : nullptr;
    const Level* level = Owner().GetComponentInParent<Level>();
    if (!carried || !source || !receiver || !level) return;
    const double now = GetWorld().GetClock().Time();
    const int count = carried->StackCount();
    if (count != lastCarried) {
        if (count < lastCarried) delivered += lastCarried - count;
        lastCarried = count;
        lastChange = now;
    }
    // Full, or the stack it fetches from is empty while it carries some: go and give. Empty
    // handed: fetch again.
    const bool wasGiving = giving;
    if (count == 0) giving = false;
    if (count > 0 &&
        (carried->IsFull() || (source->StackCount() == 0 && now - lastChange > HelperFetchStall)))
        giving = true;
    if (giving && now - lastChange > HelperGiveStall && !receiver->Accepts(*carried->Items().back()))
        giving = false;
    if (giving != wasGiving) {
        path.clear();
        nextPlan = 0;
    }

    if (now < stepOffUntil) {
        const kiln::Vec3 s = source->GetTransform().Position();
        kiln::Vec2 away = At() - kiln::Vec2(s.x, s.z);
        Steer(glm::length(away) > 1e-3f ? glm::normalize(away) : kiln::Vec2(1, 0));
        return;
    }
    const LevelSight sight(level->Owner());
    const WalkGrid::Area area = giving ? sight.GiveArea(*receiver) : sight.PickUpArea(*source);
    if (area.Contains(At())) {
        Steer(kiln::Vec2(0));  // standing: the player's rules pick up and hand over
        path.clear();
        // Bricks that were still arriving when it came to stand are taken by touching them anew.
        if (!giving && source->StackCount() > 0 && now - lastChange > HelperFetchStall) {
            stepOffUntil = now + HelperStepOffTime;
            lastChange = now;
        }
        return;
    }
    if (path.empty() || corner >= path.size() || now >= nextPlan) {
        nextPlan = now + HelperPlanEvery;
        std::optional<std::vector<kiln::Vec2>> found =
            sight.BuildGrid(LevelSight::CellSize, HelperClearance).FindPath(At(), area);
        path = found ? std::move(*found) : std::vector<kiln::Vec2>{(area.min + area.max) * 0.5f};
        corner = 0;
    }
    while (corner < path.size() && glm::length(path[corner] - At()) < 0.2f) ++corner;
    if (corner >= path.size()) {
        Steer(kiln::Vec2(0));
        return;
    }
    Steer(glm::normalize(path[corner] - At()));
}
