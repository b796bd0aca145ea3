/*
 * Drives the player through the joystick value and screen taps, one step per frame in
 * OnEndOfFrame. A step lifts the last tap, notices a changed level, handles an open end panel, and
 * otherwise carries on the current task. Choose picks a task and goal from a fresh LevelSight;
 * WalkTo then steers along a path it plans again about once a second. Both share the task, goal,
 * path and progress fields, so Choose resets them before WalkTo reads them. Setting the task to
 * None asks for a new choice on the next frame.
 */
#include "game/autoplay/NaiveBot.h"

#include <limits>

#include "game/authoring/PlayerJoystick.h"
#include "game/autoplay/LevelSight.h"
#include "game/construct/ConstructInventory.h"
#include "game/customers/CustomerInventory.h"
#include "game/spine/SaveGameManager.h"
#include "game/ui/GameDonePanel.h"
#include "game/ui/GameOverPanel.h"
#include "kelvo/base/ui/UiManager.h"
#include "kiln/core/Log.h"
#include "kiln/core/SceneObject.h"
#include "kiln/ui/Button.h"

namespace {

constexpr float NaiveClearance = 0.15f;
// A corner counts as passed from this far off, so the walker needn't hit the exact point, which it
// could overshoot and turn back for.
constexpr float NaiveCornerReach = 0.3f;
constexpr double NaiveStandTime = 3.0;  ///< seconds stood by a receiver
constexpr double NaiveTaskLimit = 12.0;  ///< seconds before a walk that gets nowhere is given up
constexpr double NaiveStuckAfter = 1.0;  ///< seconds without moving 0.1 units while walking
constexpr double NaivePathEvery = 1.0;
constexpr double NaiveReadingTime = 1.0;  ///< seconds an end panel is looked at before its button is tapped
constexpr double NaiveTapRepeat = 2.0;

float NaiveDistance(kiln::Vec2 a, kiln::Vec2 b) {
    return glm::length(a - b);
}

/// The stacks a player can give bricks to, whatever they take.
std::vector<Inventory<Brick>*> Receivers(kiln::SceneObject& level) {
    std::vector<Inventory<Brick>*> out;
    // Output stacks are left out: they are where the bot fetches bricks, not where it gives them.
    for (MachineInventory* m : level.GetComponentsInChildren<MachineInventory>())
        if (m->IsActiveAndEnabled() && m->IsInput()) out.push_back(m);
    for (CustomerInventory* c : level.GetComponentsInChildren<CustomerInventory>())
        if (c->IsActiveAndEnabled()) out.push_back(c);
    for (ConstructInventory* c : level.GetComponentsInChildren<ConstructInventory>())
        if (c->IsActiveAndEnabled()) out.push_back(c);
    return out;
}

}  // namespace

NaiveBot::NaiveBot(kiln::World& w) : world(w) {
    // The destructor takes the bot out again through the same reference, so the world has to
    // outlive it.
    world.AddSystem(*this);
}

NaiveBot::~NaiveBot() {
    world.RemoveSystem(*this);
}

