// A newcomer on every shipped level: the naive bot plays ten minutes of game time on one level
// (seeds 1 to 5, the level's end held off so it keeps playing), and every frame no output stack
// holds more than it may, no settled brick hangs more than a brick's height above its place,
// and every brick ever made is on a stack, on its way to one, carried, in a machine's work or
// taken by a customer. The trace says the same of the output stacks. Then the auto-player
// takes over and still finishes the level: nothing the newcomer did jams it.
//
// One ctest test per level and seed, so the parallel ctest spreads them.

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>

#include "game/authoring/BrickBin.h"
#include "game/authoring/LevelFlow.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/autoplay/NaiveBot.h"
#include "game/construct/ConstructBlueprint.h"
#include "game/construct/ConstructInventory.h"
#include "game/customers/Customer.h"
#include "game/customers/CustomerInventory.h"
#include "game/machines/MachineConverter.h"
#include "game/machines/MachineInventory.h"
#include "game/machines/MachineSpecialInInventory.h"
#include "game/player/PlayerInventory.h"
#include "game/spine/RunStart.h"
#include "game/trace/TraceEvent.h"
#include "kiln/core/Format.h"
#include "kiln/core/TraceSink.h"
#include "tests/support/GameRun.h"

namespace {

/// The shipped list's length; a level added to it needs a wider range below.
constexpr int ShippedLevels = 11;
constexpr int Seeds = 5;
/// Ten minutes of the newcomer; a sanitizer build, many times slower, plays two.
#if defined(__SANITIZE_ADDRESS__)
constexpr double NaiveSeconds = 120;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr double NaiveSeconds = 120;
#else
constexpr double NaiveSeconds = 600;
#endif
#else
constexpr double NaiveSeconds = 600;
#endif
/// Game time the auto-player has to finish the level from where the newcomer left it.
constexpr double FinishSeconds = 400;

/// Follows the trace's landings on and pick-ups off each output stack with a capacity: the
/// most it ever held by the trace's own account (landed minus taken).
class StackCountSink : public kiln::TraceSink {
public:
    void WriteLine(std::string_view line) override {
        const bool landed = line.find("\"event\":\"landed\"") != std::string_view::npos;
        const bool picked = line.find("\"event\":\"picked_up\"") != std::string_view::npos;
        if (!landed && !picked) return;
        const nlohmann::json e = nlohmann::json::parse(line);
        const std::uint64_t brick = e["brick"];
        if (landed) {
            if (!e.contains("max") || !outputs.contains(e["stack"].get<std::string>())) return;
            Stack& s = stacks[e["stack"].get<std::string>()];
            s.max = e["max"];
            s.on.insert(brick);
            s.most = std::max(s.most, static_cast<int>(s.on.size()));
        } else if (auto s = stacks.find(e["from"].get<std::string>()); s != stacks.end()) {
            s->second.on.erase(brick);
        }
    }

    struct Stack {
        int max = 0;
        int most = 0;
        std::set<std::uint64_t> on;
    };
    std::map<std::string, Stack> stacks;
    std::set<std::string> outputs;  ///< the paths of the level's output stacks
};

/// Where a brick was seen at the end of a frame.
enum class Place { Settled, Arriving, Worked };
struct Seen {
    Place place = Place::Settled;
    const Inventory<Brick>* stack = nullptr;  ///< for a settled or arriving brick
    bool consumable =
        false;  ///< it may be destroyed next: in a machine's work or on a counter that is served
};

class NaivePlay : public gametest::GameRun, public ::testing::WithParamInterface<std::tuple<int, int>> {
protected:
    void TearDown() override {
        if (world) world->SetTrace(nullptr);
        GameRun::TearDown();
    }

