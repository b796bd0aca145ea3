/*
 * Builds, edits and evaluates a curve of keys joined by cubic Hermite pieces. Evaluate wraps the
 * time into the keys' range, finds the span around it by binary search and blends the two end
 * keys. The searches need keys in time order: the constructor sorts them and AddKey inserts in
 * place, while Reflect passes the list on as it is, so Problem reports any disorder.
 */
#include "kiln/anim/AnimationCurve.h"

#include "kiln/content/Fields.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace kiln {

namespace {

// Keys at the same time give slope 0 instead of a division by zero.
float SlopeBetween(const Keyframe& a, const Keyframe& b) {
    float dt = b.time - a.time;
    return dt > 0 ? (b.value - a.value) / dt : 0.0f;
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> k) : keys(std::move(k)) {
    // The stable sort keeps keys of equal time in the order given, so a jump made of two such keys
    // keeps its before and after values.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

void AnimationCurve::Reflect(FieldVisitor& v) {
    v.Field("keys", keys);
    v.Field("preWrapMode", preWrapMode);
    v.Field("postWrapMode", postWrapMode);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // From (0, 10) to (2, 20) the slope is 5. End points given in reverse yield the same slope,
    // and the constructor then sorts them.
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float v) {
    return AnimationCurve({{t0, v}, {t1, v}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0}, {t1, v1}});
}

// Needs at least one key, which Evaluate checks first. A zero span falls back to clamping, because
// fmod by zero gives NaN.
float AnimationCurve::Wrap(float time) const {
    const float first = keys.front().time, last = keys.back().time;
    const float span = last - first;
    CurveWrapMode mode;
    if (time < first)
        mode = preWrapMode;
    else if (time > last)
        mode = postWrapMode;
    else
        return time;
    if (mode == CurveWrapMode::Clamp || span <= 0) return std::clamp(time, first, last);
    if (mode == CurveWrapMode::Loop) {
        // With keys from 1 to 3, time 4.5 becomes 2.5. Before the first key fmod is negative,
        // hence the added span: time 0.5 gives -0.5, then 1.5, and again 2.5.
        float u = std::fmod(time - first, span);
        if (u < 0) u += span;
        return first + u;
    }
    // There and back takes two spans. With keys from 1 to 3, time 4 gives u = 3, which is past the
    // span of 2 and folds back to 1, so the result is 2.
    float u = std::fmod(time - first, 2 * span);
    if (u < 0) u += 2 * span;
    return first + (u > span ? 2 * span - u : u);
}

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return 0;
    if (keys.size() == 1 || std::isnan(time)) return keys.front().value;
    time = Wrap(time);

    // The span [keys[i], keys[i + 1]] that holds `time`; the last span includes its end.
    auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                  [](float t, const Keyframe& k) { return t < k.time; });
    std::size_t i = after == keys.begin() ? 0 : static_cast<std::size_t>(after - keys.begin()) - 1;
    // At the last key the search yields the last index, which has no following key.
    i = std::min(i, keys.size() - 2);
    const Keyframe& a = keys[i];
    const Keyframe& b = keys[i + 1];

    const float dt = b.time - a.time;
    if (dt <= 0) return time < b.time ? a.value : b.value;
    // A tangent that is not finite makes a step: the value holds at a until b's time is reached.
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return time < b.time ? a.value : b.value;

    // Tangents are slopes per unit of time, so they are scaled by dt to fit s in 0..1. Halfway
    // between values 0 and 1 with flat tangents, h00 and h01 are both 0.5 and the result is 0.5.
    const float s = (time - a.time) / dt;
    const float s2 = s * s, s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

// Returns the new key's index, or -1 with the curve unchanged when a key already has that exact
// time. Later keys move up by one index.
int AnimationCurve::AddKey(Keyframe key) {
    auto at = std::lower_bound(keys.begin(), keys.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    if (at != keys.end() && at->time == key.time) return -1;
    const auto index = at - keys.begin();
    keys.insert(at, key);
    return static_cast<int>(index);
}

void AnimationCurve::SmoothTangents(int index, float weight) {
    if (index < 0 || index >= Length()) return;
    Keyframe& key = keys[static_cast<std::size_t>(index)];
    const bool hasBefore = index > 0, hasAfter = index + 1 < Length();
    float tangent = 0;
    if (hasBefore && hasAfter) {
        const Keyframe& before = keys[static_cast<std::size_t>(index) - 1];
        const Keyframe& after = keys[static_cast<std::size_t>(index) + 1];
        // Weight 0 takes the slope between the neighbours, -1 the slope from the key before, 1 the
        // slope to the key after. For values 0, 1, 4 at times 0, 1, 2 the chord is 2 and the right
        // side 3, so weight 0.5 gives 2.5.
        const float chord = SlopeBetween(before, after);
        weight = std::clamp(weight, -1.0f, 1.0f);
        const float side = weight < 0 ? SlopeBetween(before, key) : SlopeBetween(key, after);
        tangent = chord + (side - chord) * std::abs(weight);
    } else if (hasBefore) {
        tangent = SlopeBetween(keys[static_cast<std::size_t>(index) - 1], key);
    } else if (hasAfter) {
        tangent = SlopeBetween(key, keys[static_cast<std::size_t>(index) + 1]);
    }
    key.inTangent = key.outTangent = tangent;
}

// Returns the first problem found, or an empty string. Equal times pass, and tangents are not
// checked, since Evaluate gives infinite ones a meaning.
std::string AnimationCurve::Problem() const {
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (!std::isfinite(keys[i].time) || !std::isfinite(keys[i].value))
            return fmt::format("key {} has a time or value that is not finite", i);
        if (i > 0 && keys[i].time < keys[i - 1].time)
            return fmt::format("key {} at time {} comes before key {} at time {}: keys must be in time order",
                               i, keys[i].time, i - 1, keys[i - 1].time);
    }
    return {};
}

}  // namespace kiln
