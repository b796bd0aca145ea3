// Order lines: the matching rule and the order list's cycle of rows.

#include <memory>

#include "game/orders/CustomerOrderList.h"
#include "game/orders/Order.h"
#include "tests/game/bricks/BrickFixture.h"

namespace {

using bricks_test::BrickTest;

// One offered brick against the fixed order line built in the test; `name` becomes the end of the
// test's name.
struct MatchCase {
    const char* name;
    kiln::Vec3 collider;  ///< the offered brick's collider; the line wants a 1 × 0.4 × 1 brick
    kiln::Color color;  ///< the offered brick's colour; the line wants (0.5, 0.5, 0.5, 1)
    bool matches;
};

class OrderMatch : public BrickTest, public ::testing::WithParamInterface<MatchCase> {};

TEST_P(OrderMatch, SizeAndColourWithinTheTolerance) {
    const MatchCase& c = GetParam();
    Brick& wanted = Template({1, 0.4f, 1});
    // The line's colour is its own and does not come from the wanted template, which supplies the
    // size.
    Order order(2, kiln::Ref<Brick>(&wanted), {0.5f, 0.5f, 0.5f, 1});
    // The offered brick is a live copy, and its colour comes from the material on its template.
    Brick& offered = Make(Template(c.collider, &MakeMaterial(c.color)));
    EXPECT_EQ(BrickMatchesOrder(offered, order), c.matches);
}

// Each case after the first departs from the line in one respect only, so a failure points at the
// rule that broke. In AlphaCounts the alpha is 0.1 off, which squares to 0.01, far above the
// tolerance.
INSTANTIATE_TEST_SUITE_P(
    Cases, OrderMatch,
    ::testing::Values(MatchCase{"Same", {1, 0.4f, 1}, {0.5f, 0.5f, 0.5f, 1}, true},
                      // A millionth off in one channel squares to 1e-12: still the same colour.
                      MatchCase{"ColourAMillionthOff", {1, 0.4f, 1}, {0.5f, 0.500001f, 0.5f, 1}, true},
                      // A thousandth off squares to 1e-6, far above the tolerance.
                      MatchCase{"ColourAThousandthOff", {1, 0.4f, 1}, {0.5f, 0.501f, 0.5f, 1}, false},
                      MatchCase{"AlphaCounts", {1, 0.4f, 1}, {0.5f, 0.5f, 0.5f, 0.9f}, false},
                      MatchCase{"OtherHeight", {1, 0.8f, 1}, {0.5f, 0.5f, 0.5f, 1}, false},
                      // 1.1 units still round to 2 brick units across.
                      MatchCase{"SizeRoundsToTheSame", {1.1f, 0.4f, 1}, {0.5f, 0.5f, 0.5f, 1}, true},
                      MatchCase{"OtherFootprint", {2, 0.4f, 1}, {0.5f, 0.5f, 0.5f, 1}, false}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(BrickTest, AnOrderWithoutABrickMatchesNothing) {
    Brick& offered = Make(Template({1, 0.4f, 1}, &MakeMaterial({1, 1, 1, 1})));
    // Both colours are white, so only the empty brick ref can make this false.
    EXPECT_FALSE(BrickMatchesOrder(offered, Order(1, {}, {1, 1, 1, 1})));
}

TEST_F(BrickTest, OrderListRowsRepeatInACycle) {
    Brick& fab = Template({1, 0.4f, 1});
    CustomerOrderList list;
    // The material stays empty, as picking a row does not depend on it.
    for (int amount : {1, 2, 3}) list.orders.push_back({amount, kiln::Ref<Brick>(&fab), {}});
    std::vector<int> got;
    // The index wraps at the row count: with three rows, 3 and 6 both come back to row 0.
    for (int i = 0; i < 7; ++i) got.push_back(list.GetOrder(i)->amount);
    EXPECT_EQ(got, (std::vector<int>{1, 2, 3, 1, 2, 3, 1}));

    list.orders.resize(2);
    // 5 modulo 2 is 1. Comparing addresses shows that the list hands out its own row and not a
    // copy.
    EXPECT_EQ(list.GetOrder(5), &list.orders[1]);
    list.orders.resize(1);
    EXPECT_EQ(list.GetOrder(0), list.GetOrder(7));
    list.orders.clear();
    // With no rows there is nothing to wrap around, so the caller gets null and has to check for
    // it.
    EXPECT_EQ(list.GetOrder(0), nullptr);
}

TEST_F(BrickTest, OrderListAuthoringErrorsNameTheRow) {
    Brick& fab = Template({1, 0.4f, 1});
    kiln::Material& red = MakeMaterial({1, 0, 0, 1});
    CustomerOrderList list;
    EXPECT_NE(list.FieldProblem().find("'orders' is empty"), std::string::npos);
    list.orders.push_back({2, kiln::Ref<Brick>(&fab), kiln::Ref<kiln::Material>(&red)});
    // An empty text means no problem. Row 0 stays valid from here on, so each later message has to
    // name row 1.
    EXPECT_EQ(list.FieldProblem(), "");
    list.orders.push_back({0, kiln::Ref<Brick>(&fab), kiln::Ref<kiln::Material>(&red)});
    EXPECT_NE(list.FieldProblem().find("'orders[1].amount' is 0"), std::string::npos) << list.FieldProblem();
    // Replaces the whole row, so the amount is valid again and the missing brick is the only
    // problem left.
    list.orders[1] = {1, {}, kiln::Ref<kiln::Material>(&red)};
    EXPECT_NE(list.FieldProblem().find("'orders[1].brick'"), std::string::npos) << list.FieldProblem();
    list.orders[1] = {1, kiln::Ref<Brick>(&fab), {}};
    EXPECT_NE(list.FieldProblem().find("'orders[1].material'"), std::string::npos) << list.FieldProblem();
}

}  // namespace