void NaiveBot::OnEndOfFrame() {
    const double now = world.GetClock().Time();
    // Comes before the check of `playing`, so a finger put down just before the bot was switched
    // off is still lifted.
    tap.Lift(world);
    if (!playing) return;

    if (!mode) mode = kiln::Ref<LevelMode>(world.FindFirst<LevelMode>());
    LevelMode* levelMode = mode.Get();
    Level* current = levelMode ? levelMode->CurrentLevel() : nullptr;
    // A level that goes away counts as a change too: BeginLevel(nullptr) clears the joystick, and
    // the next line ends the step.
    if (current != level.Get()) BeginLevel(current);
    if (!current || !joystick) return;

    Kelvo::Base::UiManager* ui = Kelvo::Base::UiManager::Instance();
    Kelvo::Base::BasePanel* panel = ui ? ui->GetCurrentPanel() : nullptr;
    kiln::Button* button = nullptr;
    const char* result = nullptr;
    if (auto* done = dynamic_cast<GameDonePanel*>(panel); done && done->Owner().ActiveInHierarchy()) {
        button = done->nextButton.Get();
        result = "done";
    } else if (auto* over = dynamic_cast<GameOverPanel*>(panel); over && over->Owner().ActiveInHierarchy()) {
        button = over->retryButton.Get();
        result = "failed";
    }
    if (result) {
        Steer(kiln::Vec2(0));
        // True only on the first frame of a panel, which keeps the report to one per ending and
        // restarts the reading time.
        if (panelSeen.Get() != panel) {
            panelSeen = kiln::Ref<kiln::Component>(panel);
            panelSeenAt = now;
            lastTap = -1;
            Report(result);
        }
        // A panel first seen at 10.0 s is tapped at about 11.0, then 13.0, 15.0 and so on for as
        // long as it stays up.
        if (button && now - panelSeenAt >= NaiveReadingTime &&
            (lastTap < 0 || now - lastTap >= NaiveTapRepeat)) {
            tap.Tap(world, *button);
            lastTap = now;
        }
        return;
    }
    // Forgotten once play goes on, so the same panel object shown again later counts as a new
    // ending.
    panelSeen = nullptr;

    // The level is looked over (a walk over all its objects) only when choosing and when a
    // path is planned, not every frame.
    Player* character = player.Get();
    if (!character) return;
    // The time limit covers standing as well as walking: a Give chosen at 0 s that arrives at 10 s
    // would stand until 13, but a new choice is made at 12.
    if (task == Task::None || now >= taskEnd) {
        const LevelSight sight(current->Owner());
        // With no player or carried stack to judge by, the joystick keeps its value and the next
        // frame tries again.
        if (!sight.Player() || !sight.Carried()) return;
        Choose(sight);
    }

    switch (task) {
        case Task::None: Steer(kiln::Vec2(0)); return;
        case Task::Wander: Steer(wanderDirection); return;
        case Task::Fetch:
            // Into the stack, picking up whatever is touched, until it is reached.
            if (WalkTo(*current)) task = Task::None;
            return;
        case Task::Give:
            // Once arrived, WalkTo is no longer called. Its stuck check would otherwise end the
            // wait after a second, and a nudge out of the area would start the walk again.
            if (!arrived && WalkTo(*current)) {
                arrived = true;
                standUntil = now + NaiveStandTime;
            }
            if (arrived) {
                Steer(kiln::Vec2(0));
                if (now >= standUntil) task = Task::None;
            }
            return;
    }
}

// Everything tied to the previous level is dropped before the null check, so a null level leaves
// no old joystick or player behind.
void NaiveBot::BeginLevel(Level* built) {
    level = kiln::Ref<Level>(built);
    joystick = nullptr;
    player = nullptr;
    task = Task::None;
    panelSeen = nullptr;
    levelStart = world.GetClock().Time();
    SaveGameManager* save = SaveGameManager::Instance();
    // Read at the start and kept, so the report names the level that was begun even if the saved
    // number changes meanwhile.
    levelNumber = save ? save->Level() : 0;
    if (!built) return;
    joystick = kiln::Ref<Kelvo::Base::Vector3Value>(PlayerJoystick(built->Owner()));
    player = kiln::Ref<Player>(LevelSight(built->Owner()).Player());
    Steer(kiln::Vec2(0));
}

