#include "game/autoplay/AutoPlayer.h"

#include <algorithm>
#include <limits>

#include "game/authoring/BrickBin.h"
#include "game/authoring/CoinBank.h"
#include "game/authoring/LevelFlow.h"
#include "game/authoring/PlayerJoystick.h"
#include "game/authoring/UpgradePad.h"
#include "game/authoring/Upgrades.h"
#include "game/authoring/UpgradesPanel.h"
#include "game/autoplay/ConstructRule.h"
#include "game/autoplay/CustomerRule.h"
#include "game/autoplay/DropOffRule.h"
#include "game/autoplay/MachineChain.h"
#include "game/customers/Customer.h"
#include "game/machines/MachineConverter.h"
#include "game/spine/SaveGameManager.h"
#include "game/ui/GameDonePanel.h"
#include "game/ui/GameOverPanel.h"
#include "kelvo/base/ui/UiManager.h"
#include "kiln/core/Format.h"
#include "kiln/core/Log.h"
#include "kiln/core/SceneObject.h"
#include "kiln/core/World.h"
#include "kiln/input/Input.h"
#include "kiln/ui/Button.h"
#include "kiln/ui/Canvas.h"

namespace {

constexpr float Clearance = 0.15f;  ///< kept between the body and an obstacle, units
constexpr float CornerReach = 0.3f;  ///< a path corner counts as reached this close
constexpr double PlanEvery = 1.0;  ///< seconds between fresh paths while walking
constexpr double WaitPlanEvery = 0.5;  ///< seconds between plans while nothing can be done
constexpr double StuckCheckEvery = 0.5;
constexpr double GiveStall = 2.0;  ///< seconds standing by a receiver without a hand-over
constexpr double FetchStall = 1.5;  ///< seconds at a stack without a pick-up, carrying some
constexpr double StepOffAfter = 0.8;  ///< seconds among bricks without picking one up before stepping off
constexpr double StepOffTime = 0.5;  ///< seconds spent stepping off a stack
constexpr float QueueReach = 3.0f;  ///< units: a customer this near may be waiting to pass
constexpr float HomeMargin = 0.5f;  ///< units: how near the level's start counts as there
constexpr double TapRepeat = 2.0;  ///< seconds before a tap that changed nothing is tried again
constexpr double ShopTapGap = 0.3;  ///< seconds between taps that each changed something
constexpr double PayStall = 4.0;  ///< seconds on a pad without its price going down before giving up
constexpr float NearbyStack = 5.0f;  ///< units: an empty stack's neighbour this close is worth the walk
constexpr float UselessFirstDetour = 12.0f;  ///< units: how much farther a receiver that is given
                                             ///< nothing useless first may be
constexpr float GateApproach = 2.2f;  ///< units from a gate's middle where a walk through it starts and ends

float Distance(kiln::Vec2 a, kiln::Vec2 b) {
    return glm::length(a - b);
}

/// How far inside a receiver's reach to stand next time after standing there got nowhere:
/// nearer each time, and back to the first margin once the nearest failed too (the nearest
/// spot may lie behind a counter, out of reach).
float NextGiveMargin(float margin) {
    return margin >= 1.5f ? LevelSight::GiveMargin : std::min(margin + 0.3f, 1.5f);
}

}  // namespace

AutoPlayer::AutoPlayer(kiln::World& w) : world(w) {
    rules.push_back(std::make_shared<DropOffRule>());
    rules.push_back(std::make_shared<CustomerRule>());
    rules.push_back(std::make_shared<ConstructRule>());
    world.AddSystem(*this);
}

AutoPlayer::~AutoPlayer() {
    world.RemoveSystem(*this);
}

