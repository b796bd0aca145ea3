/*
 * Checks the random helpers both for their results and for exactly how they use their generator.
 * The tests keep a twin generator with the same seed, repeat by hand the draws a helper should
 * make, and compare the outcome. A draw that is missing, added or out of order shifts every later
 * value, so the statements that use the twin must follow the helper's own order. One group uses
 * the shared generator of a World; another passes a generator in and checks that the shared one
 * stays untouched.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "kelvo/base/random/ArrayExtensions.h"
#include "kelvo/base/random/ListExtensions.h"
#include "kelvo/base/random/SharedRandomHelper.h"
#include "kelvo/base/random/SystemRandomExtensions.h"
#include "kiln/core/World.h"

namespace Kelvo::Base {
namespace {

constexpr std::uint64_t seed = 2024;

/// The shared generator of a seeded World, and a twin generator that shows which draws were made:
/// after an operation, the shared generator must stand exactly where the twin stands.
class SharedDraws : public ::testing::Test {
protected:
    // Compares by drawing one value from each side. Both advance equally, so a test may call this
    // repeatedly and carry on.
    void ExpectInStep() { EXPECT_EQ(kiln::Random::Shared().Value(), twin.Value()) << "draw count differs"; }
    kiln::World world{seed};
    kiln::Random twin{seed};
};

std::vector<int> Numbers(int n) {
    std::vector<int> v(static_cast<std::size_t>(n));
    // Values start at 10, so an item can't be mistaken for its index: Numbers(3) gives 10, 11, 12.
    std::iota(v.begin(), v.end(), 10);
    return v;
}

TEST_F(SharedDraws, GetRandomDrawsOnceAndNotAtAllForAnEmptyList) {
    std::vector<int> list = Numbers(7);
    // The upper bound is excluded, so Range(0, 7) gives a valid index for seven items.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(ListExtensions::GetRandom(list), list[twin.Range(0, 7)]);
    std::vector<std::shared_ptr<int>> empty;
    EXPECT_EQ(ListExtensions::GetRandom(empty), nullptr);
    ExpectInStep();

    // Starts non-null to show that a failed pick clears it.
    std::shared_ptr<int> result = std::make_shared<int>(1);
    EXPECT_FALSE(ListExtensions::TryGetRandom(empty, result));
    EXPECT_EQ(result, nullptr);
    ExpectInStep();

    std::vector<std::string> one{"only"};
    std::string picked;
    EXPECT_TRUE(ListExtensions::TryGetRandom(one, picked));
    EXPECT_EQ(picked, "only");
    // A list of one still costs a draw, although the result is certain.
    twin.Range(0, 1);
    ExpectInStep();
}

TEST_F(SharedDraws, ShuffleIsAForwardFisherYatesWithOneDrawPerItem) {
    for (int n : {0, 1, 2, 9}) {
        std::vector<int> list = Numbers(n);
        std::vector<int> expected = list;
        // Item i swaps with one from i to n - 1. The last item can only swap with itself but still
        // uses a draw, so nine items take nine draws and an empty list none.
        for (int i = 0; i < n; ++i) std::swap(expected[i], expected[twin.Range(i, n)]);
        ListExtensions::Shuffle(list);
        EXPECT_EQ(list, expected) << n << " items";
        ExpectInStep();
    }
    std::array<int, 5> array{1, 2, 3, 4, 5};
    std::array<int, 5> expected = array;
    for (int i = 0; i < 5; ++i) std::swap(expected[i], expected[twin.Range(i, 5)]);
    ArrayExtensions::Shuffle(array);
    EXPECT_EQ(array, expected);
    ExpectInStep();
}

TEST_F(SharedDraws, GetRandomItemsDrawsOneKeyPerItemWhateverTheCount) {
    std::vector<int> list = Numbers(6);
    // Negative and zero counts give an empty result and 10 is cut to the 6 items there are, yet
    // each case uses six draws.
    for (int count : {-1, 0, 3, 6, 10}) {
        std::vector<std::pair<float, int>> keyed;
        for (int item : list) keyed.emplace_back(twin.Value(), item);
        // The items with the lowest keys are taken, in key order. The stable sort keeps list order
        // if two keys are equal.
        std::stable_sort(keyed.begin(), keyed.end(), [](auto& a, auto& b) { return a.first < b.first; });
        std::vector<int> expected;
        for (int i = 0; i < std::min<int>(std::max(count, 0), 6); ++i) expected.push_back(keyed[i].second);

        std::vector<int> got = ListExtensions::GetRandomItems(list, count);
        EXPECT_EQ(got, expected) << "count " << count;
        ExpectInStep();
    }
    // Picking must not reorder the source list.
    EXPECT_EQ(list, Numbers(6));
}

TEST_F(SharedDraws, SignsBoolsAndVectorsDrawInTheirOrder) {
    for (int i = 0; i < 20; ++i) {
        // The sign is drawn before the size. Separate statements keep that order, which operands
        // within one expression wouldn't guarantee.
        float v = twin.Value();
        float m = twin.Range(2.0f, 3.0f);
        EXPECT_EQ(SharedRandomHelper::SignedRange(2, 3), v - 0.5f >= 0 ? m : -m);
        EXPECT_EQ(SharedRandomHelper::Sign(), twin.Value() - 0.5f >= 0 ? 1.0f : -1.0f);
        EXPECT_EQ(SharedRandomHelper::SignAsInt(), twin.Value() - 0.5f >= 0 ? 1 : -1);
        // The comparison is strict, so exactly 0.5 gives false here, while it gives a positive
        // sign above.
        EXPECT_EQ(SharedRandomHelper::Bool(), twin.Value() > 0.5f);
        // Drawn as x, then y, then z; the three ranges don't overlap, so a mixed-up component
        // would show.
        float x = twin.Range(0.0f, 1.0f), y = twin.Range(-5.0f, -4.0f), z = twin.Range(10.0f, 20.0f);
        EXPECT_EQ(SharedRandomHelper::Range({0, -5, 10}, {1, -4, 20}), kiln::Vec3(x, y, z));
    }
    ExpectInStep();
}

TEST_F(SharedDraws, ArrayPicks) {
    std::array<int, 4> array{5, 6, 7, 8};
    EXPECT_EQ(ArrayExtensions::GetRandom(array), array[twin.Range(0, 4)]);
    std::array<int, 0> none{};
    int result = 99;
    EXPECT_FALSE(ArrayExtensions::TryGetRandom(none, result));
    // A failed pick resets the result to the type's default value, so the 99 is gone, and no draw
    // is made.
    EXPECT_EQ(result, 0);
    ExpectInStep();
}

TEST(GeneratorTwins, DrawFromTheGivenGeneratorOnly) {
    kiln::World world(seed);
    // Tracks the shared generator, not r, and is read only at the end.
    kiln::Random shared(seed);
    kiln::RandomGenerator r(9), twin(9);
    std::vector<int> list = Numbers(5);

    EXPECT_EQ(ListExtensions::GetRandom(list, r), list[twin.Next(0, 5)]);
    int picked = 0;
    EXPECT_TRUE(ListExtensions::TryGetRandom(list, r, picked));
    EXPECT_EQ(picked, list[twin.Next(0, 5)]);

    std::vector<int> shuffled = list, expected = list;
    for (int i = 0; i < 5; ++i) std::swap(expected[i], expected[twin.Next(i, 5)]);
    ListExtensions::Shuffle(shuffled, r);
    EXPECT_EQ(shuffled, expected);

    std::vector<std::pair<int, int>> keyed;
    // The keys here are whole numbers from Next, one for each item even though only two items are
    // wanted.
    for (int item : list) keyed.emplace_back(twin.Next(), item);
    std::stable_sort(keyed.begin(), keyed.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::vector<int> got = ListExtensions::GetRandomItems(list, r, 2);
    EXPECT_EQ(got, (std::vector<int>{keyed[0].second, keyed[1].second}));

    std::array<int, 3> array{1, 2, 3};
    EXPECT_EQ(ArrayExtensions::GetRandom(array, r), array[twin.Next(0, 3)]);

    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(SystemRandomExtensions::NextFloat(r), static_cast<float>(twin.NextDouble()));
        float f = static_cast<float>(twin.NextDouble());
        // Bounds given high to low aren't swapped: a draw of 0.25 gives -2 * 0.25 + 4 = 3.5. The
        // expression keeps the helper's order of operations because floats are compared exactly.
        EXPECT_EQ(SystemRandomExtensions::NextFloat(r, 4, 2), (2.0f - 4.0f) * f + 4.0f);
        EXPECT_EQ(SystemRandomExtensions::NextSign(r), twin.NextDouble() < 0.5 ? -1.0f : 1.0f);
        int sign = SystemRandomExtensions::NextSignAsInt(r);
        EXPECT_EQ(sign, twin.NextDouble() < 0.5 ? -1 : 1);
        // Exactly 0.5 counts as true here, unlike the shared Bool helper.
        EXPECT_EQ(SystemRandomExtensions::NextBool(r), twin.NextDouble() >= 0.5);
    }
    // The shared generator must still give its first value, which proves that none of the calls
    // above drew from it.
    EXPECT_EQ(kiln::Random::Shared().Value(), shared.Value()) << "the shared generator was touched";
}

TEST(ListExtensionsTest, IsNullOrEmpty) {
    std::vector<int> empty, one{1};
    // The element type is spelled out because it can't be deduced from nullptr.
    EXPECT_TRUE(ListExtensions::IsNullOrEmpty<int>(nullptr));
    EXPECT_TRUE(ListExtensions::IsNullOrEmpty(&empty));
    EXPECT_FALSE(ListExtensions::IsNullOrEmpty(&one));
}

}  // namespace
}  // namespace Kelvo::Base
