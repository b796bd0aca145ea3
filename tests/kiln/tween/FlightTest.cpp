// Flights: each step lands on the same pose, bit for bit, as the routine loop or the linear
// tween sequence it stands for, in the same place in the routine phase; a stopped routine stops
// its flight; a flight of another object than the routine's is refused.

#include "kiln/core/Flight.h"
#include "kiln/core/Log.h"
#include "kiln/core/SceneObject.h"
#include "kiln/core/Transform.h"
#include "kiln/core/World.h"
#include "kiln/tween/Sequence.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace kiln {
namespace {

constexpr float FlightStep = 1.0f / 60;
constexpr float Speed = 5.0f, TurnSpeed = 1080.0f;

/// Writes "name:what" lines into a shared log as its routines go.
class Flyer : public Component {
    KILN_OBJECT(Flyer, Component)
public:
    std::vector<std::string>* log = nullptr;

    /// The loop a straight flight stands for.
    Routine Loop(Vec3 to, Quat toRotation) {
        Transform& t = GetTransform();
        for (;;) {
            const float step = GetWorld().GetClock().DeltaTime();
            const Vec3 position = t.Position();
            if (glm::distance(position, to) <= Speed * step) break;
            t.SetPositionAndRotation(MoveTowards(position, to, Speed * step),
                                     RotateTowards(t.Rotation(), toRotation, TurnSpeed * step));
            Note("step");
            co_await NextFrame();
        }
        Note("landed");
    }
    Routine Straight(Vec3 to, Quat toRotation) {
        StraightFlight flight(GetTransform(), to, toRotation, Speed, TurnSpeed);
        co_await flight;
        Note("landed");
    }
    /// The sequence a timed flight stands for.
    Routine Tweens(Vec3 to, Vec3 euler, float scale, float duration) {
        Transform& t = GetTransform();
        Sequence s;
        s.Append(MoveTo(t, to, duration).SetEase(Ease::Linear));
        s.Join(RotateTo(t, euler, duration).SetEase(Ease::Linear));
        s.Join(ScaleTo(t, scale, duration).SetEase(Ease::Linear));
        s.Play(*this);
        co_await s.WaitForCompletion();
        Note("landed");
    }
    Routine Timed(Vec3 to, Vec3 euler, float scale, float duration) {
        TimedFlight flight(GetTransform(), to, euler, Vec3(scale), duration);
        co_await flight;
        Note("landed");
    }
    /// The loop an arc flight stands for.
    Routine ArcLoop(Vec3 velocity, float gravity, float toHeight) {
        Transform& t = GetTransform();
        for (;;) {
            if (velocity.y <= 0 && t.Position().y <= toHeight) break;
            const float step = GetWorld().GetClock().DeltaTime();
            velocity.y -= gravity * step;
            t.SetPosition(t.Position() + velocity * step);
            co_await NextFrame();
        }
        Note("landed");
    }
    Routine Arc(Vec3 velocity, float gravity, float toHeight) {
        ArcFlight flight(GetTransform(), velocity, gravity, toHeight);
        co_await flight;
        Note("landed");
    }
    Routine EveryFrame() {
        for (;;) {
            Note("tick");
            co_await NextFrame();
        }
    }
    Routine FlyOther(Transform& other) {
        StraightFlight flight(other, Vec3(10, 0, 0), QuatIdentity, Speed, TurnSpeed);
        co_await flight;
        Note("went on");
    }

private:
    void Note(const char* what) {
        if (log) log->push_back(Name() + ":" + what);
    }
};

class FlightTest : public ::testing::Test {
protected:
    FlightTest() { capture.Clear(); }