void AutoPlayer::OnEndOfFrame() {
    const double now = world.GetClock().Time();
    tap.Lift(world);

    if (!mode) mode = kiln::Ref<LevelMode>(world.FindFirst<LevelMode>());
    LevelMode* levelMode = mode.Get();
    Level* current = levelMode ? levelMode->CurrentLevel() : nullptr;
    if (current != level.Get()) BeginLevel(current);
    if (!current) return;

    LevelSight sight(current->Owner());
    PlayerInventory* carried = sight.Carried();
    if (!sight.Player() || !carried) return;
    if (!joystick) joystick = kiln::Ref<Kelvo::Base::Vector3Value>(PlayerJoystick(current->Owner()));
    const int carrying = carried->StackCount();
    if (carrying != lastCarried) lastProgress = now;
    if (carrying < lastCarried) delivered += lastCarried - carrying;
    lastCarried = carrying;

    Kelvo::Base::UiManager* ui = Kelvo::Base::UiManager::Instance();
    Kelvo::Base::BasePanel* panel = ui ? ui->GetCurrentPanel() : nullptr;
    if (auto* done = dynamic_cast<GameDonePanel*>(panel); done && done->Owner().ActiveInHierarchy()) {
        ReadPanel(*done, DonePanelButton(*done), "done");
        return;
    }
    if (auto* over = dynamic_cast<GameOverPanel*>(panel); over && over->Owner().ActiveInHierarchy()) {
        ReadPanel(*over, over->retryButton.Get(), "failed");
        return;
    }
    panelSeen = nullptr;
    if (!stuckReported && now - levelStart > giveUpTime) {
        stuckReported = true;
        Report("stuck");
    }
    Play(sight);
}

void AutoPlayer::BeginLevel(Level* built) {
    level = kiln::Ref<Level>(built);
    joystick = nullptr;
    task = Task::None;
    path.clear();
    giveMargin = LevelSight::GiveMargin;
    delivered = 0;
    lastCarried = 0;
    reported = false;
    stuckReported = false;
    panelSeen = nullptr;
    levelStart = world.GetClock().Time();
    SaveGameManager* save = SaveGameManager::Instance();
    levelNumber = save ? save->Level() : 0;
    if (!built) return;
    joystick = kiln::Ref<Kelvo::Base::Vector3Value>(PlayerJoystick(built->Owner()));
    if (!joystick) return;
    const LevelSight sight(built->Owner());
    if (PlayerInventory* inv = sight.Carried()) lastCarried = inv->StackCount();
    if (sight.Player()) home = sight.PlayerAt();
    Steer(kiln::Vec2(0));
}

void AutoPlayer::Steer(kiln::Vec2 direction) {
    SteerJoystick(joystick.Get(), direction);
}

void AutoPlayer::ReadPanel(kiln::Component& panel, kiln::Button* button, const char* result) {
    const double now = world.GetClock().Time();
    if (panelSeen.Get() != &panel) {
        panelSeen = kiln::Ref<kiln::Component>(&panel);
        panelSeenAt = now;
        lastTap = -1;
        task = Task::None;
        Steer(kiln::Vec2(0));
        if (!reported) Report(result);
        reported = true;
    }
    // A tap that changed something (another button to tap, coins spent) is followed by the next
    // one soon; one that changed nothing is tried again after a while.
    const CoinBank* bank = world.FindFirst<CoinBank>();
    const int coins = bank ? bank->Coins() : 0;
    const bool changed = button != lastTapped.Get() || coins != coinsAtTap;
    const double gap = changed ? ShopTapGap : TapRepeat;
    if (button && now - panelSeenAt >= readingTime && (lastTap < 0 || now - lastTap >= gap)) {
        tap.Tap(world, *button);
        lastTap = now;
        lastTapped = kiln::Ref<kiln::Button>(button);
        coinsAtTap = coins;
    }
}

UpgradePad* AutoPlayer::AffordablePad() const {
    const CoinBank* bank = world.FindFirst<CoinBank>();
    Level* current = level.Get();
    if (!buysUpgrades || !bank || !current) return nullptr;
    for (UpgradePad* pad : current->Owner().GetComponentsInChildren<UpgradePad>())
        if (!pad->IsOpen() && pad->Left() <= bank->Coins()) return pad;
    return nullptr;
}

std::optional<UpgradeKind> AutoPlayer::ChooseUpgrade() const {
    const Upgrades* upgrades = world.FindFirst<Upgrades>();
    const CoinBank* bank = world.FindFirst<CoinBank>();
    const UpgradeCatalogue* catalogue = upgrades ? upgrades->catalogue.Get() : nullptr;
    if (!catalogue || !bank || !buysUpgrades) return std::nullopt;
    std::optional<UpgradeKind> best;
    int bestPrice = 0;
    for (const UpgradeData& row : catalogue->upgrades) {
        const std::optional<int> price = upgrades->NextPrice(row.kind);
        if (!price || *price > bank->Coins()) continue;
        if (!best || *price < bestPrice) {
            best = row.kind;
            bestPrice = *price;
        }
    }
    return best;
}

