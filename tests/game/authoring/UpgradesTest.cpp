// Upgrades on the real content: the catalogue's prices and effects are checked with errors
// that say where; a save from before upgrades loads with none; buying spends coins, is saved
// and is traced; each upgrade's effect is measured in a level (the carry limit stops pick-ups,
// a faster walk covers a fixed walk sooner, producers and machines work faster, brisker
// customers shorten the pause between one customer served and the next one ordering).

#include <filesystem>
#include <fstream>
#include <string>

#include "../trace/TraceRecorder.h"
#include "game/authoring/CoinBank.h"
#include "game/authoring/DeliveryQuota.h"
#include "game/authoring/UpgradePad.h"
#include "game/authoring/Upgrades.h"
#include "game/authoring/UpgradesPanel.h"
#include "game/autoplay/Helper.h"
#include "game/customers/CustomerInventory.h"
#include "game/customers/CustomerSpot.h"
#include "game/machines/MachineConverter.h"
#include "game/machines/MachineInventory.h"
#include "game/machines/Producer.h"
#include "game/player/Player.h"
#include "kelvo/base/ui/UiManager.h"
#include "kelvo/base/values/Vector3Value.h"
#include "kiln/content/ContentStore.h"
#include "kiln/content/Instantiate.h"
#include "tests/support/GameRun.h"

namespace {

namespace fs = std::filesystem;

/// Every error of the content folder `dir`, which is removed after.
std::vector<kiln::ContentError> ValidateAndRemove(const fs::path& dir) {
    // A bare world, the registered game classes and a store over the folder are enough to check
    // content, so these cases need no game run.
    kiln::LogCapture log;
    kiln::World world(1);
    kiln::ClassRegistry registry;
    game::RegisterAll(registry);
    std::vector<kiln::ContentError> errors = kiln::ContentStore(world, registry, dir).ValidateAll();
    // The folder goes once the errors are held by value and before the caller looks at them, so an
    // ASSERT that leaves the test early does not leave files behind.
    fs::remove_all(dir);
    return errors;
}

// One row of the table. The name ends up both in the temporary folder's path and in the test's
// name, so it has to be unique and made of letters and digits.
struct CatalogueCase {
    const char* name;
    const char* upgrades;  ///< the "upgrades" array
    const char* error;  ///< a part of the one error; empty: valid
};

class UpgradeCatalogueCheck : public ::testing::TestWithParam<CatalogueCase> {};

// Writes a content folder holding a single catalogue file, validates it and compares the errors
// with the row.
TEST_P(UpgradeCatalogueCheck, RefusesWrongPricesAndValuesWithTheirPlace) {
    const CatalogueCase& c = GetParam();
    // The process id and the case name keep the folders apart when test processes run side by
    // side; with a shared folder, one case could read or delete another's file.
    const fs::path dir =
        fs::temp_directory_path() / ("brickworks-upgrades-" + std::to_string(::getpid()) + c.name);
    fs::create_directories(dir / "data");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the validation reads it. The row's array is pasted in as raw JSON.
    std::ofstream(dir / "data/Upgrades.json")
        << R"({ "asset": "UpgradeCatalogue", "fields": { "upgrades": )" << c.upgrades << " } }";
    const std::vector<kiln::ContentError> errors = ValidateAndRemove(dir);
    if (std::string(c.error).empty()) {
        EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors[0].Text());
    } else {
        // Exactly one error: a single mistake must not bring follow-up errors with it. It is an
        // ASSERT because the next lines index the list.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].file, "data/Upgrades.json");
        EXPECT_NE(errors[0].Text().find(c.error), std::string::npos) << errors[0].Text();
    }
}

