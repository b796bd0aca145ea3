#pragma once
/// Colour gradients run the other way. Works on any gradient type that keeps its keys in
/// `colorKeys` and `alphaKeys` (each key with a `time` of 0..1), which is the runtime's shape
/// for particle and trail colours.

#include <cstddef>
#include <utility>

namespace Kelvo::Base {

template <class G>
concept GradientLike = requires(G g) {
    g.colorKeys.size();
    g.colorKeys[0].time;
    g.alphaKeys.size();
    g.alphaKeys[0].time;
};

struct GradientExtensions {
    /// A new gradient whose key i is the source's key n − 1 − i at time 1 − its time. The new
    /// gradient keeps the defaults of a new one (its blend mode is not copied); `gradient` is
    /// unchanged.
    template <GradientLike G>
    static G Reverse(const G& gradient) {
        G reversed;
        reversed.colorKeys = ReversedKeys(gradient.colorKeys);
        reversed.alphaKeys = ReversedKeys(gradient.alphaKeys);
        return reversed;
    }

private:
    template <class Keys>
    static Keys ReversedKeys(const Keys& keys) {
        Keys out = keys;
        std::size_t n = keys.size();
        for (std::size_t i = 0; i < n; ++i) {
            out[n - 1 - i] = keys[i];
            out[n - 1 - i].time = 1 - keys[i].time;
        }
        return out;
    }
};

}  // namespace Kelvo::Base
