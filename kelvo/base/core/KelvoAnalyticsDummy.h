/*
 * Gives every reporting call of the analytics interface an empty body, so callers can report
 * levels without checking whether a service exists.
 */
#pragma once

#include "kelvo/base/core/KelvoAnalytics.h"

namespace Kelvo::Base {

/// Analytics that report nowhere.
class KelvoAnalyticsDummy : public KelvoAnalytics {
public:
    void OnLevelStarted(int) override {}
    void OnLevelCompleted(int) override {}
    void OnLevelCompleted(int, int) override {}
    void OnLevelFailed(int) override {}
    void OnLevelFailed(int, int) override {}
    void TrackDesignEvent(const std::string&, float) override {}
};

}  // namespace Kelvo::Base