// Each row after the first breaks one rule and leaves the rest in order, so the count of one error
// holds. Places are counted from 0: in FallingValue the values 1.5 then 1.2 are reported at
// steps[1], the later one. The texts are compared as written here, so a reworded message needs its
// row changed too.
INSTANTIATE_TEST_SUITE_P(
    Catalogues, UpgradeCatalogueCheck,
    ::testing::Values(
        CatalogueCase{
            "Valid",
            R"([{"kind": "CarryCapacity", "name": "Stack", "base": 4, "steps": [{"price": 5, "value": 6}]},
                          {"kind": "WalkSpeed", "name": "Walk", "base": 1, "steps": [{"price": 5, "value": 1.5}]}])",
            ""},
        CatalogueCase{"FreeLevel",
                      R"([{"kind": "WalkSpeed", "name": "Walk", "steps": [{"price": 0, "value": 2}]}])",
                      "field 'upgrades[0].steps[0].price' is 0: a price is 1 coin or more"},
        CatalogueCase{
            "FallingValue",
            R"([{"kind": "MachineSpeed", "name": "M", "steps": [{"price": 5, "value": 1.5},
                                                                           {"price": 9, "value": 1.2}]}])",
            "field 'upgrades[0].steps[1].value' is 1.2: a level must bring more than the 1.5 before it"},
        CatalogueCase{
            "HalfABrick",
            R"([{"kind": "CarryCapacity", "name": "S", "base": 4, "steps": [{"price": 5, "value": 6.5}]}])",
            "field 'upgrades[0].steps[0].value' is 6.5: it is not a whole number of bricks"},
        CatalogueCase{"KindTwice",
                      R"([{"kind": "WalkSpeed", "name": "A", "steps": [{"price": 5, "value": 2}]},
                          {"kind": "WalkSpeed", "name": "B", "steps": [{"price": 5, "value": 2}]}])",
                      "field 'upgrades[1].kind' is 'WalkSpeed', listed already as upgrades[0]"},
        CatalogueCase{"UnknownKind",
                      R"([{"kind": "Jetpack", "name": "J", "steps": [{"price": 5, "value": 2}]}])",
                      "Jetpack"},
        CatalogueCase{"StillCustomers",
                      R"([{"kind": "CustomerSpeed", "name": "C", "steps": [{"price": 5, "value": 0}]}])",
                      "field 'upgrades[0].steps[0].value' is 0: it is not a speed factor above 0"},
        CatalogueCase{"NoLevels", R"([{"kind": "ProducerSpeed", "name": "P", "steps": []}])",
                      "field 'upgrades[0].steps' is empty"}),
    [](const ::testing::TestParamInfo<CatalogueCase>& row) { return std::string(row.param.name); });

// Like the catalogue's rows, but without a valid one: the test expects an error from each row, so
// the error text is not left empty here.
struct PadCase {
    const char* name;
    const char* pad;  ///< the pad's component fields
    const char* error;
};

class UpgradePadCheck : public ::testing::TestWithParam<PadCase> {};

// Pastes the row's fields into a template of two objects, a pad and its child wall. "#wall" names
// the child by its id and resolves, while "#door" matches no id in the template.
TEST_P(UpgradePadCheck, RefusesAWrongPriceOrTargetWithItsPlace) {
    const PadCase& c = GetParam();
    const fs::path dir =
        fs::temp_directory_path() / ("brickworks-pads-" + std::to_string(::getpid()) + c.name);
    fs::create_directories(dir / "templates");
    // The comma after the class name is already written, so a row's fields must not be empty or
    // start with a comma; otherwise the file would fail as JSON and not for the reason under test.
    std::ofstream(dir / "templates/Pad.json") << R"({ "template": "Pad", "objects": [
        { "id": "pad", "name": "Pad", "components": [ { "class": "UpgradePad", )"
                                              << c.pad << R"( } ] },
        { "id": "wall", "name": "Wall", "parent": "pad" } ] })";
    const std::vector<kiln::ContentError> errors = ValidateAndRemove(dir);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].file, "templates/Pad.json");
    EXPECT_NE(errors[0].Text().find(c.error), std::string::npos) << errors[0].Text();
}