kiln::Button* AutoPlayer::DonePanelButton(GameDonePanel& done) const {
    Kelvo::Base::UiManager* ui = Kelvo::Base::UiManager::Instance();
    UpgradesPanel* shop = ui ? ui->GetOverlay<UpgradesPanel>() : nullptr;
    const std::optional<UpgradeKind> choice = ChooseUpgrade();
    if (shop && shop->Owner().ActiveInHierarchy()) {
        UpgradeRow* row = choice ? shop->RowOf(*choice) : nullptr;
        if (row && row->buyButton && row->buyButton->interactable) return row->buyButton.Get();
        return shop->closeButton.Get();
    }
    if (choice && done.upgradesButton) return done.upgradesButton.Get();
    return done.nextButton.Get();
}

void AutoPlayer::Report(const char* result) {
    LevelReport r;
    r.level = levelNumber;
    r.result = result;
    r.bricksDelivered = delivered;
    r.seconds = world.GetClock().Time() - levelStart;
    if (Level* current = level.Get()) {
        if (auto* flow = current->Owner().GetComponent<LevelFlow>()) r.seconds = flow->ElapsedTime();
        r.templateName = current->Name();
    }
    if (LevelMode* m = mode.Get(); m && m->levelGenerator) {
        r.templateIndex = m->levelGenerator->LevelIndex(levelNumber);
        r.levelsInList = static_cast<int>(m->levelGenerator->levels.size());
        if (Level* fab = m->levelGenerator->GetLevelFab(levelNumber)) r.templateName = fab->Name();
    }
    if (CoinBank* bank = world.FindFirst<CoinBank>()) {
        r.coins = bank->Coins();
        r.coinsEarned = bank->EarnedThisRun() - earnedReported;
        r.coinsSpent = bank->SpentThisRun() - spentReported;
        earnedReported = bank->EarnedThisRun();
        spentReported = bank->SpentThisRun();
    }
    if (const Upgrades* upgrades = world.FindFirst<Upgrades>(); upgrades && upgrades->catalogue)
        for (const UpgradeData& row : upgrades->catalogue->upgrades)
            r.upgrades += fmt::format("{}{} {}", r.upgrades.empty() ? "" : " ", KindName(row.kind),
                                      upgrades->LevelOf(row.kind));
    kiln::Log::Info("AutoPlayer: {}", r.Line());
    if (onLevelReport) onLevelReport(r);
}

std::vector<Demand> AutoPlayer::Demands(const LevelSight& sight) const {
    std::vector<Demand> out;
    Level* current = level.Get();
    if (!current) return out;
    for (const auto& rule : rules) rule->AddDemands(current->Owner(), out);
    sight.Chain().AddDemands(sight.Carried()->Items(), out);
    return out;
}

int AutoPlayer::Useful(const std::vector<Brick*>& bricks, const std::vector<Demand>& demands,
                       Inventory<Brick>* only) const {
    return CountUseful(bricks, demands, only);
}

bool AutoPlayer::GivesWantedFirst(const std::vector<Brick*>& carried, const std::vector<Demand>& demands,
                                  Inventory<Brick>* receiver) const {
    for (std::size_t i = carried.size(); i-- > 0;) {
        if (!receiver->Accepts(*carried[i])) continue;
        for (const Demand& d : demands)
            if (d.receiver == receiver && d.Takes(*carried[i])) return true;
        return false;
    }
    return false;
}

void AutoPlayer::PlanPaint(const LevelSight& sight, MachineColor& gate) {
    // Through the gate from the side the player is on: first to a point before it, then
    // straight through to the same distance behind it.
    const kiln::Transform& t = gate.GetTransform();
    const kiln::Vec3 player = sight.Player()->GetTransform().Position();
    const float side = gate.SideOf(player) >= 0 ? 1.0f : -1.0f;
    const kiln::Vec3 forward = t.Forward();
    const kiln::Vec2 ahead =
        glm::normalize(kiln::Vec2(forward.x, forward.z) + kiln::Vec2(1e-6f, 0)) * GateApproach;
    const kiln::Vec2 middle(t.Position().x, t.Position().z);
    const kiln::Vec2 half{0.5f, 0.5f};
    const kiln::Vec2 start = middle + ahead * side, end = middle - ahead * side;
    task = Task::Paint;
    target = nullptr;
    paintGate = kiln::Ref<MachineColor>(&gate);
    paintThrough = false;
    targetArea = {start - half, start + half};
    paintExit = {end - half, end + half};
}

