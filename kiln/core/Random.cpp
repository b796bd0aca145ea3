#include "kiln/core/Random.h"

#include "kiln/core/World.h"

#include <algorithm>

namespace kiln {

void Pcg32::Seed(std::uint64_t seed) {
    state = 0;
    inc = (seed << 1u) | 1u;
    Next();
    state += seed;
    Next();
}

std::uint32_t Pcg32::Next() {
    std::uint64_t old = state;
    state = old * 6364136223846793005ULL + inc;
    auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<std::uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

// An unbiased draw in [0, bound): rejects the few values that would favour small results.
static std::uint32_t Below(Pcg32& pcg, std::uint32_t bound) {
    std::uint32_t threshold = (0u - bound) % bound;
    for (;;) {
        std::uint32_t r = pcg.Next();
        if (r >= threshold) return r % bound;
    }
}

double RandomGenerator::NextDouble() {
    std::uint64_t hi = pcg.Next() >> 5;  // 27 bits
    std::uint64_t lo = pcg.Next() >> 6;  // 26 bits
    return static_cast<double>((hi << 26) | lo) * (1.0 / 9007199254740992.0);
}

std::int32_t RandomGenerator::Next(std::int32_t min, std::int32_t max) {
    if (max <= min) return min;
    auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<std::int32_t>(min + static_cast<std::int64_t>(Below(pcg, span)));
}

std::int32_t RandomGenerator::Next() {
    return Next(0, 2147483647);
}

float Random::Value() {
    // 24 bits over 2^24 - 1 steps reach both 0 and 1 exactly.
    return static_cast<float>(pcg.Next() >> 8) / 16777215.0f;
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(min + static_cast<std::int64_t>(Below(pcg, span)));
}

float Random::Range(float min, float max) {
    // The two-sided blend lands exactly on `min` and `max` at the ends of Value; the clamp
    // keeps rounding in between from stepping past either end.
    float v = Value();
    float r = (1.0f - v) * min + v * max;
    return std::clamp(r, std::min(min, max), std::max(min, max));
}

Random& Random::Shared() {
    if (World* w = World::Current()) return w->SharedRandom();
    static Random fallback;
    return fallback;
}

}  // namespace kiln
