/*
 * Checks the dummy ads object, the interval settings it carries and the text made from a level
 * number. Callbacks and the return of the call write to one list, so the order of its entries
 * proves that callbacks run synchronously. Each ads test makes its own object and therefore starts
 * from the default values.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kelvo/base/core/KelvoAdsDummy.h"
#include "kelvo/base/core/KelvoAnalyticsDummy.h"

namespace Kelvo::Base {
namespace {

TEST(KelvoAdsDummyTest, CallbacksRunBeforeTheCallReturns) {
    KelvoAdsDummy ads;
    std::vector<std::string> calls;
    ads.ShowInterstitial(3, "level_end", [&] { calls.push_back("done"); });
    calls.push_back("returned");
    ads.ShowRewardVideo(
        "coins", [&] { calls.push_back("success"); }, [&] { calls.push_back("fail"); });
    // The reward call takes both a success and a fail callback, and only success may run.
    EXPECT_EQ(calls, (std::vector<std::string>{"done", "returned", "success"}));
    EXPECT_TRUE(ads.IsRewardedVideoReady());
    EXPECT_FALSE(ads.ShowsNonRewardAds());
    ads.SetShowsNonRewardAds(true);
    EXPECT_TRUE(ads.ShowsNonRewardAds());
}

TEST(KelvoAdsTest, IntervalSettersFillTheirFields) {
    KelvoAdsDummy ads;
    EXPECT_EQ((std::vector<int>{ads.iSIntervalLevels, ads.rVCooldownLevels, ads.iSIntervalSeconds,
                                ads.rVCooldownSeconds}),
              (std::vector<int>{0, 1, 30, 30}));
    // Choosing one basis switches the other off: the level setter turns both second counts from 30
    // to 0, and the time setter below zeroes the level counts.
    ads.UseLevelBasedISInterval(4, 2);
    EXPECT_EQ((std::vector<int>{ads.iSIntervalLevels, ads.rVCooldownLevels, ads.iSIntervalSeconds,
                                ads.rVCooldownSeconds}),
              (std::vector<int>{4, 2, 0, 0}));
    ads.UseTimeBasedISInterval(45, 90);
    EXPECT_EQ((std::vector<int>{ads.iSIntervalLevels, ads.rVCooldownLevels, ads.iSIntervalSeconds,
                                ads.rVCooldownSeconds}),
              (std::vector<int>{0, 0, 45, 90}));
    // Sets all four at once, so levels and seconds can both be in force.
    ads.SetISIntervalAndRvCooldown(1, 2, 3, 4);
    EXPECT_EQ((std::vector<int>{ads.iSIntervalLevels, ads.rVCooldownLevels, ads.iSIntervalSeconds,
                                ads.rVCooldownSeconds}),
              (std::vector<int>{1, 2, 3, 4}));
}

TEST(KelvoAnalyticsTest, LevelToString) {
    EXPECT_EQ(KelvoAnalytics::LevelToString(0), "Level_0");
    EXPECT_EQ(KelvoAnalytics::LevelToString(12), "Level_12");
    // A negative level keeps its sign; it isn't clamped or rejected.
    EXPECT_EQ(KelvoAnalytics::LevelToString(-3), "Level_-3");
}

}  // namespace
}  // namespace Kelvo::Base
