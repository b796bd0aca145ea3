// The auto-player on the real content: it finishes every level of the shipped list headless
// within three minutes of game time, through the player's controls only, and taps the done
// panel's Next to go on.

#include <string>
#include <vector>

#include "game/autoplay/AutoPlayer.h"
#include "game/spine/RunStart.h"
#include "game/spine/SaveGameManager.h"
#include "tests/support/GameRun.h"

namespace {

class AutoPlayRun : public gametest::GameRun {
protected:
    /// Plays from level `number` until the bot has reported `levels` levels or `seconds` passed.
    void Play(int number, int levels, double seconds) {
        Start(1, [&](kiln::World& w) {
            RunStart::Of(w).Choose(number);
            w.Service<AutoPlayer>().onLevelReport = [this](const LevelReport& r) { reports.push_back(r); };
        });
        while (static_cast<int>(reports.size()) < levels && world->GetClock().Time() < seconds) Frames(1);
    }

    int LevelCount() {
        Start();
        const int n = static_cast<int>(Generator().levels.size());
        End(false);
        return n;
    }

    std::vector<LevelReport> reports;
};

TEST_F(AutoPlayRun, FinishesEveryShippedLevelWithinThreeMinutes) {
    const int levels = LevelCount();
    ASSERT_GE(levels, 4);
    for (int number = 1; number <= levels; ++number) {
        SCOPED_TRACE("level " + std::to_string(number));
        reports.clear();
        Play(number, 1, 200);
        ASSERT_EQ(reports.size(), 1u) << "the bot saw level " << number << " end";
        const LevelReport& r = reports[0];
        EXPECT_EQ(r.result, "done") << r.Line();
        EXPECT_LE(r.seconds, 180) << r.Line();
        EXPECT_GT(r.bricksDelivered, 0);
        EXPECT_EQ(r.templateIndex, number - 1);
        EXPECT_EQ(log.Count(kiln::LogLevel::Error, ""), 0);
        End(false);
    }
}

TEST_F(AutoPlayRun, PlaysTheWholeListInOneRun) {
    // What one level leaves behind (bricks still carried, the character's stand) must not
    // stall the next: played in a row, as a player does, every level is done in time.
    const int levels = LevelCount();
    Play(1, levels, 200.0 * levels);
    ASSERT_EQ(static_cast<int>(reports.size()), levels);
    for (const LevelReport& r : reports) {
        EXPECT_EQ(r.result, "done") << r.Line();
        EXPECT_LE(r.seconds, 180) << r.Line();
    }
}

TEST_F(AutoPlayRun, BuysUpgradesOverThreeRoundsAndPlaysEveryLevelFasterInTheThird) {
    // From a fresh save, as `--autoplay --levels 33` plays: the coins buy upgrades between
    // levels (cheapest first), and with them the third round takes much less time than the
    // first.
    const int levels = LevelCount();
    Start(1, [&](kiln::World& w) {
        w.Service<AutoPlayer>().onLevelReport = [this](const LevelReport& r) { reports.push_back(r); };
    });
    while (static_cast<int>(reports.size()) < 3 * levels && world->GetClock().Time() < 3 * 200.0 * levels)
        Frames(1);
    ASSERT_EQ(static_cast<int>(reports.size()), 3 * levels);
    long long spent = 0;
    for (const LevelReport& r : reports) {
        EXPECT_EQ(r.result, "done") << r.Line();
        spent += r.coinsSpent;
    }
    EXPECT_GT(spent, 0) << "coins were spent";
    EXPECT_NE(reports.back().upgrades.find("CarryCapacity"), std::string::npos) << reports.back().Line();
    // Every level of the third round is faster than in the first, customer levels too (their
    // pace is bought as brisker customers), and the round as a whole clearly so.
    double firstRound = 0, thirdRound = 0;
    for (int i = 0; i < levels; ++i) {
        const LevelReport& first = reports[static_cast<std::size_t>(i)];
        const LevelReport& third = reports[static_cast<std::size_t>(i + 2 * levels)];
        EXPECT_LT(third.seconds, first.seconds) << first.Line() << "\n" << third.Line();
        firstRound += first.seconds;
        thirdRound += third.seconds;
    }
    EXPECT_LT(thirdRound, 0.8 * firstRound)
        << firstRound << " s in round 1, " << thirdRound << " s in round 3";
}

TEST_F(AutoPlayRun, TapsNextAndPlaysOnIntoTheFollowingLevel) {
    Play(1, 2, 200);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].level, 1);
    EXPECT_EQ(reports[1].level, 2);
    EXPECT_EQ(reports[1].result, "done");
    EXPECT_GT(reports[1].coinsEarned, 0) << "each level pays";
    // The first level teaches the game: it is short.
    EXPECT_LT(reports[0].seconds, 60);
    EXPECT_EQ(SaveGameManager::Instance()->Level(), 3) << "level 2 counts as soon as it is done";
}

}  // namespace
