// The house on the real content: the house yard level played headless. The player carries the
// house's bricks to it, stands by it and hands them over until the house is complete.

#include <algorithm>
#include <set>
#include <vector>

#include "../trace/TraceRecorder.h"
#include "game/bricks/BrickMatch.h"
#include "game/construct/Construct.h"
#include "game/events/OrderChanged.h"
#include "game/orders/CustomerRequest.h"
#include "game/ui/OrderOverlay.h"
#include "kelvo/base/events/CentralBus.h"
#include "kiln/content/Instantiate.h"
#include "tests/support/YardRun.h"

namespace {

using kiln::Vec3;

class HouseYard : public gametest::YardRun {
protected:
    void StartHouseYard() {
        StartYard("House Yard", [this] {
            world->SetTrace(&trace);
            Kelvo::Events::CentralBus::Subscribe(this, &HouseYard::OnOrder);
        });
        if (HasFatalFailure()) return;
        Frames(2);  // the construct starts on its first frame
        house = world->FindFirst<Construct>();
        ASSERT_NE(house, nullptr);
    }

    void TearDown() override {
        // Detaches the recorder while the world still exists. The world can be null when the start
        // failed.
        if (world) world->SetTrace(nullptr);
        GameRun::TearDown();
    }

    // Copies the amount at the time of the event, because the order is shared and its amount falls
    // later. A null order is stored as -1.
    void OnOrder(Kelvo::Events::OrderChanged& e) { announced.push_back(e.order ? e.order->amount : -1); }

    // Inactive parts are left out, so the result holds one text per visible line, in the order of
    // Parts().
    std::vector<std::string> BoardTexts() const {
        std::vector<std::string> out;
        for (const auto& part : house->buildRequest->Parts())
            if (part->Owner().ActiveSelf()) out.push_back(part->amountText->text);
        return out;
    }

