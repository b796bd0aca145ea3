/*
 * Checks single parts of the game on their own, without loading a scene: event types, state
 * numbers, the level list, the Variables asset and the save record. Each test builds just what it
 * needs and reads the outcome from return values, captured log lines, validation errors or a
 * thrown exception.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "game/boot/Boot.h"
#include "game/events/OrderChanged.h"
#include "game/events/SpecialOrderChanged.h"
#include "game/spine/GameState.h"
#include "game/spine/LevelGenerator.h"
#include "game/spine/SaveData100.h"
#include "game/spine/Variables.h"
#include "kiln/content/ClassRegistry.h"
#include "kiln/content/ContentStore.h"
#include "kiln/core/Log.h"
#include "kiln/core/World.h"

namespace {

// Checked while compiling, so an event type that stops meeting the concept breaks the build here,
// not at its first use.
static_assert(Kelvo::Events::EventType<Kelvo::Events::OrderChanged>);
static_assert(Kelvo::Events::EventType<Kelvo::Events::SpecialOrderChanged>);

// Pins the numbers because they aren't consecutive; an entry inserted without its own value can't
// shift them unnoticed.
TEST(GameStateTest, ValuesJump) {
    EXPECT_EQ(static_cast<int>(GameState::Start), 0);
    EXPECT_EQ(static_cast<int>(GameState::Ingame), 1);
    EXPECT_EQ(static_cast<int>(GameState::GameDone), 10);
    EXPECT_EQ(static_cast<int>(GameState::GameOver), 20);
}

TEST(LevelGeneratorTest, AnEmptyOrBrokenListIsAnErrorNotACrash) {
    kiln::LogCapture log;
    kiln::World world(1);
    LevelGenerator generator;
    generator.SetName("Levels");
    EXPECT_EQ(generator.GetLevelFab(3), nullptr);
    EXPECT_EQ(log.Count(kiln::LogLevel::Error, "LevelGenerator 'Levels' lists no levels"), 1);
    // Two entries that point at nothing: the list has a length, so an index is found, (4 - 1) % 2
    // = 1, but no level behind it.
    generator.levels.resize(2);
    EXPECT_EQ(generator.LevelIndex(4), 1);
    EXPECT_EQ(generator.GetLevelFab(4), nullptr);
    EXPECT_EQ(log.Count(kiln::LogLevel::Error, "levels[1] names no level (level 4)"), 1);
    // The smallest int, written as a difference because 2147483648 doesn't fit in an int. Taking 1
    // from it would overflow, so numbers below 1 must be sorted out before the subtraction.
    EXPECT_EQ(generator.LevelIndex(-2147483647 - 1), 0);
    EXPECT_EQ(generator.LevelIndex(2147483647), (2147483647 - 1) % 2);
}

TEST(VariablesTest, TheCatalogueFieldTakesABrickCatalogueOnly) {
    namespace fs = std::filesystem;
    // The process id keeps test processes that run at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("brickworks-variables-" + std::to_string(::getpid()));
    fs::create_directories(dir / "data");
    std::ofstream(dir / "data/Catalogue.json") << R"({ "asset": "BrickDB", "fields": {} })";
    // Valid in itself, as the single error expected below shows; only its class is wrong for
    // brickDB.
    std::ofstream(dir / "data/Other.json") << R"({ "asset": "TestVariables", "fields": {} })";
    std::ofstream(dir / "data/Good.json")
        << R"({ "asset": "Variables", "fields": { "brickDB": "data/Catalogue.json" } })";
    std::ofstream(dir / "data/Wrong.json")
        << R"({ "asset": "Variables", "fields": { "brickDB": "data/Other.json" } })";
    kiln::LogCapture log;
    kiln::World world(1);
    kiln::ClassRegistry registry;
    game::RegisterAll(registry);
    {
        kiln::ContentStore store(world, registry, dir);
        std::vector<kiln::ContentError> errors = store.ValidateAll();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].file, "data/Wrong.json");
        EXPECT_NE(errors[0].Text().find("brickDB: expected reference to BrickDB"), std::string::npos)
            << errors[0].Text();
        Variables* good = store.Asset<Variables>("data/Good.json");
        ASSERT_NE(good, nullptr);
        EXPECT_EQ(good->brickDB.Get(), store.Asset<BrickDB>("data/Catalogue.json"));
    }
    fs::remove_all(dir);
}

struct RecordCase {
    const char* json;
    int level;  ///< what loads, when it loads
    bool damaged;  ///< the conversion refuses it
};

class SaveData100Test : public ::testing::TestWithParam<RecordCase> {};

TEST_P(SaveData100Test, Reads) {
    const RecordCase& c = GetParam();
    nlohmann::json j = nlohmann::json::parse(c.json);
    SaveData100 data;
    if (c.damaged) {
        EXPECT_THROW(j.get<SaveData100>(), nlohmann::json::exception) << c.json;
        return;
    }
    data = j.get<SaveData100>();
    EXPECT_EQ(data.level, c.level) << c.json;
    // Compared as a whole object, so an extra field would fail too; {} is written back with its
    // default 1.
    EXPECT_EQ(nlohmann::json(data),
              nlohmann::json::parse(std::string("{\"level\":") + std::to_string(c.level) + "}"));
}
// 2147483648 and -2147483649 lie one past either end of int; narrowed without a check, the first
// would wrap to -2147483648 and slip under the upper limit.
INSTANTIATE_TEST_SUITE_P(Records, SaveData100Test,
                         ::testing::Values(RecordCase{R"({"level": 5})", 5, false},
                                           RecordCase{R"({})", 1, false},
                                           RecordCase{R"({"level": -3})", -3, false},
                                           RecordCase{R"({"level": 1000000000})", 1000000000, false},
                                           // Counting on from it would overflow.
                                           RecordCase{R"({"level": 1000000001})", 0, true},
                                           RecordCase{R"({"level": 2147483647})", 0, true},
                                           RecordCase{R"({"level": 2147483648})", 0, true},
                                           RecordCase{R"({"level": -2147483649})", 0, true},
                                           RecordCase{R"({"level": 4.5})", 0, true},
                                           RecordCase{R"({"level": "5"})", 0, true},
                                           RecordCase{R"([5])", 0, true}));

}  // namespace
