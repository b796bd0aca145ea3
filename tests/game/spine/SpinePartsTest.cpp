#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "game/events/OrderChanged.h"
#include "game/events/SpecialOrderChanged.h"
#include "game/spine/GameState.h"
#include "game/spine/LevelGenerator.h"
#include "game/spine/SaveData100.h"
#include "kiln/core/Log.h"
#include "kiln/core/World.h"

namespace {

static_assert(Kelvo::Events::EventType<Kelvo::Events::OrderChanged>);
static_assert(Kelvo::Events::EventType<Kelvo::Events::SpecialOrderChanged>);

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
    generator.levels.resize(2);
    EXPECT_EQ(generator.LevelIndex(4), 1);
    EXPECT_EQ(generator.GetLevelFab(4), nullptr);
    EXPECT_EQ(log.Count(kiln::LogLevel::Error, "levels[1] names no level (level 4)"), 1);
    EXPECT_EQ(generator.LevelIndex(-2147483647 - 1), 0);
    EXPECT_EQ(generator.LevelIndex(2147483647), (2147483647 - 1) % 2);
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
    EXPECT_EQ(nlohmann::json(data),
              nlohmann::json::parse(std::string("{\"level\":") + std::to_string(c.level) + "}"));
}
INSTANTIATE_TEST_SUITE_P(Records, SaveData100Test,
                         ::testing::Values(RecordCase{R"({"level": 5})", 5, false},
                                           RecordCase{R"({})", 1, false},
                                           RecordCase{R"({"level": -3})", -3, false},
                                           RecordCase{R"({"level": 2147483647})", 2147483647, false},
                                           RecordCase{R"({"level": 2147483648})", 0, true},
                                           RecordCase{R"({"level": -2147483649})", 0, true},
                                           RecordCase{R"({"level": 4.5})", 0, true},
                                           RecordCase{R"({"level": "5"})", 0, true},
                                           RecordCase{R"([5])", 0, true}));

}  // namespace