// Apart from its one mistake a pad is complete: the rows about price and flow also close the wall,
// so they do not add the error about empty targets.
INSTANTIATE_TEST_SUITE_P(
    Pads, UpgradePadCheck,
    ::testing::Values(PadCase{"Free", R"("price": 0, "closes": ["#wall"])", "field 'price' is 0"},
                      PadCase{"OpensNothing", R"("price": 5)", "fields 'opens' and 'closes' are empty"},
                      PadCase{"NoSuchTarget", R"("price": 5, "opens": ["#door"])",
                              "opens/0: no object or component with id \"door\""},
                      PadCase{"StoppedFlow", R"("price": 5, "coinsPerSecond": 0, "closes": ["#wall"])",
                              "field 'coinsPerSecond' is 0"}),
    [](const ::testing::TestParamInfo<PadCase>& row) { return std::string(row.param.name); });

// Boots a level from a written save and keeps the trace. The two pointers belong to the run that
// StartOn booted; a test that ends that run and calls Start itself has to look its objects up
// again, and that second run is not traced.
class UpgradesRun : public gametest::GameRun {
protected:
    /// Boots on level `number` with `coins` and the upgrade record `upgrades` (none: no key).
    void StartOn(int number, int coins, const nlohmann::json& upgrades = nullptr) {
        // The save has to be on disk before Start. The default null leaves the upgrades key out
        // altogether, which is how a save from before upgrades looks; an empty record would be a
        // different case.
        nlohmann::json save{{"SaveData100", {{"level", number}}}, {"Coins100", {{"coins", coins}}}};
        if (!upgrades.is_null()) save["Upgrades100"] = upgrades;
        WriteSave(save.dump());
        // The recorder is attached from within Start, before the frames that build the level, so
        // events from the level's start are caught as well.
        Start(1, [this](kiln::World& w) { w.SetTrace(&trace); });
        ASSERT_TRUE(RunUntilLevelBuilt());
        Frames(2);
        upgrades_ = Upgrades::Instance();
        ASSERT_NE(upgrades_, nullptr);
        player = CurrentLevel()->Owner().GetComponentInChildren<Player>();
        ASSERT_NE(player, nullptr);
    }
    void TearDown() override {
        // The recorder is a member of this class and is destroyed before the base class's members,
        // so the world must let go of it first. A test may have ended its run already, hence the
        // check.
        if (world) world->SetTrace(nullptr);
        GameRun::TearDown();
    }

    /// Seconds the character needs to walk `distance` units straight ahead at full stick.
    double WalkTime(float distance) {
        // Steps frame by frame with the stick held until the flat distance is covered; height is
        // left out. The result is exact to one frame, 1/60 s. A blocked character gives up after
        // 600 frames and returns about 10 s instead of hanging. Each call starts where the
        // character stands, so two walks of 4 units need 8 units of free ground.
        auto* joystick = store->Asset<Kelvo::Base::Vector3Value>("player/Joystick.json");
        EXPECT_NE(joystick, nullptr);
        const kiln::Vec3 from = player->GetTransform().Position();
        const double start = world->GetClock().Time();
        for (int i = 0; i < 600; ++i) {
            joystick->SetValue({1, 0, 0});
            Frames(1);
            const kiln::Vec3 at = player->GetTransform().Position();
            if (glm::length(kiln::Vec2(at.x - from.x, at.z - from.z)) >= distance) break;
        }
        // Without letting go of the stick the character would walk on through the frames that
        // follow.
        joystick->SetValue({0, 0, 0});
        return world->GetClock().Time() - start;
    }

    /// Seconds from the first customer at `spot` being served until the next one, who waited
    /// second in line, stands at the counter with its order: the pause between customers. The
    /// counter is filled with the order's bricks once the second customer waits in line.
    double PauseBetweenCustomers(CustomerSpot& spot) {
        CustomerInventory& counter = *spot.inventory;
        // Second in line and no path left to walk, so the customer has arrived. If it were still
        // on its way when the first is served, its walk would be counted in the pause.
        auto secondWaits = [&] {
            const std::vector<Customer*> line = spot.Line();
            return line.size() >= 2 && !line[1]->character->HasPath();
        };
        // Waits for both the first order and the second customer, for at most 30 s of game time at
        // 60 frames a second; the checks below tell which of the two did not come.
        for (int i = 0; i < 60 * 30 && (counter.GetStatus().empty() || !secondWaits()); ++i) Frames(1);
        EXPECT_FALSE(counter.GetStatus().empty()) << "the first customer ordered";
        EXPECT_TRUE(secondWaits()) << "a second customer waits in line";
        const OrderPtr order = counter.GetStatus()[0];
        // The amount is read once before the loop, so the number of bricks stays the same even if
        // landing bricks change the order.
        for (int n = order->amount; n > 0; --n) {
            Brick& b = kiln::Instantiate(*order->brick, &spot.GetTransform());
            counter.AddItem(b);
        }
        for (int i = 0; i < 60 * 5 && spot.ServedCustomers() == 0; ++i) Frames(1);
        // Exactly one, so the spot must not have served anyone before: this helper can be used
        // once per run of the level.
        EXPECT_EQ(spot.ServedCustomers(), 1);
        const double served = world->GetClock().Time();
        // This relies on the served order having left the status by the time the served count goes
        // up; an order still listed would end the loop at once and give a pause of zero.
        for (int i = 0; i < 60 * 30 && counter.GetStatus().empty(); ++i) Frames(1);
        EXPECT_FALSE(counter.GetStatus().empty()) << "the next customer ordered";
        return world->GetClock().Time() - served;
    }

    tracetest::TraceRecorder trace;
    Upgrades* upgrades_ = nullptr;
    Player* player = nullptr;
};

TEST_F(UpgradesRun, ASaveFromBeforeUpgradesLoadsWithNoneAndTheShippedLimit) {
    StartOn(1, 0);
    EXPECT_EQ(upgrades_->LevelOf(UpgradeKind::CarryCapacity), 0);
    // With no level bought the limit is the catalogue's base itself, before any step's value. The
    // cast loses nothing as long as the base is a whole number of bricks.
    const float base = upgrades_->Offer(UpgradeKind::CarryCapacity)->base;
    EXPECT_EQ(player->GetInventory()->Max(), static_cast<int>(base)) << "the shipped content sets a limit";
    // A missing upgrades record is an ordinary case and is not reported as damage.
    EXPECT_EQ(log.Count(kiln::LogLevel::Warning, ""), 0);
}

TEST_F(UpgradesRun, BuyingSpendsCoinsSavesAtTheEndOfTheFrameAndIsTraced) {
    StartOn(1, 100);
    // Read before buying, because after the purchase NextPrice speaks of the level that follows.
    const int price = *upgrades_->NextPrice(UpgradeKind::WalkSpeed);
    ASSERT_TRUE(upgrades_->Buy(UpgradeKind::WalkSpeed));
    EXPECT_EQ(CoinBank::Instance()->Coins(), 100 - price);
    EXPECT_EQ(upgrades_->LevelOf(UpgradeKind::WalkSpeed), 1);
    // This one frame is what gets the purchase onto the disk. The run is then dropped, so the file
    // read below must come from the save at the end of this frame.
    Frames(1);
    End(false);  // killed
    std::ifstream in(SaveFile());
    const nlohmann::json saved = nlohmann::json::parse(in);
    EXPECT_EQ(saved["Coins100"]["coins"], 100 - price);
    EXPECT_EQ(saved["Upgrades100"]["levels"]["WalkSpeed"], 1);
    const auto bought = trace.Named("upgrade_bought");
    ASSERT_EQ(bought.size(), 1u);
    EXPECT_EQ(bought[0]["upgrade"], "WalkSpeed");
    EXPECT_EQ(bought[0]["price"], price);
    EXPECT_EQ(trace.Named("coins_spent").size(), 1u);

    // Start reads the save left by the killed run. The fixture's pointers are still those of the
    // old run, so the upgrades are fetched through Instance.
    Start();
    ASSERT_TRUE(RunUntilLevelBuilt());
    EXPECT_EQ(Upgrades::Instance()->LevelOf(UpgradeKind::WalkSpeed), 1) << "kept across runs";
}

TEST_F(UpgradesRun, TooFewCoinsOrNothingLeftToBuyChangesNothing) {
    // Level 3 has to be the top of the walk upgrade in the shipped catalogue, and 3 coins have to
    // be less than the first producer price; a change to either in the content changes what this
    // test needs.
    StartOn(1, 3, {{"levels", {{"WalkSpeed", 3}}}});
    EXPECT_FALSE(upgrades_->NextPrice(UpgradeKind::WalkSpeed)) << "every level bought";
    EXPECT_FALSE(upgrades_->Buy(UpgradeKind::WalkSpeed));
    EXPECT_FALSE(upgrades_->Buy(UpgradeKind::ProducerSpeed)) << "3 coins buy nothing";
    EXPECT_EQ(CoinBank::Instance()->Coins(), 3);
    EXPECT_TRUE(trace.Named("upgrade_bought").empty());
}

TEST_F(UpgradesRun, TheCarryLimitStopsPickUpsAndABiggerStackTakesMore) {
    StartOn(1, 1000);
    PlayerInventory& carried = *player->GetInventory();
    Brick* fab = store->Template<Brick>("bricks/brick-2x3x2.json#brick");
    ASSERT_NE(fab, nullptr);
    MachineInventory* source = nullptr;
    // With several output stacks the last one found is used; any of them serves, since the bricks
    // are put there by the test.
    for (MachineInventory* s : CurrentLevel()->Owner().GetComponentsInChildren<MachineInventory>())
        if (s->IsOutput()) source = s;
    ASSERT_NE(source, nullptr);
    // Touching bricks on an output stack, as walking into them does.
    auto touch = [&](int n) {
        // The brick is first laid on the output stack and then its collider is handed to the
        // player's trigger directly, so the result does not hang on physics or on where the
        // character stands.
        for (int i = 0; i < n; ++i) {
            Brick& b = kiln::Instantiate(*fab, &CurrentLevel()->GetTransform());
            source->AddItem(b);
            player->OnTriggerEnter(*b.Owner().GetComponentInChildren<kiln::Collider>());
        }
    };
    const int limit = carried.Max();
    // Three more than fit: with a limit of 4, seven are touched, four are carried and three stay
    // on the source.
    touch(limit + 3);
    EXPECT_EQ(carried.Count(), limit) << "a full stack takes no more";
    ASSERT_TRUE(upgrades_->Buy(UpgradeKind::CarryCapacity));
    EXPECT_EQ(carried.Max(), static_cast<int>(upgrades_->Value(UpgradeKind::CarryCapacity)))
        << "the level being played gets it at once";
    // Ten must be at least the room the new level adds, or the stack would not be full at the
    // check below.
    touch(10);
    EXPECT_EQ(carried.Count(), carried.Max());
}

TEST_F(UpgradesRun, AFasterWalkCoversAFixedWalkSooner) {
    StartOn(1, 1000);
    Frames(120);  // the camera's introduction
    const double slow = WalkTime(4);
    // Buys until Buy refuses. The 1000 coins have to cover all the steps, or the walk would stop
    // short of its top level.
    while (upgrades_->Buy(UpgradeKind::WalkSpeed)) {
    }
    // Half a second with the stick released, so that the second walk starts from standing, as the
    // first did.
    Frames(30);
    const double fast = WalkTime(4);
    const float factor = upgrades_->Value(UpgradeKind::WalkSpeed);
    EXPECT_GT(factor, 1.0f);
    // The margin of 15% leaves room for whole frames and for getting up to speed: with a factor of
    // 1.5 and 2 s before, the walk must take less than 2 / 1.5 * 1.15 = 1.53 s. The next check is
    // the stricter one only for factors below about 1.35, where the margin would let a hardly
    // faster walk pass.
    EXPECT_LT(fast, slow / factor * 1.15) << slow << " s before, " << fast << " s after";
    EXPECT_LT(fast, slow * 0.85);
}

TEST_F(UpgradesRun, ProducersAndMachinesWorkFasterWithoutCompoundingOnEachPurchase) {
    StartOn(7, 1000);  // Machine Yard: producers and a machine
    std::vector<Producer*> producers = CurrentLevel()->Owner().GetComponentsInChildren<Producer>();
    std::vector<MachineConverter*> machines =
        CurrentLevel()->Owner().GetComponentsInChildren<MachineConverter>();
    ASSERT_FALSE(producers.empty());
    ASSERT_FALSE(machines.empty());
    // The authored times, taken before anything is bought, are what both results are measured
    // against.
    const float made = producers[0]->duration, worked = machines[0]->workDuration;
    ASSERT_TRUE(upgrades_->Buy(UpgradeKind::ProducerSpeed));
    ASSERT_TRUE(upgrades_->Buy(UpgradeKind::MachineSpeed));
    // The second purchase is the point of the test. If the values were 1.2 and then 1.5, the time
    // must be the authored one divided by 1.5; dividing the already shortened time again would
    // give 1.8.
    ASSERT_TRUE(upgrades_->Buy(UpgradeKind::MachineSpeed));
    EXPECT_FLOAT_EQ(producers[0]->duration, made / upgrades_->Value(UpgradeKind::ProducerSpeed));
    EXPECT_FLOAT_EQ(machines[0]->workDuration, worked / upgrades_->Value(UpgradeKind::MachineSpeed));
}

TEST_F(UpgradesRun, BriskerCustomersShortenThePauseBetweenCustomers) {
    // Customer Yard, with no level bought and then with every level.
    StartOn(5, 1000);
    auto* spot = CurrentLevel()->Owner().GetComponentInChildren<CustomerSpot>();
    ASSERT_NE(spot, nullptr);
    EXPECT_EQ(spot->Pace(), 1.0f) << "as authored with none bought";
    const double authored = PauseBetweenCustomers(*spot);
    // The measurement needs a spot that has served nobody, so the second one gets a new run.
    // StartOn writes the save afresh, with full coins and no upgrades.
    End(false);

    StartOn(5, 1000);
    while (upgrades_->Buy(UpgradeKind::CustomerSpeed)) {
    }
    spot = CurrentLevel()->Owner().GetComponentInChildren<CustomerSpot>();
    const float pace = upgrades_->Value(UpgradeKind::CustomerSpeed);
    ASSERT_GT(pace, 1.0f);
    EXPECT_EQ(spot->Pace(), pace) << "the level being played gets it at once";
    // The expected speed is worked out from the customer template times the pace, not from the
    // customer's earlier speed, so several purchases in a row must not multiply up.
    for (Customer* walking : spot->Line())
        EXPECT_FLOAT_EQ(walking->character->speed, spot->customerFab->character->speed * pace)
            << "customers already walking walk brisker";
    const double brisk = PauseBetweenCustomers(*spot);
    // With a pace of 2 and 4 s as authored, the pause must be under 4 / 2 * 1.2 = 2.4 s. The
    // second limit asks for a quarter less whatever the pace, and is the stricter one for a pace
    // below 1.6.
    EXPECT_LT(brisk, authored / pace * 1.2) << authored << " s as authored, " << brisk << " s brisk";
    EXPECT_LT(brisk, authored * 0.75);
}

TEST_F(UpgradesRun, ThePanelListsEveryUpgradeAndItsBuyButtonsBuyWhatTheCoinsReach) {
    StartOn(1, 40);
    auto* opener = world->FindFirst<OpenUpgrades>();
    ASSERT_NE(opener, nullptr) << "the in-game panel has an Upgrades button";
    opener->Open();
    auto* panel = Kelvo::Base::UiManager::Instance()->GetOverlay<UpgradesPanel>();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->Owner().ActiveInHierarchy());
    // Nothing is bought yet, so the price on offer is that of the first step. A price of exactly
    // 40 can still be bought.
    for (const UpgradeData& row : upgrades_->catalogue->upgrades) {
        UpgradeRow* shown = panel->RowOf(row.kind);
        ASSERT_NE(shown, nullptr) << row.name;
        EXPECT_EQ(shown->nameLabel->text, row.name);
        EXPECT_EQ(shown->priceLabel->text, std::to_string(row.steps[0].price) + " coins");
        EXPECT_EQ(shown->buyButton->interactable, row.steps[0].price <= 40) << row.name;
    }
    UpgradeRow* stack = panel->RowOf(UpgradeKind::CarryCapacity);
    stack->buyButton->Click();
    EXPECT_EQ(upgrades_->LevelOf(UpgradeKind::CarryCapacity), 1);
    EXPECT_EQ(stack->levelLabel->text,
              "level 1/" + std::to_string(upgrades_->Offer(UpgradeKind::CarryCapacity)->steps.size()));
    const int left = CoinBank::Instance()->Coins();
    // NextPrice is empty once an upgrade is at its top, so reading it here needs a step left in
    // each row; the stack upgrade, just bought once, must have at least two.
    for (const UpgradeData& row : upgrades_->catalogue->upgrades)
        EXPECT_EQ(panel->RowOf(row.kind)->buyButton->interactable, *upgrades_->NextPrice(row.kind) <= left)
            << "the rows follow the coins left";
    // Opened during the level, it holds the game still until it is closed.
    const double before = world->GetClock().Time();
    Frames(30);
    EXPECT_EQ(world->GetClock().Time(), before) << "the level's clock stands while shopping";
    panel->closeButton->Click();
    EXPECT_FALSE(panel->Owner().ActiveInHierarchy());
    Frames(30);
    // Thirty frames are 0.5 s; asking for more than 0.4 s shows the clock running again without
    // depending on the exact frame count.
    EXPECT_GT(world->GetClock().Time(), before + 0.4);
}

