// Request boards: which lines a board has, and what each line shows for the orders it is given.

#include <memory>
#include <vector>

#include "game/orders/CustomerRequest.h"
#include "kiln/core/SceneObject.h"
#include "kiln/core/Transform.h"
#include "tests/game/bricks/BrickFixture.h"

namespace {

// Builds boards by hand. Line() makes the objects a board collects when it is created, MakeOrder()
// makes the data to show, and Text() and Icon() read the result back from the renderers of a
// line's own object.
class RequestBoardTest : public bricks_test::BrickTest {
protected:
    std::shared_ptr<kiln::Sprite> iconSprite = std::make_shared<kiln::Sprite>();  ///< assets are shared

    /// A line under `parent` with a text and a sprite renderer on its own object.
    kiln::SceneObject& Line(kiln::SceneObject& parent, const char* name, bool active = true) {
        kiln::SceneObject& o = parent.GetScene()->CreateObject(name);
        o.GetTransform().SetParent(&parent.GetTransform(), false);
        // Set here, before a test makes a live board, because a board looks at the active state of
        // its lines only once, at its creation.
        o.SetActive(active);
        auto& part = o.AddComponent<CustomerRequestPart>();
        // The part refers to renderers on its own object, so Text() and Icon() can find the same
        // ones through GetComponent.
        part.amountText = kiln::Ref<kiln::TextRenderer>(&o.AddComponent<kiln::TextRenderer>());
        part.icon = kiln::Ref<kiln::SpriteRenderer>(&o.AddComponent<kiln::SpriteRenderer>());
        return o;
    }

    static std::string Text(const kiln::SceneObject& line) {
        return line.GetComponent<kiln::TextRenderer>()->text;
    }
    static const kiln::SpriteRenderer& Icon(const kiln::SceneObject& line) {
        return *line.GetComponent<kiln::SpriteRenderer>();
    }

