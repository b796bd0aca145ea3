// The order overlay follows the central bus's OrderChanged while it is shown.

#include <memory>

#include "game/orders/Order.h"
#include "game/ui/OrderOverlay.h"
#include "kelvo/base/events/CentralBus.h"
#include "kiln/core/Transform.h"
#include "tests/game/bricks/BrickFixture.h"

namespace {

using Kelvo::Events::CentralBus;
using Kelvo::Events::OrderChanged;

// Builds the overlay by hand: a root with the OrderOverlay, a display child that carries the
// amount text, and the icon below the display. Tests drive it through the bus, never by calling
// its handler.
class OrderOverlayTest : public bricks_test::BrickTest {
protected:
    void SetUp() override {
        // Comes first so that there is a bus to subscribe to and raise on once a test shows the
        // overlay.
        CentralBus::InitOnLoad(world);
        kiln::SceneObject& root = world.CreateObject("OrderOverlay");
        overlay = &root.AddComponent<OrderOverlay>();
        display = &world.CreateObject("Order");
        display->GetTransform().SetParent(&root.GetTransform(), false);
        kiln::SceneObject& iconObject = world.CreateObject("Icon");
        iconObject.GetTransform().SetParent(&display->GetTransform(), false);
        icon = &iconObject.AddComponent<kiln::Image>();
        text = &display->AddComponent<kiln::Text>();
        overlay->order = kiln::Ref<kiln::SceneObject>(display);
        overlay->icon = kiln::Ref<kiln::Image>(icon);
        overlay->amountTxt = kiln::Ref<kiln::Text>(text);
        // Starts inactive, so that Show is what turns the root on.
        root.SetActive(false);

        Brick& fab = Template({1, 0.4f, 1});
        fab.icon = kiln::Ref<kiln::Sprite>(sprite.get());
        order = std::make_shared<Order>(3, kiln::Ref<Brick>(&fab), kiln::Color{0, 0, 1, 1});
    }
    // Sends the caller's own Order, not a copy, so a test can change its amount and raise it
    // again. Null means there is no order.
    void Raise(Order* o) {
        OrderChanged e;
        e.order = o;
        CentralBus::Raise(e);
    }

    OrderOverlay* overlay = nullptr;
    kiln::SceneObject* display = nullptr;
    kiln::Image* icon = nullptr;
    kiln::Text* text = nullptr;
    std::shared_ptr<kiln::Sprite> sprite = std::make_shared<kiln::Sprite>();
    std::shared_ptr<Order> order;
};

TEST_F(OrderOverlayTest, ShownItWaitsForTheNextOrderAndShowsIt) {
    Raise(order.get());  // before it is shown: not replayed
    overlay->Show();
    EXPECT_TRUE(overlay->Owner().ActiveSelf());
    // Show turns on the root but hides the display until an order arrives.
    EXPECT_FALSE(display->ActiveSelf());

    Raise(order.get());
    EXPECT_TRUE(display->ActiveSelf());
    EXPECT_EQ(text->text, "3");
    EXPECT_EQ(icon->sprite.Get(), sprite.get());
    EXPECT_EQ(icon->color, (kiln::Color{0, 0, 1, 1}));
}

TEST_F(OrderOverlayTest, NoOrderOrNothingLeftHidesTheDisplay) {
    overlay->Show();
    Raise(order.get());
    // An amount of 0 hides the display just as a null order does; the next order with something
    // left brings it back.
    order->amount = 0;
    Raise(order.get());
    EXPECT_FALSE(display->ActiveSelf());
    order->amount = 2;
    Raise(order.get());
    EXPECT_TRUE(display->ActiveSelf());
    Raise(nullptr);
    EXPECT_FALSE(display->ActiveSelf());
}

TEST_F(OrderOverlayTest, HiddenItIgnoresOrdersAndKeepsItsLastState) {
    overlay->Show();
    Raise(order.get());
    overlay->Hide();
    EXPECT_FALSE(overlay->Owner().ActiveSelf());
    // Were the overlay still listening, the text would change to 1.
    order->amount = 1;
    Raise(order.get());
    EXPECT_EQ(text->text, "3");
    // ActiveSelf is the display's own flag, which stays set although its root is now inactive.
    EXPECT_TRUE(display->ActiveSelf());
    overlay->Show();  // showing again starts hidden
    EXPECT_FALSE(display->ActiveSelf());
}

}  // namespace
