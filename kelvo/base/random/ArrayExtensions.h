#pragma once
/// Random picks and in-place shuffles of fixed-length arrays (`std::array`, or any contiguous
/// run given as a `std::span`); `ListExtensions` uses them for lists, so both draw alike:
/// a pick is one integer draw in [0, n), none for an empty run; a shuffle is a forward
/// Fisher–Yates walk, one draw in [i, n) per element.

#include <array>
#include <cstddef>
#include <span>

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
            SwapWith(list, i, kiln::Random::Shared().Range(i, static_cast<int>(list.size())));
    }
    template <class T>
    static void Shuffle(std::span<T> list, kiln::RandomGenerator& random) {
        for (int i = 0; i < static_cast<int>(list.size()); ++i)
            SwapWith(list, i, random.Next(i, static_cast<int>(list.size())));
    }
    template <class T, std::size_t N>
    static void Shuffle(std::array<T, N>& list) {
        Shuffle(std::span<T>(list));
    }
    template <class T, std::size_t N>
    static void Shuffle(std::array<T, N>& list, kiln::RandomGenerator& random) {
        Shuffle(std::span<T>(list), random);
    }

private:
    template <class T>
    static void SwapWith(std::span<T> list, int i, int j) {
        T t = list[static_cast<std::size_t>(i)];
        list[static_cast<std::size_t>(i)] = list[static_cast<std::size_t>(j)];
        list[static_cast<std::size_t>(j)] = t;
    }
};

}  // namespace Kelvo::Base
