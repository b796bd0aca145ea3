#pragma once
/// The picks and shuffles of `ListExtensions` on fixed-length arrays (`std::array`, or any
/// contiguous run given as a `std::span`), with the same draws.

#include <array>
#include <cstddef>
#include <span>

#include "kelvo/base/random/ListExtensions.h"
#include "kiln/core/Random.h"

namespace Kelvo::Base {

struct ArrayExtensions {
    /// One element picked uniformly, or T{} (no draw) for a 0-length array.
    template <class T>
    static T GetRandom(std::span<const T> array) {
        if (array.size() == 0) return T{};
        return array[static_cast<std::size_t>(
            kiln::Random::Shared().Range(0, static_cast<int>(array.size())))];
    }
    template <class T>
    static T GetRandom(std::span<const T> array, kiln::RandomGenerator& random) {
        if (array.size() == 0) return T{};
        return array[static_cast<std::size_t>(random.Next(0, static_cast<int>(array.size())))];
    }
    template <class T, std::size_t N>
    static T GetRandom(const std::array<T, N>& array) {
        return GetRandom(std::span<const T>(array));
    }
    template <class T, std::size_t N>
    static T GetRandom(const std::array<T, N>& array, kiln::RandomGenerator& random) {
        return GetRandom(std::span<const T>(array), random);
    }

    /// `result` is always written (T{} for a 0-length array); true when the length is not 0.
    template <class T>
    static bool TryGetRandom(std::span<const T> array, T& result) {
        result = GetRandom(array);
        return array.size() != 0;
    }
    template <class T>
    static bool TryGetRandom(std::span<const T> array, kiln::RandomGenerator& random, T& result) {
        result = GetRandom(array, random);
        return array.size() != 0;
    }
    template <class T, std::size_t N>
    static bool TryGetRandom(const std::array<T, N>& array, T& result) {
        return TryGetRandom(std::span<const T>(array), result);
    }
    template <class T, std::size_t N>
    static bool TryGetRandom(const std::array<T, N>& array, kiln::RandomGenerator& random, T& result) {
        return TryGetRandom(std::span<const T>(array), random, result);
    }

    template <class T>
    static void Shuffle(std::span<T> list) {
        for (int i = 0; i < static_cast<int>(list.size()); ++i)
            ListExtensions::SwapWith(list, i, kiln::Random::Shared().Range(i, static_cast<int>(list.size())));
    }
    template <class T>
    static void Shuffle(std::span<T> list, kiln::RandomGenerator& random) {
        for (int i = 0; i < static_cast<int>(list.size()); ++i)
            ListExtensions::SwapWith(list, i, random.Next(i, static_cast<int>(list.size())));
    }
    template <class T, std::size_t N>
    static void Shuffle(std::array<T, N>& list) {
        Shuffle(std::span<T>(list));
    }
    template <class T, std::size_t N>
    static void Shuffle(std::array<T, N>& list, kiln::RandomGenerator& random) {
        Shuffle(std::span<T>(list), random);
    }
};

}  // namespace Kelvo::Base