TEST_F(UpgradesRun, APadPaidOverSeveralFramesOpensItsShortcutAndStaysPaid) {
    StartOn(2, 50);  // Level 2: a pad opens a shortcut through the inner wall
    auto* pad = CurrentLevel()->Owner().GetComponentInChildren<UpgradePad>();
    ASSERT_NE(pad, nullptr);
    ASSERT_FALSE(pad->closes.empty());
    kiln::SceneObject* wall = pad->closes[0].Get();
    ASSERT_TRUE(wall && wall->ActiveInHierarchy());
    EXPECT_EQ(pad->label->text, std::to_string(pad->price));
    Frames(150);  // the camera's introduction
    const kiln::Vec3 at = pad->GetTransform().Position();
    // Moves the character onto the pad but keeps its own height, so it is not sunk into the pad or
    // lifted off the ground.
    player->Character()->Warp({at.x, player->GetTransform().Position().y, at.z});
    Frames(3);
    EXPECT_TRUE(pad->PlayerOn());
    std::vector<int> left;
    // Notes what is left to pay after each frame, for at most 5 s. A price taken in one go would
    // leave no value strictly between 0 and the full price, and the count below would be 0.
    for (int i = 0; i < 300 && !pad->IsOpen(); ++i) {
        Frames(1);
        left.push_back(pad->Left());
    }
    ASSERT_TRUE(pad->IsOpen());
    EXPECT_GT(std::count_if(left.begin(), left.end(), [&](int n) { return n > 0 && n < pad->price; }), 10)
        << "the price counts down over frames";
    EXPECT_EQ(CoinBank::Instance()->Coins(), 50 - pad->price);
    EXPECT_FALSE(wall->ActiveInHierarchy()) << "the shortcut is open";
    EXPECT_FALSE(pad->Owner().ActiveInHierarchy());
    ASSERT_EQ(trace.Named("pad_paid").size(), 1u);
    EXPECT_EQ(trace.Named("pad_paid")[0]["pad"], pad->Key());

    // Killed and started again on the same level: the shortcut is open at once, nothing paid again.
    Frames(1);
    End(false);
    Start();
    ASSERT_TRUE(RunUntilLevelBuilt());
    Frames(2);
    // The argument brings in inactive objects: a pad that is paid switches itself off, so a plain
    // search would not find it.
    auto* again = CurrentLevel()->Owner().GetComponentInChildren<UpgradePad>(true);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->IsOpen());
    EXPECT_FALSE(again->closes[0]->ActiveInHierarchy());
    // The same sum as before the kill, so opening the pad again on load took no coins.
    EXPECT_EQ(CoinBank::Instance()->Coins(), 50 - again->price);
}

