#pragma once

#include "kelvo/base/core/KelvoAds.h"

namespace Kelvo::Base {

/// Ads that show nothing: interstitials end at once and rewarded videos always succeed.
class KelvoAdsDummy : public KelvoAds {
public:
    void ShowBanner(const std::string&) override {}
    void HideBanner() override {}
    /// Calls `doneCallback` before it returns.
    void ShowInterstitial(int, const std::string&, Callback doneCallback) override {
        if (doneCallback) doneCallback();
    }
    bool IsRewardedVideoReady() override { return true; }
    void SuggestRewardedVideo(const std::string&) override {}
    /// Calls `successCallback` before it returns; never `failCallback`.
    void ShowRewardVideo(const std::string&, Callback successCallback, Callback) override {
        if (successCallback) successCallback();
    }
};

}  // namespace Kelvo::Base
