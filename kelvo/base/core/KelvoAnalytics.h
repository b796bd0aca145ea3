#pragma once
/// `KelvoAnalytics`: the game's seam to an analytics service. The game reports level starts,
/// completions and failures through the do-nothing `KelvoAnalyticsDummy`.

#include <string>

namespace Kelvo::Base {

class KelvoAnalytics {
public:
    virtual ~KelvoAnalytics() = default;

    virtual void OnLevelStarted(int level) = 0;
    virtual void OnLevelCompleted(int level) = 0;
    virtual void OnLevelCompleted(int level, int score) = 0;
    virtual void OnLevelFailed(int level) = 0;
    virtual void OnLevelFailed(int level, int score) = 0;
    virtual void TrackDesignEvent(const std::string& eventName, float eventValue) = 0;

    /// "Level_" and the level in decimal ("Level_12", "Level_-3").
    static std::string LevelToString(int level) { return "Level_" + std::to_string(level); }
};

}  // namespace Kelvo::Base
