#pragma once
/// `LayerMaskHelper`: query masks from lists of layer numbers. Numbers outside 0..31 are
/// skipped. The list is given as separate arguments or as one array; an array can't be absent
/// in C++, so there is no missing-argument case to refuse.

#include <cstdint>
#include <initializer_list>
#include <span>

namespace Kelvo::Base {

struct LayerMaskHelper {
    /// The mask with the bit of each listed layer set; an empty list gives 0.
    static std::int32_t GetMask(std::span<const std::int32_t> layers);
    static std::int32_t GetMask(std::initializer_list<std::int32_t> layers) {
        return GetMask(std::span<const std::int32_t>(layers.begin(), layers.size()));
    }
    /// The bitwise complement of `GetMask(layers)`.
    static std::int32_t GetMaskExcluding(std::span<const std::int32_t> layers) { return ~GetMask(layers); }
    static std::int32_t GetMaskExcluding(std::initializer_list<std::int32_t> layers) {
        return ~GetMask(layers);
    }
};

}  // namespace Kelvo::Base