TEST_F(UpgradesRun, APadTakesOnlyWhatTheBankHoldsAndKeepsItAcrossAKill) {
    StartOn(2, 7);
    auto* pad = CurrentLevel()->Owner().GetComponentInChildren<UpgradePad>();
    ASSERT_NE(pad, nullptr);
    Frames(150);
    const kiln::Vec3 at = pad->GetTransform().Position();
    player->Character()->Warp({at.x, player->GetTransform().Position().y, at.z});
    Frames(120);
    // The bank runs dry before the price is met: the pad holds all 7 coins, stays closed and its
    // label shows the rest, for example 23 if the price were 30.
    EXPECT_EQ(pad->Paid(), 7);
    EXPECT_EQ(CoinBank::Instance()->Coins(), 0);
    EXPECT_FALSE(pad->IsOpen());
    EXPECT_EQ(pad->label->text, std::to_string(pad->price - 7));
    End(false);
    Start();
    ASSERT_TRUE(RunUntilLevelBuilt());
    Frames(2);
    // A plain search is enough here, since a pad that is not fully paid stays active.
    auto* again = CurrentLevel()->Owner().GetComponentInChildren<UpgradePad>();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Paid(), 7) << "the coins paid in are kept";
}

TEST_F(UpgradesRun, AHelperHiredOnAPadDeliversOnItsOwn) {
    StartOn(6, 100);  // Level 6: a pad hires a helper for the west producer and drop-off
    // The helper's object is inactive until it is hired, so the search has to include inactive
    // ones.
    auto* helper = CurrentLevel()->Owner().GetComponentInChildren<Helper>(true);
    ASSERT_NE(helper, nullptr);
    EXPECT_FALSE(helper->Owner().ActiveInHierarchy()) << "not hired yet";
    UpgradePad* pad = nullptr;
    // The level may hold other pads, so the right one is found by what it opens: its first target
    // is the helper's own object.
    for (UpgradePad* p : CurrentLevel()->Owner().GetComponentsInChildren<UpgradePad>())
        if (!p->opens.empty() && p->opens[0].Get() == &helper->Owner()) pad = p;
    ASSERT_NE(pad, nullptr) << "a pad opens the helper";
    DeliveryQuota* west = nullptr;
    // The quota and the helper are matched by the stack they share, the one the helper delivers
    // to, so the count below is that of the right drop-off.
    for (DeliveryQuota* q : CurrentLevel()->Owner().GetComponentsInChildren<DeliveryQuota>())
        if (q->stack.Get() == helper->to.Get()) west = q;
    ASSERT_NE(west, nullptr) << "the helper brings bricks to a drop-off";
    Frames(150);
    const kiln::Vec3 at = pad->GetTransform().Position();
    player->Character()->Warp({at.x, player->GetTransform().Position().y, at.z});
    for (int i = 0; i < 300 && !pad->IsOpen(); ++i) Frames(1);
    ASSERT_TRUE(pad->IsOpen());
    EXPECT_TRUE(helper->Owner().ActiveInHierarchy()) << "hired";
    Frames(1);  // its first frame
    ASSERT_EQ(trace.Named("helper_hired").size(), 1u);
    // The player stands still on the pad's spot; only the helper works.
    const int before = west->Delivered();
    // Allows a minute of game time for four landings on top of those already counted, and stops as
    // soon as they are there.
    for (int i = 0; i < 60 * 60 && west->Delivered() < before + 4; ++i) Frames(1);
    EXPECT_GE(west->Delivered(), before + 4) << "the helper fetched and handed over on its own";
    EXPECT_GE(helper->Delivered(), 4);
    // The player's empty hands and the helper's own count together rule out that the bricks came
    // from the player.
    EXPECT_EQ(player->GetInventory()->StackCount(), 0);
}

}  // namespace