void NaiveBot::Choose(const LevelSight& sight) {
    const double now = world.GetClock().Time();
    const kiln::Vec2 at = sight.PlayerAt();
    task = Task::None;
    arrived = false;
    path.clear();
    corner = 0;
    // Due at once, so the first WalkTo of the task plans a path.
    nextPath = now;
    lastAt = at;
    // Gives the new task a full second before it can count as stuck.
    lastMoved = now;
    taskEnd = now + NaiveTaskLimit;

    // The nearest brick lying on an output stack, and the nearest stack that takes bricks.
    MachineInventory* nearestSource = nullptr;
    float sourceDistance = std::numeric_limits<float>::max();
    for (MachineInventory* source : sight.Sources()) {
        if (!source->HasItems()) continue;
        // Measured to the edge of the area, so it is 0 for a stack whose area the player already
        // stands in.
        const float d = sight.PickUpArea(*source).DistanceTo(at);
        if (d < sourceDistance) {
            sourceDistance = d;
            nearestSource = source;
        }
    }
    Inventory<Brick>* nearestReceiver = nullptr;
    float receiverDistance = std::numeric_limits<float>::max();
    for (Inventory<Brick>* receiver : Receivers(level->Owner())) {
        const float d = sight.GiveArea(*receiver).DistanceTo(at);
        if (d < receiverDistance) {
            receiverDistance = d;
            nearestReceiver = receiver;
        }
    }

    const bool carrying = sight.Carried()->HasItems();
    // With bricks carried, a filled source and a receiver, the odds are 0.2 wander, 0.8 × 0.5 =
    // 0.4 fetch and 0.4 give. Empty-handed with no source, the bot wanders whatever is drawn. The
    // second draw happens only when carrying with a source about, so reordering these conditions
    // changes what a given seed plays.
    const bool wander = random.Value() < WanderShare;
    // Carrying something with bricks still about: half the time more bricks, half the time a
    // receiver.
    const bool fetch = nearestSource && (!carrying || random.Value() < 0.5f);
    if (!wander && fetch) {
        task = Task::Fetch;
        goal = sight.PickUpArea(*nearestSource);
    } else if (!wander && carrying && nearestReceiver) {
        task = Task::Give;
        goal = sight.GiveArea(*nearestReceiver);
    } else {
        task = Task::Wander;
        const float angle = random.Range(0.0f, 6.2831853f);
        wanderDirection = kiln::Vec2(std::cos(angle), std::sin(angle));
        // Replaces the 12-second limit; wandering has no goal to reach, so this time is what ends
        // it.
        taskEnd = now + random.Range(0.8f, 2.5f);
    }
}

// False means either still on the way or given up; in the second case the task is already None.
// The caller must have checked that `player` is set.
bool NaiveBot::WalkTo(Level& current) {
    const double now = world.GetClock().Time();
    const kiln::Vec3 position = player->GetTransform().Position();
    const kiln::Vec2 at(position.x, position.z);
    if (goal.Contains(at)) {
        Steer(kiln::Vec2(0));
        return true;
    }
    // Compared with the last spot that counted as movement, not with the previous frame: a slow
    // walk of 0.02 units a frame still counts by the sixth frame.
    if (NaiveDistance(at, lastAt) > 0.1f) {
        lastAt = at;
        lastMoved = now;
    } else if (now - lastMoved > NaiveStuckAfter) {
        task = Task::None;  // pressed against something: choose again
        Steer(kiln::Vec2(0));
        return false;
    }
    if (path.empty() || corner >= path.size() || now >= nextPath) {
        nextPath = now + NaivePathEvery;
        corner = 0;
        const LevelSight sight(current.Owner());
        // A grid with no way to the goal gives nullopt; a second one, with both trailing options
        // off, is then tried.
        std::optional<std::vector<kiln::Vec2>> found =
            sight.BuildGrid(LevelSight::CellSize, NaiveClearance).FindPath(at, goal);
        if (!found)
            found = sight.BuildGrid(LevelSight::CellSize, NaiveClearance, false, false).FindPath(at, goal);
        // Nowhere to walk round: straight at it.
        path = found && !found->empty() ? std::move(*found)
                                        : std::vector<kiln::Vec2>{(goal.min + goal.max) * 0.5f};
    }
    while (corner + 1 < path.size() && NaiveDistance(at, path[corner]) < NaiveCornerReach) ++corner;
    // The skipping above stops at the last corner, so this index stays valid and the bot keeps
    // heading for the end of the path.
    const kiln::Vec2 to = path[corner] - at;
    const float length = glm::length(to);
    // The length check avoids dividing by zero when standing right on the corner.
    Steer(length > 1e-4f ? to / length : kiln::Vec2(0));
    return false;
}

void NaiveBot::Steer(kiln::Vec2 direction) {
    SteerJoystick(joystick.Get(), direction);
}

void NaiveBot::Report(const char* result) {
    LevelReport r;
    r.level = levelNumber;
    r.result = result;
    r.seconds = world.GetClock().Time() - levelStart;
    if (Level* current = level.Get()) r.templateName = current->Name();
    kiln::Log::Info("NaiveBot: {}", r.Line());
    if (onLevelReport) onLevelReport(r);
}
