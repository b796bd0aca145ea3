#pragma once
/// `NaiveBot`: a newcomer at the controls, for finding what jams. It knows nothing of orders
/// or machines: it walks to the nearest brick on an output stack and picks up whatever it
/// touches, stands still by whichever stack that takes bricks is closest (a machine's intake,
/// a drop-off, a customer's counter, a construct) and lets the game hand over what that stack
/// takes, and a fifth of the time it wanders off in a random direction instead. An end panel
/// it reads for a second, then taps its button.
///
/// Like the `AutoPlayer` it acts only through the player's controls (the joystick value and
/// taps), at the end of each frame, and is a module of the World, not a scene object; its own
/// random generator (seeded with `Seed`) leaves the game's shared one alone.

#include <functional>
#include <vector>

#include "game/autoplay/LevelReport.h"
#include "game/autoplay/ScreenTap.h"
#include "game/autoplay/WalkGrid.h"
#include "game/level/Level.h"
#include "game/player/Player.h"
#include "game/spine/LevelMode.h"
#include "kelvo/base/values/Vector3Value.h"
#include "kiln/core/Random.h"
#include "kiln/core/Ref.h"
#include "kiln/core/World.h"

class LevelSight;

class NaiveBot : public kiln::WorldService, public kiln::WorldSystem {
public:
    explicit NaiveBot(kiln::World& world);
    ~NaiveBot() override;

    /// Share of its choices spent wandering.
    static constexpr float WanderShare = 0.2f;

    /// Starts its random generator over from `seed`.
    void Seed(std::uint64_t seed) { random.InitState(seed); }

    /// A bot that does not play leaves the controls alone (another may take them).
    void SetPlaying(bool play) { playing = play; }

    /// Called once per level that ends (done or failed).
    std::function<void(const LevelReport&)> onLevelReport;

    void OnEndOfFrame() override;

private:
    enum class Task { None, Fetch, Give, Wander };

    void BeginLevel(Level* level);
    void Choose(const LevelSight& sight);
    /// Walks towards `goal` (around what stands in the way); true once inside it.
    bool WalkTo(Level& level);
    void Steer(kiln::Vec2 direction);
    void Report(const char* result);

    kiln::World& world;
    bool playing = true;
    kiln::Random random;
    ScreenTap tap;

    kiln::Ref<LevelMode> mode;
    kiln::Ref<Level> level;
    kiln::Ref<Kelvo::Base::Vector3Value> joystick;
    kiln::Ref<Player> player;
    int levelNumber = 0;
    double levelStart = 0;

    Task task = Task::None;
    WalkGrid::Area goal{};
    kiln::Vec2 wanderDirection{0};
    double taskEnd = 0;  ///< when the task is given up at the latest
    double standUntil = 0;  ///< standing by the receiver until then, once there
    bool arrived = false;
    std::vector<kiln::Vec2> path;
    std::size_t corner = 0;
    double nextPath = 0;
    kiln::Vec2 lastAt{0};
    double lastMoved = 0;

    kiln::Ref<kiln::Component> panelSeen;
    double panelSeenAt = 0;
    double lastTap = -1;
};
