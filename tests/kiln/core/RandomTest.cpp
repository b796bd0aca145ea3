// Random numbers: ranges and their ends, and one sequence per seed.

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "kiln/core/Random.h"
#include "kiln/core/World.h"

namespace kiln {
namespace {

// A range with min included and max excluded: {0, 2} yields 0 and 1.
struct IntRange {
    std::int32_t min, max;
};

class RandomIntRanges : public ::testing::TestWithParam<IntRange> {};

TEST_P(RandomIntRanges, DrawsStayInRangeWithMaxExcludedAndReachEveryValue) {
    const auto [min, max] = GetParam();
    RandomGenerator generator(3);
    Random shared(3);
    std::set<std::int64_t> seenGenerator, seenShared;
    for (int i = 0; i < 4000; ++i) {
        std::int32_t g = generator.Next(min, max);
        int s = shared.Range(min, max);
        // An empty or reversed range gives min: {5, 5} gives 5 and {9, 2} gives 9. The bounds
        // checks below can't hold for these, so the loop moves on.
        if (max <= min) {
            ASSERT_EQ(g, min);
            ASSERT_EQ(s, min);
            continue;
        }
        ASSERT_GE(g, min);
        ASSERT_LT(g, max);
        ASSERT_GE(s, min);
        ASSERT_LT(s, max);
        seenGenerator.insert(g);
        seenShared.insert(s);
    }
    // Widened before subtracting, because INT_MAX - INT_MIN is 4294967295 and overflows a 32-bit
    // int.
    std::int64_t span = static_cast<std::int64_t>(max) - min;
    // Full coverage is only asked of small ranges. With 4000 draws over at most 20 values, each
    // value is expected about 200 times or more, whereas the widest range could never be covered.
    if (span > 0 && span <= 20) {
        EXPECT_EQ(static_cast<std::int64_t>(seenGenerator.size()), span);
        EXPECT_EQ(static_cast<std::int64_t>(seenShared.size()), span);
    }
}

INSTANTIATE_TEST_SUITE_P(Ranges, RandomIntRanges,
                         ::testing::Values(IntRange{0, 1}, IntRange{0, 2}, IntRange{-3, 4}, IntRange{10, 30},
                                           IntRange{5, 5}, IntRange{9, 2}, IntRange{INT_MIN, INT_MAX},
                                           IntRange{INT_MIN, INT_MIN + 3}, IntRange{INT_MAX - 2, INT_MAX}));

TEST(Random, GeneratorDrawsStayInTheirRanges) {
    RandomGenerator g(11);
    double sum = 0;
    for (int i = 0; i < 20000; ++i) {
        double d = g.NextDouble();
        ASSERT_GE(d, 0.0);
        ASSERT_LT(d, 1.0);
        sum += d;
        std::int32_t n = g.Next();
        ASSERT_GE(n, 0);
        // The limit is the largest 32-bit int, which Next() itself never returns.
        ASSERT_LT(n, 2147483647);
    }
    // The mean of 20000 even draws has a standard error of about 0.002, so 0.01 leaves almost five
    // of them.
    EXPECT_NEAR(sum / 20000, 0.5, 0.01);
}

TEST(Random, SharedValueAndFloatRangeKeepBothEnds) {
    Random r(5);
    for (int i = 0; i < 20000; ++i) {
        float v = r.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        // Unlike the int overload, the float one includes its upper end. It also takes the ends in
        // reverse order, as below.
        float f = r.Range(0.7f, 1.8f);
        ASSERT_GE(f, 0.7f);
        ASSERT_LE(f, 1.8f);
        float reversed = r.Range(2.0f, -1.0f);
        ASSERT_GE(reversed, -1.0f);
        ASSERT_LE(reversed, 2.0f);
    }
    EXPECT_EQ(r.Range(3.5f, 3.5f), 3.5f);
}

/// Skips `draws` values of `r`.
void Skip(Random& r, long draws) {
    for (long i = 0; i < draws; ++i) (void)r.Value();
}

TEST(Random, TheEndsOfTheFloatRangeAreReachedExactly) {
    // With seed 1 the shared generator's draw 5,867,243 is its top value and draw 8,776,116
    // its bottom one (the sequence is fixed for a seed).
    struct Case {
        long draw;
        float value;
    };
    for (Case c : {Case{5867243, 1.0f}, Case{8776116, 0.0f}}) {
        // Three generators of the same seed, because each check uses up the draw it looks at.
        Random a(1), b(1), d(1);
        Skip(a, c.draw);
        EXPECT_EQ(a.Value(), c.value);
        Skip(b, c.draw);
        // Neither 0.7 nor 1.8 is exact in binary, so scaling could round to a neighbour of the
        // end. The comparison is exact and asks for the end itself.
        EXPECT_EQ(b.Range(0.7f, 1.8f), c.value == 1.0f ? 1.8f : 0.7f);
        Skip(d, c.draw);
        EXPECT_EQ(d.Range(-0.3f, 0.1f), c.value == 1.0f ? 0.1f : -0.3f);
    }
}

TEST(Random, OneSequencePerSeed) {
    auto draw = [](auto& g, int n) {
        std::vector<double> out;
        for (int i = 0; i < n; ++i) out.push_back(g.NextDouble());
        return out;
    };
    RandomGenerator a(42), b(42), c(43), negative(-42);
    EXPECT_EQ(draw(a, 50), draw(b, 50));
    // Drawing moves a generator on, so each comparison needs a fresh one with seed 42.
    RandomGenerator a2(42);
    EXPECT_NE(draw(a2, 50), draw(c, 50));
    RandomGenerator a3(42);
    EXPECT_NE(draw(a3, 50), draw(negative, 50));

    // The sequence is part of the contract: saved runs and golden hashes depend on it.
    RandomGenerator golden(42);
    EXPECT_EQ(golden.Next(), 1085446021);
    EXPECT_EQ(golden.Next(), 176895750);
    EXPECT_EQ(golden.Next(), 789123591);

    Random s(9), t(9);
    std::vector<int> first, second;
    for (int i = 0; i < 50; ++i) first.push_back(s.Range(0, 1000));
    // Here t has not drawn yet, so this shows that InitState(9) equals constructing with 9. The
    // call on s further down comes after 50 draws and shows the restart.
    t.InitState(9);
    for (int i = 0; i < 50; ++i) second.push_back(t.Range(0, 1000));
    EXPECT_EQ(first, second);
    s.InitState(9);
    EXPECT_EQ(s.Range(0, 1000), first[0]) << "InitState restarts the sequence";
}

TEST(Random, SharedIsTheCurrentWorldsSeededGenerator) {
    World world(77);
    Random expected(77);
    EXPECT_EQ(&Random::Shared(), &world.SharedRandom());
    // Equal first draws also mean that creating the World used none of its own. The range is wide
    // enough that a chance match is very unlikely.
    EXPECT_EQ(Random::Shared().Range(0, 1 << 30), expected.Range(0, 1 << 30));
}

}  // namespace
}  // namespace kiln