void AutoPlayer::Plan(const LevelSight& sight) {
    const double now = world.GetClock().Time();
    const std::vector<Demand> demands = Demands(sight);
    const std::vector<Brick*> carried = sight.Carried()->Items();
    const kiln::Vec2 at = sight.PlayerAt();
    task = Task::None;
    unloading = false;
    path.clear();
    corner = 0;
    taskStart = lastProgress = now;
    stuckChecks = 0;
    stuckCheckAt = at;
    nextStuckCheck = now + StuckCheckEvery;
    nextPlan = now + PlanEvery;

    // An upgrade pad the coins pay for opens something in this level: pay it first.
    if (UpgradePad* pad = AffordablePad()) {
        const kiln::Vec3 p = pad->GetTransform().Position();
        const kiln::Vec2 half = pad->size * 0.25f;
        task = Task::Pay;
        target = nullptr;
        payPad = kiln::Ref<UpgradePad>(pad);
        targetArea = {kiln::Vec2(p.x, p.z) - half, kiln::Vec2(p.x, p.z) + half};
        return;
    }

    // Carrying what a receiver wants: bring it to the nearest such receiver, preferring one
    // that is handed a wanted brick first.
    float best = std::numeric_limits<float>::max();
    for (const Demand& d : demands) {
        if (!d.receiver || Useful(carried, demands, d.receiver) == 0) continue;
        const bool wantedFirst = GivesWantedFirst(carried, demands, d.receiver);
        // A machine would work whatever it is handed: never feed it a useless brick.
        if (d.machine && !wantedFirst) continue;
        const WalkGrid::Area area = sight.GiveArea(*d.receiver, giveMargin);
        const float detour = wantedFirst ? 0.0f : UselessFirstDetour;
        if (float distance = area.DistanceTo(at) + detour; distance < best) {
            best = distance;
            task = Task::Give;
            target = kiln::Ref<Inventory<Brick>>(d.receiver);
            targetArea = area;
        }
    }
    if (task == Task::Give) return;

    // Carrying bricks a gate would paint into what is wanted: walk through it.
    for (const Demand& d : demands) {
        if (!d.gate) continue;
        for (Brick* b : carried)
            if (d.Takes(*b)) {
                PlanPaint(sight, *d.gate);
                return;
            }
    }

    // Full (a carry limit) of bricks nobody wants now: feed them to the nearest machine that
    // takes them, or throw them in a bin, as a player would, to make room.
    if (!carried.empty() && sight.Carried()->IsFull() && level) {
        std::vector<MachineInventory*> intakes;
        for (MachineConverter* machine : level->Owner().GetComponentsInChildren<MachineConverter>())
            intakes.push_back(machine->inputInventory.Get());
        for (BrickBin* bin : level->Owner().GetComponentsInChildren<BrickBin>())
            intakes.push_back(bin->stack.Get());
        for (MachineInventory* input : intakes) {
            if (!input || input->IsFull() || !input->Accepts(*carried.back())) continue;
            const WalkGrid::Area area = sight.GiveArea(*input, giveMargin);
            if (float distance = area.DistanceTo(at); distance < best) {
                best = distance;
                task = Task::Give;
                unloading = true;
                target = kiln::Ref<Inventory<Brick>>(input);
                targetArea = area;
            }
        }
    }
    if (task == Task::Give) return;

    // Else fetch from the nearest stack that holds (or will hold) bricks some receiver wants;
    // a stack with bricks now is worth a longer walk than one still being filled.
    const MachineChain& chain = sight.Chain();
    for (MachineInventory* source :
         sight.Carried()->IsFull() ? std::vector<MachineInventory*>{} : sight.Sources()) {
        const int ready = Useful(source->Items(), demands, nullptr);
        Brick* future = sight.FutureBrick(*source);
        const bool later =
            (future && Useful({future}, demands, nullptr) > 0) || chain.WillMake(*source, demands);
        if (ready == 0 && !later) continue;
        const WalkGrid::Area area = sight.PickUpArea(*source);
        const float score = area.DistanceTo(at) + (ready > 0 ? 0.0f : 8.0f);
        if (score < best) {
            best = score;
            task = Task::Fetch;
            target = kiln::Ref<Inventory<Brick>>(source);
            targetArea = area;
        }
    }
    if (task == Task::Fetch) return;

    task = Task::Wait;
    target = nullptr;
    nextPlan = now + WaitPlanEvery;
    // Nothing to do: a customer who cannot reach the desk past the character orders nothing,
    // so wait where the level started rather than in a queue's way.
    waitAway = false;
    for (Customer* customer : level->Owner().GetComponentsInChildren<Customer>())
        if (customer->IsActiveAndEnabled() &&
            Distance(at, kiln::Vec2(customer->GetTransform().Position().x,
                                    customer->GetTransform().Position().z)) < QueueReach)
            waitAway = true;
    targetArea = {home - kiln::Vec2(HomeMargin), home + kiln::Vec2(HomeMargin)};
}

