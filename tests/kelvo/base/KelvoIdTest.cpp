/*
 * Checks typed text identifiers. Each kind passes itself to the KelvoId template, so the compiler
 * keeps kinds apart, while within a kind the text alone decides equality, order and hash. The
 * static assertions stop the build if kinds begin to mix.
 */
#include <gtest/gtest.h>

#include <concepts>
#include <string>
#include <unordered_set>

#include "kelvo/base/ids/KelvoId.h"

namespace Kelvo::Base {
namespace {

class BrickKindId : public KelvoId<BrickKindId> {
public:
    using KelvoId::KelvoId;
    // Inheriting constructors doesn't bring in the base's default constructor, so it is declared
    // here.
    BrickKindId() = default;
};
class CustomerId : public KelvoId<CustomerId> {
public:
    using KelvoId::KelvoId;
    CustomerId() = default;
};

// Identifiers of different kinds, and plain strings, never compare with each other.
static_assert(!std::equality_comparable_with<BrickKindId, CustomerId>);
static_assert(!std::equality_comparable_with<BrickKindId, std::string>);
// A string must be turned into an identifier explicitly and can't slip into a parameter of this
// type.
static_assert(!std::is_convertible_v<std::string, BrickKindId>);

TEST(KelvoIdTest, EqualTextsMakeEqualIdentifiers) {
    BrickKindId a("2x2"), b("2x2"), c("2x4");
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
    EXPECT_TRUE(a != c);
    EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
    // The texts first differ in their last character, and 2 sorts before 4.
    EXPECT_EQ(a.CompareTo(c), -1);
    EXPECT_EQ(c.CompareTo(a), 1);
    EXPECT_EQ(a.CompareTo(b), 0);
    EXPECT_TRUE(a < c);
    std::unordered_set<BrickKindId, KelvoIdHash> set{a, b, c};
    // a and b have the same text, so the set keeps one of them.
    EXPECT_EQ(set.size(), 2u);
    BrickKindId copy(a);
    EXPECT_EQ(copy.Id(), "2x2");
    EXPECT_EQ(static_cast<const std::string&>(copy), "2x2");
}

TEST(KelvoIdTest, EmptyAndMissingIdentifiers) {
    BrickKindId none;
    EXPECT_TRUE(none.IsEmpty());
    EXPECT_EQ(none.ToString(), "");
    EXPECT_TRUE(BrickKindId::IsNullOrEmpty(&none));
    EXPECT_TRUE(BrickKindId::IsNullOrEmpty(nullptr));
    EXPECT_TRUE(BrickKindId::Empty<BrickKindId>().IsEmpty());

    BrickKindId made = BrickKindId::Create<BrickKindId>("plate");
    EXPECT_EQ(made.Id(), "plate");
    EXPECT_FALSE(BrickKindId::IsNullOrEmpty(&made));

    // Two null pointers are equal; a null and an identifier are not, whichever comes first.
    EXPECT_TRUE(BrickKindId::AreEqual(nullptr, nullptr));
    EXPECT_FALSE(BrickKindId::AreEqual(&made, nullptr));
    EXPECT_FALSE(BrickKindId::AreEqual(nullptr, &made));
    BrickKindId same("plate");
    EXPECT_TRUE(BrickKindId::AreEqual(&made, &same));
}

}  // namespace
}  // namespace Kelvo::Base