    Flyer& Make(const std::string& name, Vec3 at, Transform* parent = nullptr) {
        SceneObject& o = world.CreateObject(name);
        if (parent) o.GetTransform().SetParent(parent, false);
        o.GetTransform().SetPositionAndRotation(at, Euler(0, 90, 0));
        auto& f = o.AddComponent<Flyer>();
        f.log = &log;
        return f;
    }
    void Frame() { world.RunFrame(FlightStep); }
    /// Runs frames until both have landed (at most `frames`), expecting the same pose each
    /// frame; the frames in which the loop and the flight landed (-1: not yet).
    std::pair<int, int> FlyBeside(const Flyer& loop, const Flyer& flight, int frames) {
        int landedLoop = -1, landedFlight = -1;
        for (int frame = 1; frame <= frames && (landedLoop < 0 || landedFlight < 0); ++frame) {
            log.clear();
            Frame();
            ExpectSamePose(loop.GetTransform(), flight.GetTransform(), frame);
            for (const std::string& l : log) {
                if (l == loop.Name() + ":landed") landedLoop = frame;
                if (l == flight.Name() + ":landed") landedFlight = frame;
            }
        }
        return {landedLoop, landedFlight};
    }
    static void ExpectSamePose(const Transform& a, const Transform& b, int frame) {
        const Vec3 p = a.Position(), q = b.Position(), s = a.LocalScale(), u = b.LocalScale();
        const Quat r = a.Rotation(), w = b.Rotation();
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(p[i], q[i]) << "frame " << frame;
            EXPECT_EQ(s[i], u[i]) << "frame " << frame;
        }
        for (int i = 0; i < 4; ++i) EXPECT_EQ(r[i], w[i]) << "frame " << frame;
    }
    /// The frame in which `line` was logged, or -1.
    int FrameOf(const std::vector<std::pair<int, std::string>>& lines, const std::string& line) const {
        for (const auto& [frame, l] : lines)
            if (l == line) return frame;
        return -1;
    }

    LogCapture capture;
    World world{3};
    std::vector<std::string> log;
};

TEST_F(FlightTest, StepsAndLandsAsTheRoutineLoopDoes) {
    // Under a turned, scaled parent, as a brick flies to a stack.
    Transform& stack = world.CreateObject("Stack").GetTransform();
    stack.SetPositionAndRotation({3, 0, -2}, Euler(0, 30, 0));
    stack.SetLocalScale(Vec3(1.5f));
    Flyer& loop = Make("Loop", {0.5f, 1, 0.25f}, &stack);
    Flyer& flight = Make("Flight", {0.5f, 1, 0.25f}, &stack);
    const Vec3 to = stack.TransformPoint({0.6f, 0.2f, 0});
    loop.StartRoutine(loop.Loop(to, stack.Rotation()));
    flight.StartRoutine(flight.Straight(to, stack.Rotation()));
    const auto [landedLoop, landedFlight] = FlyBeside(loop, flight, 120);
    EXPECT_GT(landedLoop, 10);
    EXPECT_EQ(landedFlight, landedLoop);
    EXPECT_EQ(world.Routines().Flights().Count(), 0u);
}

TEST_F(FlightTest, ArcsAndLandsAsTheRoutineLoopDoes) {
    Transform& machine = world.CreateObject("Machine").GetTransform();
    machine.SetPositionAndRotation({-4, 0, 7}, Euler(0, 90, 0));
    Flyer& loop = Make("Loop", {0, 1, 2}, &machine);
    Flyer& flight = Make("Flight", {0, 1, 2}, &machine);
    world.RunFrame(FlightStep);
    loop.StartRoutine(loop.ArcLoop({3, 4, -1}, 9.5f, 0.2f));
    flight.StartRoutine(flight.Arc({3, 4, -1}, 9.5f, 0.2f));
    const auto [landedLoop, landedFlight] = FlyBeside(loop, flight, 180);
    EXPECT_GT(landedLoop, 30);
    EXPECT_EQ(landedFlight, landedLoop);
}