bool AutoPlayer::PathTo(const LevelSight& sight, const WalkGrid::Area& area) {
    const bool throughGates = task == Task::Paint && paintThrough;
    // Walking into an output's bricks picks them up: keep off every stack but the one fetched
    // from where there is a way round, so as not to fill up with bricks nobody wants.
    const MachineInventory* fetched =
        task == Task::Fetch ? dynamic_cast<MachineInventory*>(target.Get()) : nullptr;
    std::optional<std::vector<kiln::Vec2>> found =
        sight.BuildGrid(LevelSight::CellSize, Clearance, throughGates, true, fetched)
            .FindPath(sight.PlayerAt(), area);
    if (!found)
        found =
            sight.BuildGrid(LevelSight::CellSize, Clearance, throughGates).FindPath(sight.PlayerAt(), area);
    // Boxed in by a queue of customers (standing between them and their desk): walk through.
    if (!found)
        found = sight.BuildGrid(LevelSight::CellSize, Clearance, throughGates, false)
                    .FindPath(sight.PlayerAt(), area);
    if (!found) return false;
    path = std::move(*found);
    corner = 0;
    return true;
}

AutoPlayer::Walked AutoPlayer::Walk(const LevelSight& sight) {
    const double now = world.GetClock().Time();
    const kiln::Vec2 at = sight.PlayerAt();
    if (targetArea.Contains(at)) {
        Steer(kiln::Vec2(0));
        return Walked::Arrived;
    }
    if (now >= nextStuckCheck) {
        stuckChecks = Distance(at, stuckCheckAt) < 0.1f ? stuckChecks + 1 : 0;
        stuckCheckAt = at;
        nextStuckCheck = now + StuckCheckEvery;
        if (stuckChecks >= 3) {
            Steer(kiln::Vec2(0));
            return Walked::Stuck;
        }
        if (stuckChecks > 0) path.clear();
    }
    if (path.empty() || corner >= path.size() || now >= nextPlan) {
        nextPlan = now + PlanEvery;
        if (!PathTo(sight, targetArea) || path.empty()) {
            Steer(kiln::Vec2(0));
            return Walked::Stuck;
        }
    }
    while (corner + 1 < path.size() && Distance(at, path[corner]) < CornerReach) ++corner;
    const kiln::Vec2 to = path[corner] - at;
    const float distance = glm::length(to);
    if (distance < 1e-4f) {
        Steer(kiln::Vec2(0));
        return Walked::Walking;
    }
    // Full speed between corners; slowing on the last stretch so it stops where it means to.
    const bool last = corner + 1 == path.size();
    const float speed = last ? std::clamp(distance / 0.8f, 0.3f, 1.0f) : 1.0f;
    Steer(to / distance * speed);
    return Walked::Walking;
}

