#pragma once
/// `KelvoAds`: the game's seam to an ads service. The game uses the do-nothing `KelvoAdsDummy`;
/// a real implementation would apply the interval and cooldown fields.

#include <functional>
#include <string>

#include "kiln/core/Event.h"

namespace Kelvo::Base {

class KelvoAds {
public:
    using Callback = std::function<void()>;

    virtual ~KelvoAds() = default;

    int iSIntervalSeconds = 30;  ///< seconds between two interstitials
    int rVCooldownSeconds = 30;  ///< seconds without interstitials after a rewarded video
    int iSIntervalLevels = 0;  ///< levels between two interstitials
    int rVCooldownLevels = 1;  ///< levels without interstitials after a rewarded video

    /// A rewarded video became ready (true) or stopped being ready (false). Never raised here.
    kiln::Event<bool> OnRewardVideoReadyChanged;

    /// Whether ads other than rewarded videos are shown.
    bool ShowsNonRewardAds() const { return showsNonRewardAds; }

    virtual void ShowBanner(const std::string& placement) = 0;
    virtual void HideBanner() = 0;
    /// `doneCallback` runs when the interstitial is over.
    virtual void ShowInterstitial(int level, const std::string& placement, Callback doneCallback) = 0;
    virtual bool IsRewardedVideoReady() = 0;
    virtual void SuggestRewardedVideo(const std::string& placement) = 0;
    virtual void ShowRewardVideo(const std::string& placement, Callback successCallback,
                                 Callback failCallback) = 0;
    virtual void SetShowsNonRewardAds(bool showAds) { showsNonRewardAds = showAds; }

    /// Interstitials every `levels` levels, paused `cooldownFromRV` levels after a rewarded video.
    void UseLevelBasedISInterval(int levels, int cooldownFromRV);
    /// Interstitials every `seconds` seconds, paused `cooldownFromRV` seconds after a rewarded video.
    void UseTimeBasedISInterval(int seconds, int cooldownFromRV);
    void SetISIntervalAndRvCooldown(int levels, int levelCooldown, int second, int secondsCooldown);

private:
    bool showsNonRewardAds = false;
};

}  // namespace Kelvo::Base