TEST_F(FlightTest, MovesTurnsAndScalesAsTheLinearTweenSequenceDoes) {
    struct Case {
        float duration;
        Vec3 euler;
    };
    for (const Case& c : {Case{0.4f, {0, 270, 0}}, Case{0.0f, {0, 0, 0}}, Case{0.55f, {10, 200, 5}}}) {
        Flyer& tweens = Make("Tweens", {1, 2, 3});
        Flyer& flight = Make("Flight", {1, 2, 3});
        tweens.GetTransform().SetLocalScale(Vec3(0.5f));
        flight.GetTransform().SetLocalScale(Vec3(0.5f));
        log.clear();
        tweens.StartRoutine(tweens.Tweens({4, 0.2f, -1}, c.euler, 1.0f, c.duration));
        flight.StartRoutine(flight.Timed({4, 0.2f, -1}, c.euler, 1.0f, c.duration));
        ExpectSamePose(tweens.GetTransform(), flight.GetTransform(), 0);
        std::vector<std::pair<int, std::string>> lines;
        for (const std::string& l : log) lines.emplace_back(0, l);
        for (int frame = 1; frame <= 60; ++frame) {
            log.clear();
            Frame();
            ExpectSamePose(tweens.GetTransform(), flight.GetTransform(), frame);
            for (const std::string& l : log) lines.emplace_back(frame, l);
        }
        EXPECT_EQ(FrameOf(lines, "Flight:landed"), FrameOf(lines, "Tweens:landed")) << c.duration;
        EXPECT_GE(FrameOf(lines, "Flight:landed"), 0) << c.duration;
        Destroy(&tweens.Owner());
        Destroy(&flight.Owner());
        Frame();
    }
}

// A straight flight is stepped where its routine's next-frame wait would stand: between the
// routines that began waiting before and after it.
TEST_F(FlightTest, StepsInItsPlaceAmongTheNextFrameWaits) {
    Flyer& before = Make("Before", {0, 0, 0});
    Flyer& flyer = Make("Flyer", {0, 0, 0});
    Flyer& after = Make("After", {0, 0, 0});
    Frame();  // the first step takes a frame's time
    before.StartRoutine(before.EveryFrame());
    flyer.StartRoutine(flyer.Straight({0.1f, 0, 0}, Euler(0, 90, 0)));
    after.StartRoutine(after.EveryFrame());
    log.clear();
    Frame();  // 0.083 units a frame: the flight ends in its second step
    EXPECT_EQ(log, (std::vector<std::string>{"Before:tick", "Flyer:landed", "After:tick"}));
}

TEST_F(FlightTest, StopsWithItsRoutine) {
    Flyer& flyer = Make("Flyer", {0, 0, 0});
    RoutineHandle h = flyer.StartRoutine(flyer.Straight({10, 0, 0}, QuatIdentity));
    Frame();
    const Vec3 stoppedAt = flyer.GetTransform().Position();
    EXPECT_EQ(world.Routines().Flights().Count(), 1u);
    flyer.StopRoutine(h);
    EXPECT_EQ(world.Routines().Flights().Count(), 0u);
    // Another flight takes the entry; the stopped one's wait is not stepped for it.
    Flyer& next = Make("Next", {0, 0, 0});
    next.StartRoutine(next.Straight({10, 0, 0}, QuatIdentity));
    Frame();
    Frame();
    EXPECT_EQ(flyer.GetTransform().Position(), stoppedAt);
    EXPECT_NEAR(next.GetTransform().Position().x, 3 * Speed * FlightStep, 1e-5f);
}

TEST_F(FlightTest, OfAnotherObjectIsRefusedAndTheRoutineGoesOn) {
    Flyer& flyer = Make("Flyer", {0, 0, 0});
    Transform& other = world.CreateObject("Other").GetTransform();
    log.clear();
    flyer.StartRoutine(flyer.FlyOther(other));
    EXPECT_EQ(log, (std::vector<std::string>{"Flyer:went on"}));
    EXPECT_TRUE(capture.Contains("a flight moves its routine's own object"));
    EXPECT_EQ(other.Position(), Vec3(0));
}

}  // namespace
}  // namespace kiln
