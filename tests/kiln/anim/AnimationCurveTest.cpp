// Keyed curves against values worked by hand: Hermite spans, steps, smoothed tangents, lone
// keys, and what the wrap modes give outside the keys.

#include "kiln/anim/AnimationCurve.h"

#include <gtest/gtest.h>

namespace kiln {
namespace {

struct Sample {
    float time, value;
};

// Adds the sample time to the failure message, because failures from every caller are reported at
// this one line.
void ExpectSamples(const AnimationCurve& curve, std::initializer_list<Sample> samples) {
    for (Sample s : samples) EXPECT_NEAR(curve.Evaluate(s.time), s.value, 1e-5f) << "at time " << s.time;
}

TEST(AnimationCurve, LinearTangentsGiveTheStraightLine) {
    ExpectSamples(AnimationCurve::Linear(0, 0, 1, 2),
                  {{0, 0}, {0.25f, 0.5f}, {0.5f, 1}, {0.9f, 1.8f}, {1, 2}});
    // The slope is (2 − 10) / (6 − 2) = −2, so one second after the first key the value is 8.
    ExpectSamples(AnimationCurve::Linear(2, 10, 6, 2), {{3, 8}, {5, 4}});
}

TEST(AnimationCurve, HermiteSpansUseTheOutAndInTangents) {
    // Flat tangents: 3s² − 2s³.
    ExpectSamples(AnimationCurve::EaseInOut(0, 0, 1, 1),
                  {{0.25f, 0.15625f}, {0.5f, 0.5f}, {0.75f, 0.84375f}});
    // Span of 2 from (0, 0) leaving at slope 1 into (2, 4) arriving flat; at s = 1/2 the basis
    // is h00 = h01 = 1/2, h10 = 1/8, h11 = −1/8: 1/8·2·1 + 1/2·4 = 2.25.
    AnimationCurve curve({{0, 0, 0, 1}, {2, 4, 0, 0}});
    ExpectSamples(curve, {{1, 2.25f}, {0, 0}, {2, 4}});
    // Only the left key's out tangent and the right key's in tangent count.
    curve.keys[0].inTangent = 50;
    curve.keys[1].outTangent = -50;
    ExpectSamples(curve, {{1, 2.25f}});
}

TEST(AnimationCurve, AnInfiniteTangentHoldsTheLeftValueUntilTheNextKey) {
    AnimationCurve out({{0, 1, 0, Keyframe::Constant}, {1, 3}, {2, 5}});
    // The hold covers only its own span: between the second and third keys the flat tangents ease
    // as usual, giving (3 + 5) / 2 = 4 half-way.
    ExpectSamples(out, {{0.5f, 1}, {0.999f, 1}, {1, 3}, {1.5f, 4}});
    // An infinite tangent on either side of a span is enough; here it is the right key's in
    // tangent, and the value stays 1 where easing would give 2.
    AnimationCurve in({{0, 1}, {1, 3, Keyframe::Constant, 0}});
    ExpectSamples(in, {{0.5f, 1}, {1, 3}});
}

TEST(AnimationCurve, SmoothedTangentsFollowTheNeighbours) {
    AnimationCurve curve({{0, 0}, {1, 1}, {2, 4}});  // spans of slope 1 and 3, chord slope 2
    struct Case {
        int index;
        float weight, tangent;
    };
    // Weight 0 gives the middle slope 2, −1 the slope of the left span and 1 that of the right,
    // with values between blended: 0.5 lies half-way from 2 to 3. End keys have one neighbour and
    // take the slope of their only span.
    const Case cases[] = {{1, 0, 2},        {1, -1, 1}, {1, 1, 3}, {1, 0.5f, 2.5f},
                          {1, -0.5f, 1.5f}, {0, 0, 1},  {2, 0, 3}};
    for (const Case& c : cases) {
        AnimationCurve copy = curve;
        copy.SmoothTangents(c.index, c.weight);
        EXPECT_FLOAT_EQ(copy.keys[c.index].inTangent, c.tangent) << c.index << " weight " << c.weight;
        EXPECT_FLOAT_EQ(copy.keys[c.index].outTangent, c.tangent) << c.index << " weight " << c.weight;
    }
    AnimationCurve lone({{3, 1, 5, -5}});
    lone.SmoothTangents(0, 0);
    // Without neighbours there is no slope to follow, so both tangents become flat.
    EXPECT_EQ(lone.keys[0], Keyframe(3, 1, 0, 0));
    curve.SmoothTangents(7, 0);  // out of range: nothing
    EXPECT_EQ(curve.keys[2], Keyframe(2, 4));
}

TEST(AnimationCurve, ALoneKeyIsItsValueEverywhereAndNoKeysIsZero) {
    AnimationCurve lone({{2, 7, 3, 3}});
    // A lone key spans no time, so looping has no period to wrap by; its value must come back
    // regardless, without following its tangents of 3.
    lone.postWrapMode = CurveWrapMode::Loop;
    ExpectSamples(lone, {{-100, 7}, {2, 7}, {2.5f, 7}, {100, 7}});
    ExpectSamples(AnimationCurve(), {{0, 0}, {5, 0}});
}

TEST(AnimationCurve, WrapModesOutsideTheKeys) {
    struct Case {
        CurveWrapMode pre, post;
        std::initializer_list<Sample> samples;
    };
    // The curve rises from 0 to 2 over one second. Looping maps −0.25 to 0.75, value 1.5, while
    // ping-pong mirrors it to 0.25, value 0.5. The last case mixes modes to show that each side
    // follows its own.
    const Case cases[] = {
        {CurveWrapMode::Clamp, CurveWrapMode::Clamp, {{-1, 0}, {-0.001f, 0}, {1.001f, 2}, {5, 2}}},
        {CurveWrapMode::Loop,
         CurveWrapMode::Loop,
         {{-0.25f, 1.5f}, {-1.75f, 0.5f}, {1.25f, 0.5f}, {3.5f, 1}}},
        {CurveWrapMode::PingPong,
         CurveWrapMode::PingPong,
         {{-0.25f, 0.5f}, {-1.25f, 1.5f}, {1.25f, 1.5f}, {2.25f, 0.5f}, {3, 2}}},
        {CurveWrapMode::Clamp, CurveWrapMode::Loop, {{-0.25f, 0}, {1.25f, 0.5f}}},
    };
    for (const Case& c : cases) {
        AnimationCurve curve = AnimationCurve::Linear(0, 0, 1, 2);
        curve.preWrapMode = c.pre;
        curve.postWrapMode = c.post;
        ExpectSamples(curve, c.samples);
    }
}

TEST(AnimationCurve, KeysStayInTimeOrder) {
    // The constructor sorts keys that arrive out of order.
    AnimationCurve curve({{2, 20}, {0, 0}, {1, 10}});
    EXPECT_EQ(curve.keys[0].time, 0);
    EXPECT_EQ(curve.keys[2].time, 2);
    // AddKey returns the index at which the key lands: 1.5 goes after the keys at 0 and 1, hence
    // 2.
    EXPECT_EQ(curve.AddKey(1.5f, 15), 2);
    EXPECT_EQ(curve.AddKey(-1, 5), 0);
    EXPECT_EQ(curve.AddKey(1, 99), -1) << "a key at that time exists";
    EXPECT_EQ(curve.Length(), 5);
    // The refused key must not replace the value already stored at time 1.
    EXPECT_FLOAT_EQ(curve.Evaluate(1), 10);
    EXPECT_EQ(curve.Problem(), "");

    AnimationCurve authored;  // as content would leave it
    // Assigning to keys directly bypasses the sorting, so Problem has to report the disorder; for
    // a valid curve it returns an empty string.
    authored.keys = {{0, 0}, {2, 1}, {1, 1}};
    EXPECT_EQ(authored.Problem(), "key 2 at time 1 comes before key 1 at time 2: keys must be in time order");
}

}  // namespace
}  // namespace kiln