    OrderPtr MakeOrder(int amount, kiln::Color color = {1, 0, 0, 1}) {
        Brick& fab = Template({1, 0.4f, 1});
        // The ref is made from the raw pointer; the fixture's shared_ptr holds the sprite for as
        // long as the test runs.
        fab.icon = kiln::Ref<kiln::Sprite>(iconSprite.get());
        return std::make_shared<Order>(amount, kiln::Ref<Brick>(&fab), color);
    }
};

TEST_F(RequestBoardTest, LinesAreTheActiveOnesAtCreationInHierarchyOrder) {
    kiln::SceneObject& board = world.CreateObject("Board");
    kiln::SceneObject& a = Line(board, "A");
    kiln::SceneObject& a1 = Line(a, "A1");  // a child comes before its parent's next sibling
    kiln::SceneObject& off = Line(board, "Off", false);
    kiln::SceneObject& b = Line(board, "B");
    // Added last, since lines made after this point would not be among its parts.
    auto& request = board.AddComponent<CustomerRequest>();

    std::vector<kiln::SceneObject*> order;
    for (auto& part : request.Parts()) order.push_back(&part->Owner());
    EXPECT_EQ(order, (std::vector<kiln::SceneObject*>{&a, &a1, &b}));

    // A line that was inactive when the board was made stays unused.
    off.SetActive(true);
    // One order more than the board has lines, so there would be one for Off too if it were
    // counted. A shows 1, A1 shows 2 and B shows 3; had Off taken its place in the hierarchy, B
    // would show "4x".
    std::vector<OrderPtr> orders{MakeOrder(1), MakeOrder(2), MakeOrder(3), MakeOrder(4)};
    request.Set(orders);
    EXPECT_EQ(Text(off), "");
    EXPECT_EQ(Text(b), "3x");
}

TEST_F(RequestBoardTest, ACopiedBoardFindsTheLinesOfItsTemplate) {
    // While a copy wakes, its lower objects are not active in the hierarchy yet.
    kiln::SceneObject& fab = world.TemplateScene().CreateObject("Board");
    // On the template the board comes before its lines, so the two parts found below can only come
    // from the copy's own waking.
    fab.AddComponent<CustomerRequest>();
    kiln::SceneObject& shown = Line(fab, "Shown");
    Line(shown, "Below");
    Line(fab, "Off", false);
    kiln::SceneObject& copy = kiln::Instantiate(fab);
    auto& request = *copy.GetComponent<CustomerRequest>();
    ASSERT_EQ(request.Parts().size(), 2u);
    EXPECT_EQ(request.Parts()[0]->Owner().Name(), "Shown");
    EXPECT_EQ(request.Parts()[1]->Owner().Name(), "Below");
}

TEST_F(RequestBoardTest, EachLineShowsItsOrderAndTheRestAreHidden) {
    kiln::SceneObject& board = world.CreateObject("Board");
    std::vector<kiln::SceneObject*> lines{&Line(board, "0"), &Line(board, "1"), &Line(board, "2")};
    auto& request = board.AddComponent<CustomerRequest>();
    // Reads each object's own flag, which is what the board switches to hide a line.
    auto active = [&] {
        std::vector<bool> out;
        for (auto* l : lines) out.push_back(l->ActiveSelf());
        return out;
    };

    const kiln::Color blue{0, 0, 1, 1};
    // Five orders for three lines: the 8 and the 9 have no line and are left out. An amount of 0
    // still keeps its line and reads "0x".
    std::vector<OrderPtr> five{MakeOrder(3, blue), MakeOrder(0), MakeOrder(7), MakeOrder(8), MakeOrder(9)};
    request.Set(five);
    EXPECT_EQ(active(), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(Text(*lines[0]), "3x");
    EXPECT_EQ(Text(*lines[1]), "0x");
    EXPECT_EQ(Text(*lines[2]), "7x");
    EXPECT_EQ(Icon(*lines[0]).sprite.Get(), iconSprite.get());
    EXPECT_EQ(Icon(*lines[0]).color, blue);

    request.Set(std::span(five).first(1));
    EXPECT_EQ(active(), (std::vector<bool>{true, false, false}));
    request.Set({});
    EXPECT_EQ(active(), (std::vector<bool>{false, false, false}));
}

TEST_F(RequestBoardTest, ALoweredSharedOrderShowsAtTheNextSet) {
    kiln::SceneObject& board = world.CreateObject("Board");
    kiln::SceneObject& line = Line(board, "0");
    auto& request = board.AddComponent<CustomerRequest>();
    std::vector<OrderPtr> held{MakeOrder(3)};
    request.Set(held);
    // Copies the pointers, not the orders: snapshot[0] and held[0] are one Order, so an amount
    // lowered through either is seen through both.
    std::vector<OrderPtr> snapshot = held;  // another holder of the same line
    snapshot[0]->amount = 1;
    EXPECT_EQ(Text(line), "3x");  // the board is not told directly
    request.Set(held);
    EXPECT_EQ(Text(line), "1x");
}

TEST_F(RequestBoardTest, ABrickWithoutAnIconShowsAnEmptySprite) {
    kiln::SceneObject& board = world.CreateObject("Board");
    kiln::SceneObject& line = Line(board, "0");
    board.AddComponent<CustomerRequest>();
    CustomerRequestPart& part = *line.GetComponent<CustomerRequestPart>();
    // Gives the line an icon first, so the null sprite below shows that Set clears the old one.
    part.Set(*MakeOrder(2));
    part.Set(5, &Template({1, 0.4f, 1}), {0, 1, 0, 1});
    EXPECT_EQ(Icon(line).sprite.Get(), nullptr);
    EXPECT_EQ(Text(line), "5x");
    // A null brick is allowed and also leaves the sprite empty.
    part.Set(1, nullptr, {0, 1, 0, 1});
    EXPECT_EQ(Icon(line).sprite.Get(), nullptr);
}

}  // namespace