    /// The first broken rule this frame, or empty.
    std::string Check() {
        Level* level = CurrentLevel();
        if (!level) return "no level";
        std::unordered_map<std::uint64_t, Seen> now;
        for (const kiln::Ref<Inventory<Brick>>& ref : stacks) {
            Inventory<Brick>* stack = ref.Get();
            if (!stack) continue;
            // A customer takes what lies on the counter (a brick may land and be taken in one
            // frame); the special machine clears its intake; a bin empties itself.
            const bool taken = dynamic_cast<CustomerInventory*>(stack) ||
                               dynamic_cast<MachineSpecialInInventory*>(stack) ||
                               stack->Owner().GetComponentInParent<BrickBin>();
            for (Brick* b : stack->Items()) now[b->InstanceId()] = {Place::Settled, stack, taken};
            for (Brick* b : stack->ArrivingItems()) now[b->InstanceId()] = {Place::Arriving, stack, taken};

            auto* machine = dynamic_cast<MachineInventory*>(stack);
            if (machine && machine->IsOutput() && machine->Count() > machine->Max())
                return fmt::format("output '{}' holds {} bricks, more than its {}",
                                   TraceEvent::PathOf(machine->Owner()), machine->Count(), machine->Max());
            if (!machine && !dynamic_cast<PlayerInventory*>(stack)) continue;
            for (Brick* b : stack->Items()) {
                const float height = 2 * b->GetInventoryBounds().extents.y * b->GetTransform().LossyScale().y;
                const float above = b->GetTransform().Position().y - stack->GetWantedPosition(*b).position.y;
                if (above > height + 1e-3f)
                    return fmt::format(
                        "brick {} on '{}' rests {:.2f} above its place, more than its height {:.2f}",
                        b->InstanceId(), TraceEvent::PathOf(stack->Owner()), above, height);
            }
        }
        for (Brick* b : world->FindAll<Brick>()) {
            if (b->Owner().IsDestroyed() || !b->GetTransform().IsChildOf(level->GetTransform())) continue;
            if (now.contains(b->InstanceId())) continue;
            if (b->Owner().GetComponentInParent<ConstructBlueprint>()) continue;  // a ghost, not a brick made
            if (b->Owner().GetComponentInParent<Customer>()) continue;  // served: it leaves with its customer
            if (b->Owner().GetComponentInParent<MachineConverter>()) {
                now[b->InstanceId()] = {Place::Worked, nullptr, true};
                continue;
            }
            if (world->GetClock().FrameCount() < startFrame + 3)
                continue;  // an authored brick of a construct, gone on its first frame
            return fmt::format(
                "brick {} at '{}' ({:.2f}, {:.2f}, {:.2f}) is on no stack, in no flight and no "
                "machine: lost",
                b->InstanceId(), TraceEvent::PathOf(b->Owner()), b->GetTransform().Position().x,
                b->GetTransform().Position().y, b->GetTransform().Position().z);
        }
        for (const auto& [id, was] : last) {
            if (now.contains(id) || was.consumable) continue;
            return fmt::format("brick {} vanished from '{}' ({})", id,
                               was.stack ? TraceEvent::PathOf(was.stack->Owner()) : std::string("a machine"),
                               was.place == Place::Arriving ? "on its way" : "settled");
        }
        last = std::move(now);
        return {};
    }

    /// Each stack's count and its bricks' sizes, for a failure's message.
    std::string Stacks() const {
        std::string out;
        for (const kiln::Ref<Inventory<Brick>>& ref : stacks)
            if (const Inventory<Brick>* stack = ref.Get()) {
                out += fmt::format("\n  '{}' {}:", TraceEvent::PathOf(stack->Owner()), stack->Count());
                for (const Brick* b : stack->Items())
                    out += fmt::format(" {}x{}x{}", b->BrickSize().x, b->BrickSize().y, b->BrickSize().z);
                if (auto* pi = dynamic_cast<const PlayerInventory*>(stack))
                    out += fmt::format(" [at {}, {}]", pi->GetTransform().Position().x,
                                       pi->GetTransform().Position().z);
                if (auto* c = dynamic_cast<const ConstructInventory*>(stack))
                    for (const OrderPtr& line : c->GetStatus())
                        out +=
                            fmt::format(" [wants {} of {}x{}x{}]", line->amount, line->brick->BrickSize().x,
                                        line->brick->BrickSize().y, line->brick->BrickSize().z);
            }
        return out;
    }