void AutoPlayer::Play(const LevelSight& sight) {
    const double now = world.GetClock().Time();
    if (task == Task::None || (task == Task::Wait && now >= nextPlan)) Plan(sight);

    switch (task) {
        case Task::None: Steer(kiln::Vec2(0)); return;
        case Task::Pay: {
            const UpgradePad* pad = payPad.Get();
            if (!pad || pad->IsOpen() || !pad->Owner().ActiveInHierarchy()) {
                task = Task::None;
                return;
            }
            const Walked walked = Walk(sight);
            if (walked == Walked::Walking) return;
            Steer(kiln::Vec2(0));  // stand on it while the coins go in
            if (walked == Walked::Stuck || now - std::max(lastProgress, taskStart) > PayStall)
                task = Task::None;
            return;
        }
        case Task::Wait:
            if (!waitAway || Walk(sight) != Walked::Walking) Steer(kiln::Vec2(0));
            return;
        case Task::Give: {
            Inventory<Brick>* receiver = target.Get();
            const std::vector<Demand> demands = Demands(sight);
            // Unloading ends once there is room for a few bricks that are wanted, or when the
            // receiver takes nothing more of what is carried.
            if (unloading) {
                const PlayerInventory* carried = sight.Carried();
                const std::vector<Brick*> items = carried->Items();
                if (!receiver || carried->Count() <= carried->Max() - 3 || receiver->IsFull() ||
                    !std::any_of(items.begin(), items.end(),
                                 [&](Brick* b) { return receiver->Accepts(*b); })) {
                    task = Task::None;
                    return;
                }
            } else if (!receiver || Useful(sight.Carried()->Items(), demands, receiver) == 0) {
                task = Task::None;
                return;
            }
            const bool machine = std::any_of(demands.begin(), demands.end(), [&](const Demand& d) {
                return d.receiver == receiver && d.machine;
            });
            if (!unloading && machine && !GivesWantedFirst(sight.Carried()->Items(), demands, receiver)) {
                task = Task::None;  // walk off before it is handed a useless brick
                return;
            }
            const Walked walked = Walk(sight);
            if (walked == Walked::Stuck) {
                // Blocked on the way: stand nearer next time and plan afresh.
                giveMargin = NextGiveMargin(giveMargin);
                task = Task::None;
            } else if (walked == Walked::Arrived && now - std::max(lastProgress, taskStart) > GiveStall) {
                giveMargin = NextGiveMargin(giveMargin);
                task = Task::None;
            }
            return;
        }
        case Task::Fetch: {
            auto* source = dynamic_cast<MachineInventory*>(target.Get());
            if (!source) {
                task = Task::None;
                return;
            }
            const std::vector<Demand> all = Demands(sight);
            // Only the demands this stack's bricks (now or to come) serve: once the carried
            // bricks cover them, go and give; when there are none, there is nothing to wait for.
            const MachineChain& chain = sight.Chain();
            Brick* future = sight.FutureBrick(*source);
            std::vector<Demand> demands;
            for (const Demand& d : all) {
                bool serves = (future && d.Takes(*future)) || chain.WillMake(*source, {d});
                for (Brick* b : source->Items()) serves = serves || d.Takes(*b);
                if (serves) demands.push_back(d);
            }
            if (demands.empty()) {
                task = Task::None;
                return;
            }
            const int carrying = Useful(sight.Carried()->Items(), demands, nullptr);
            int wanted = 0;
            for (const Demand& d : demands) wanted += d.count;
            // A full stack (a carry limit) takes no more: go and give what it holds.
            if ((carrying > 0 && carrying >= wanted) || sight.Carried()->IsFull()) {
                task = Task::None;
                return;
            }
            // Bricks that were still flying in when the character came to stand among them are
            // only picked up by touching them anew: step off the stack and back on.
            if (now < stepOffUntil) {
                kiln::Vec2 away = sight.PlayerAt() - (targetArea.min + targetArea.max) * 0.5f;
                if (glm::length(away) < 1e-3f) away = kiln::Vec2(1, 0);
                Steer(glm::normalize(away));
                return;
            }
            const Walked walked = Walk(sight);
            if (walked == Walked::Walking) return;
            if (source->StackCount() > 0 && now - std::max(lastProgress, taskStart) > StepOffAfter &&
                now - lastStepOff > StepOffAfter) {
                stepOffUntil = now + StepOffTime;
                lastStepOff = now;
                path.clear();
                return;
            }
            // At the stack (or pressed against its bricks): wait for more while it gives some,
            // unless it is empty and a stack close by has wanted bricks ready.
            Steer(kiln::Vec2(0));
            if (source->StackCount() == 0)
                for (MachineInventory* other : sight.Sources())
                    if (other != source &&
                        sight.PickUpArea(*other).DistanceTo(sight.PlayerAt()) < NearbyStack &&
                        Useful(other->Items(), all, nullptr) > 0) {
                        task = Task::None;
                        return;
                    }
            const bool stalled = now - std::max(lastProgress, taskStart) > FetchStall;
            if (stalled && carrying > 0) task = Task::None;
            if (stalled && carrying == 0 && walked == Walked::Stuck) task = Task::None;
            return;
        }
        case Task::Paint: {
            const Walked walked = Walk(sight);
            if (walked == Walked::Stuck && paintThrough) {
                task = Task::None;
            } else if (walked != Walked::Walking) {
                if (paintThrough) {
                    task = Task::None;  // painted (or not): look again
                } else {
                    paintThrough = true;
                    targetArea = paintExit;
                    path.clear();
                }
            }
            return;
        }
    }
}
