/*
 * Sets the four interstitial spacing fields together: the level-based and time-based setters zero
 * the other pair, so UseLevelBasedISInterval(3, 1) leaves both second fields at 0, while
 * SetISIntervalAndRvCooldown stores all four values as given.
 */
#include "kelvo/base/core/KelvoAds.h"

namespace Kelvo::Base {

void KelvoAds::UseLevelBasedISInterval(int levels, int cooldownFromRV) {
    iSIntervalLevels = levels;
    rVCooldownLevels = cooldownFromRV;
    iSIntervalSeconds = 0;
    rVCooldownSeconds = 0;
}

void KelvoAds::UseTimeBasedISInterval(int seconds, int cooldownFromRV) {
    iSIntervalLevels = 0;
    rVCooldownLevels = 0;
    iSIntervalSeconds = seconds;
    rVCooldownSeconds = cooldownFromRV;
}

void KelvoAds::SetISIntervalAndRvCooldown(int levels, int levelCooldown, int second, int secondsCooldown) {
    iSIntervalLevels = levels;
    rVCooldownLevels = levelCooldown;
    iSIntervalSeconds = second;
    rVCooldownSeconds = secondsCooldown;
}

}  // namespace Kelvo::Base