    /// The level's stacks (none is made while it is played).
    std::vector<kiln::Ref<Inventory<Brick>>> stacks;
    std::unordered_map<std::uint64_t, Seen> last;
    std::int64_t startFrame = 0;

    template <class Done>
    bool RunUntil(Done done, int limit = 120) {
        for (int i = 0; i < limit && !done(); ++i) Frames(1);
        return done();
    }
    StackCountSink sink;
};

TEST_P(NaivePlay, NoJamsAndNothingLostThenTheAutoPlayerFinishes) {
    const int number = std::get<0>(GetParam());
    const int seed = std::get<1>(GetParam());
    Start(static_cast<std::uint64_t>(seed), [&](kiln::World& w) {
        RunStart::Of(w).Choose(number);
        w.Service<NaiveBot>().Seed(static_cast<std::uint64_t>(seed));
        w.SetTrace(&sink);
    });
    ASSERT_TRUE(RunUntilLevelBuilt());
    const int levels = static_cast<int>(Mode()->levelGenerator->levels.size());
    ASSERT_LE(levels, ShippedLevels) << "a level was added: widen the range of this test";
    LevelFlow* flow = CurrentLevel()->Owner().GetComponent<LevelFlow>();
    ASSERT_NE(flow, nullptr);
    // The level starts as it always does (the upgrades bought apply, the clock runs); then the
    // newcomer keeps playing whatever it achieves or fails: no goal, no time limit.
    ASSERT_TRUE(RunUntil([&] { return flow->ElapsedTime() > 0; }));
    const std::vector<kiln::Ref<LevelCondition>> goals = flow->conditions;
    flow->conditions.clear();
    flow->timeLimit = 0;
    startFrame = world->GetClock().FrameCount();
    for (Inventory<Brick>* stack : CurrentLevel()->Owner().GetComponentsInChildren<Inventory<Brick>>(true)) {
        stacks.emplace_back(stack);
        if (auto* m = dynamic_cast<MachineInventory*>(stack); m && m->IsOutput())
            sink.outputs.insert(TraceEvent::PathOf(m->Owner()));
    }

    const double until = world->GetClock().Time() + NaiveSeconds;
    while (world->GetClock().Time() < until) {
        Frames(1);
        const std::string broken = Check();
        ASSERT_EQ(broken, "") << "at " << world->GetClock().Time() << " s";
    }
    for (const auto& [path, stack] : sink.stacks)
        EXPECT_LE(stack.most, stack.max) << "by the trace, '" << path << "' held more than it may";

    // The auto-player takes over where the newcomer stood; the level ends when its goals are
    // met, against no clock (the newcomer's ten minutes are past any limit).
    world->Service<NaiveBot>().SetPlaying(false);
    std::vector<LevelReport> reports;
    world->Service<AutoPlayer>().onLevelReport = [&](const LevelReport& r) { reports.push_back(r); };
    flow->conditions = goals;
    const double finishBy = world->GetClock().Time() + FinishSeconds;
    while (reports.empty() && world->GetClock().Time() < finishBy) {
        Frames(1);
        const std::string broken = Check();
        ASSERT_EQ(broken, "") << "at " << world->GetClock().Time() << " s, the auto-player playing";
    }
    ASSERT_FALSE(reports.empty()) << "the auto-player did not finish in " << FinishSeconds
                                  << " s; the stacks:" << Stacks();
    EXPECT_EQ(reports[0].result, "done") << reports[0].Line();
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
    return "Level" + std::to_string(std::get<0>(info.param)) + "Seed" +
           std::to_string(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(EveryShippedLevel, NaivePlay,
                         ::testing::Combine(::testing::Range(1, ShippedLevels + 1),
                                            ::testing::Range(1, Seeds + 1)),
                         CaseName);

}  // namespace