    Construct* house = nullptr;
    std::vector<int> announced;
    tracetest::TraceRecorder trace;
};

TEST_F(HouseYard, TheHouseIsBuiltBrickByBrickUntilHurray) {
    StartHouseYard();
    ConstructBlueprint* blueprint = house->blueprint.Get();
    ConstructInventory* stack = house->inventory.Get();
    ASSERT_TRUE(blueprint && stack);

    // A small house: 30 places of three sizes in two colours, as three lines.
    ASSERT_EQ(blueprint->Count(), 30);
    const std::vector<OrderPtr> lines = stack->GetStatus();
    ASSERT_EQ(lines.size(), 3u);
    std::set<std::tuple<float, float, float>> sizes;
    std::set<std::tuple<float, float, float>> colors;
    for (const OrderPtr& o : lines) {
        const Vec3 s = o->brick->BrickSize();
        sizes.insert({s.x, s.y, s.z});
        colors.insert({o->color.r, o->color.g, o->color.b});
    }
    EXPECT_EQ(sizes.size(), 3u);
    EXPECT_EQ(colors.size(), 2u);
    EXPECT_EQ(BoardTexts(), (std::vector<std::string>{"12x", "10x", "8x"}));
    EXPECT_EQ(house->FindBricks().size(), 30u) << "the authored bricks are gone, the ghosts are left";
    ASSERT_EQ(announced, (std::vector<int>{12})) << "the first line, announced at start";
    // The level's panel set-up put the order overlay up before the house announced its order.
    OrderOverlay* overlay = world->FindFirst<OrderOverlay>();
    ASSERT_NE(overlay, nullptr);
    ASSERT_TRUE(overlay->order && overlay->amountTxt && overlay->icon);
    EXPECT_TRUE(overlay->order->ActiveInHierarchy());
    EXPECT_EQ(overlay->amountTxt->text, "12");
    EXPECT_EQ(overlay->icon->color, lines[0]->color);

    // The bricks the producers make, carried all at once.
    const char* fabs[] = {"bricks/brick-2x3x2-blue.json#brick", "bricks/brick-2x3x4.json#brick",
                          "bricks/plate-2x4-blue.json#brick"};
    for (std::size_t line = 0; line < 3; ++line) {
        Brick* fab = store->Template<Brick>(fabs[line]);
        ASSERT_NE(fab, nullptr) << fabs[line];
        for (int i = 0; i < lines[line]->amount; ++i) {
            Brick& b = kiln::Instantiate(*fab, nullptr, PlayerAt(), kiln::QuatIdentity);
            carried->AddItem(b);
        }
    }
    // One brick that no line wants stays with the player.
    Brick& stray = kiln::Instantiate(*store->Template<Brick>("bricks/brick-2x3x2.json#brick"), nullptr,
                                     Vec3(0), kiln::QuatIdentity);
    carried->AddItem(stray);
    ASSERT_EQ(carried->StackCount(), 31);

    // Walk up to the front of the house and stand.
    const Vec3 front = house->GetTransform().Position() + Vec3(0, 0, -3.8f);
    WalkToward(
        {PlayerAt().x, 0, front.z}, [&] { return PlayerAt().z >= front.z; }, 600);
    for (int i = 0; i < 1800 && !log.Contains("Hurray"); ++i) Frames(1);

    ASSERT_TRUE(log.Contains("Hurray"));
    EXPECT_EQ(carried->Receiver(), stack);
    EXPECT_EQ(log.Count(kiln::LogLevel::Info, "Hurray"), 1);
    EXPECT_TRUE(house->IsComplete());
    ASSERT_EQ(announced.size(), 31u) << "once at start and once per landing";
    EXPECT_EQ(announced.back(), -1) << "no order once complete";
    EXPECT_EQ(std::count(announced.begin(), announced.end(), -1), 1);
    EXPECT_EQ(BoardTexts(), (std::vector<std::string>{"0x", "0x", "0x"}));
    EXPECT_FALSE(overlay->order->ActiveSelf()) << "no open order to show";
    EXPECT_EQ(carried->StackCount(), 1);
    EXPECT_EQ(carried->Items().front(), &stray);

    // Every place is filled by exactly one brick resting on its ghost.
    ASSERT_EQ(stack->StackCount(), 30);
    std::set<const Brick*> filled;
    for (Brick* b : stack->Items()) {
        const Brick* under = nullptr;
        for (const BlueprintBrick& place : blueprint->Places())
            if (glm::distance(place.brick->GetTransform().Position(), b->GetTransform().Position()) < 1e-4f)
                under = place.brick.Get();
        ASSERT_NE(under, nullptr) << "a brick off its place";
        EXPECT_TRUE(SameBrickSize(under->BrickSize(), b->BrickSize()));
        EXPECT_TRUE(filled.insert(under).second) << "two bricks on one place";
    }
    for (const BlueprintBrick& place : blueprint->Places()) EXPECT_TRUE(place.occupied);
    EXPECT_FALSE(stack->Accepts(stray));

    // The trace: every brick is built into a place of its own right after it lands; the order
    // follows every landing; the house is complete once, after the last brick is built.
    const std::string housePath = TraceEvent::PathOf(house->Owner());
    const auto built = trace.Named("built");
    ASSERT_EQ(built.size(), 30u);
    std::set<int> placesBuilt;
    for (const auto& e : built) {
        EXPECT_EQ(e["construct"], housePath);
        placesBuilt.insert(e["place"].get<int>());
        const auto story = trace.StoryOf(e["brick"].get<std::uint64_t>());
        ASSERT_GE(story.size(), 3u);
        EXPECT_EQ(std::vector<std::string>(story.end() - 3, story.end()),
                  (std::vector<std::string>{"handed_over", "landed", "built"}));
    }
    EXPECT_EQ(placesBuilt.size(), 30u);
    EXPECT_EQ(*placesBuilt.begin(), 0);
    EXPECT_EQ(*placesBuilt.rbegin(), 29);
    const auto changed = trace.Named("order_changed");
    ASSERT_EQ(changed.size(), 31u);
    EXPECT_EQ(changed.front()["order"]["amount"], 12);
    EXPECT_EQ(changed.front()["order"]["size"], nlohmann::ordered_json::parse("[2.0, 3.0, 2.0]"));
    EXPECT_TRUE(changed.back()["order"].is_null());
    const auto complete = trace.Named("construct_complete");
    ASSERT_EQ(complete.size(), 1u);
    EXPECT_EQ(complete[0]["construct"], housePath);
    EXPECT_EQ(trace.events.back()["event"], "construct_complete");
}

}  // namespace
