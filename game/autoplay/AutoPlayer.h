#pragma once
/// `AutoPlayer`: a bot that plays the levels the way a person does. It acts only through the
/// player's controls — the joystick value the character listens to, and taps on the screen
/// for the panels' buttons — and decides from what the level shows (`LevelSight`): which
/// receivers want bricks (one `ReceiverRule` per kind of receiver), which output stacks hold
/// or will hold bricks they take, and how to walk there around what stands in the way
/// (`WalkGrid`). It carries bricks to a receiver and stands still beside it until they have
/// been handed over, then plans again.
///
/// A plan, in this order: pay an upgrade pad in the level whose price the coins reach (stand on
/// it); give to the nearest receiver that wants a carried brick (a machine only when the brick
/// it is handed first is wanted); walk through a gate that paints what is carried into what is
/// wanted; fetch from the nearest output stack that holds or will hold a wanted brick
/// (`MachineChain` works back from each wish through the machines and gates); else wait, at the
/// level's start when a customer is near (one who cannot reach the desk orders nothing). A full
/// carried stack (a carry limit) whose bricks nobody wants goes to a machine or into a
/// `BrickBin` until there is room. The path is planned again every second and whenever the
/// character stops making headway.
///
/// When a level ends it reports it (`onLevelReport`) and, after looking at the panel for
/// `readingTime`, taps its button (Next or Retry). A level it has not finished after
/// `giveUpTime` seconds is reported as "stuck" once; it keeps trying.
///
/// It is a module of the World, not a scene object (so it is no part of the game's state),
/// made with `world.Service<AutoPlayer>()`. It looks and acts at the end of each frame, so
/// what it steers takes effect in the next frame's physics, as a held key does, and its taps
/// reach the next frame's input step.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "game/authoring/UpgradeCatalogue.h"
#include "game/authoring/UpgradePad.h"
#include "game/autoplay/LevelReport.h"
#include "game/autoplay/LevelSight.h"
#include "game/autoplay/ReceiverRule.h"
#include "game/autoplay/ScreenTap.h"
#include "game/autoplay/WalkGrid.h"
#include "game/level/Level.h"
#include "game/spine/LevelMode.h"
#include "game/ui/GameDonePanel.h"
#include "kelvo/base/values/Vector3Value.h"
#include "kiln/core/Ref.h"
#include "kiln/core/World.h"

namespace kiln {
class Button;
}

class AutoPlayer : public kiln::WorldService, public kiln::WorldSystem {
public:
    explicit AutoPlayer(kiln::World& world);
    ~AutoPlayer() override;

    float readingTime = 1.0f;  ///< seconds a panel is looked at before its button is tapped
    float giveUpTime = 600;  ///< seconds of game time on one level before it counts as stuck
    /// Whether it buys upgrades between levels: on the done panel it opens the upgrades panel
    /// and buys the cheapest upgrade it can pay for, again while the coins reach one, then
    /// closes it and goes on.
    bool buysUpgrades = true;

    /// Called once per level that ends (done, failed) or that the bot is stuck on.
    std::function<void(const LevelReport&)> onLevelReport;

    /// The rules it plans with; the drop-off rule is there from the start.
    void AddRule(std::shared_ptr<const ReceiverRule> rule) { rules.push_back(std::move(rule)); }

    void OnEndOfFrame() override;

private:
    enum class Task { None, Fetch, Give, Paint, Wait, Pay };

    void BeginLevel(Level* level);
    void Play(const LevelSight& sight);
    void Plan(const LevelSight& sight);
    enum class Walked { Walking, Arrived, Stuck };
    Walked Walk(const LevelSight& sight);
    void ReadPanel(kiln::Component& panel, kiln::Button* button, const char* result);
    void Report(const char* result);
    void Steer(kiln::Vec2 direction);
    bool PathTo(const LevelSight& sight, const WalkGrid::Area& area);
    /// What the receivers want now, and what the machines and gates are wanted for.
    std::vector<Demand> Demands(const LevelSight& sight) const;
    /// How many of `bricks` the demands take, each brick counted once; with `only`, just the
    /// demands of that receiver.
    int Useful(const std::vector<Brick*>& bricks, const std::vector<Demand>& demands,
               Inventory<Brick>* only) const;
    /// Whether the brick `receiver` would be handed first from what is carried is one its
    /// demands want (else standing there gives it something useless first).
    bool GivesWantedFirst(const std::vector<Brick*>& carried, const std::vector<Demand>& demands,
                          Inventory<Brick>* receiver) const;
    void PlanPaint(const LevelSight& sight, MachineColor& gate);
    /// The upgrade the buying policy takes now: the cheapest next level the coins reach (the
    /// first listed among equals); none when no level is affordable.
    std::optional<UpgradeKind> ChooseUpgrade() const;
    /// An upgrade pad of the level that is not open yet and whose price the coins reach.
    UpgradePad* AffordablePad() const;
    /// What to tap on the done panel now: a buy button, the upgrades panel's close button, the
    /// done panel's upgrades button, or Next.
    kiln::Button* DonePanelButton(GameDonePanel& done) const;

    kiln::World& world;
    std::vector<std::shared_ptr<const ReceiverRule>> rules;

    kiln::Ref<LevelMode> mode;
    kiln::Ref<Level> level;
    kiln::Ref<Kelvo::Base::Vector3Value> joystick;
    double levelStart = 0;
    int levelNumber = 0;
    int delivered = 0;
    int lastCarried = 0;
    bool reported = false;
    bool stuckReported = false;

    Task task = Task::None;
    kiln::Ref<Inventory<Brick>> target;  ///< the stack fetched from or given to
    WalkGrid::Area targetArea{};
    kiln::Ref<UpgradePad> payPad;  ///< the pad stood on while paying
    kiln::Ref<MachineColor> paintGate;  ///< the gate walked through while painting
    WalkGrid::Area paintExit{};  ///< where the walk through the gate ends
    bool paintThrough = false;  ///< walking through the gate (else to its near side)
    kiln::Vec2 home{0};  ///< where the character stood when the level began
    bool waitAway = false;  ///< waiting at `home`, out of a customer's way
    bool unloading = false;  ///< giving unwanted bricks to a machine to make room
    double stepOffUntil = 0;  ///< stepping off the stack being fetched from until then
    double lastStepOff = 0;  ///< when the last step off began
    std::vector<kiln::Vec2> path;
    std::size_t corner = 0;
    double taskStart = 0;
    double lastProgress = 0;  ///< when the carried count last changed during a task
    double nextPlan = 0;
    double nextStuckCheck = 0;
    kiln::Vec2 stuckCheckAt{0};
    int stuckChecks = 0;
    float giveMargin = LevelSight::GiveMargin;

    kiln::Ref<kiln::Component> panelSeen;
    double panelSeenAt = 0;
    double lastTap = -1;
    kiln::Ref<kiln::Button> lastTapped;
    int coinsAtTap = 0;
    std::int64_t earnedReported = 0, spentReported = 0;  ///< the bank's tallies at the last report
    ScreenTap tap;
};
