#pragma once
/// Random picks, random subsets and in-place shuffles of a list; picks and shuffles are those
/// of `ArrayExtensions` on the list's elements. Each operation draws from the
/// shared generator, or from a generator object the caller passes in (the twin with a
/// `random` argument); the number and order of draws is fixed, since every draw from the
/// shared generator moves the one sequence the whole game sees:
/// - `GetRandom` / `TryGetRandom`: one integer draw in [0, n), none for an empty list;
/// - `GetRandomItems`: one key per item, in list order, whatever `count` is;
/// - `Shuffle`: a forward Fisher–Yates walk, one draw in [i, n) per item.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "kelvo/base/random/ArrayExtensions.h"
#include "kiln/core/Random.h"

namespace Kelvo::Base {

struct ListExtensions {
    /// True for a missing list and for an empty one.
    template <class T>
    static bool IsNullOrEmpty(const std::vector<T>* list) {
        return !list || list->empty();
    }

    /// One item picked uniformly, or T{} (no draw) for an empty list.
    template <class T>
    static T GetRandom(const std::vector<T>& list) {
        return ArrayExtensions::GetRandom(std::span<const T>(list));
    }
    template <class T>
    static T GetRandom(const std::vector<T>& list, kiln::RandomGenerator& random) {
        return ArrayExtensions::GetRandom(std::span<const T>(list), random);
    }

    /// `result` is always written (T{} for an empty list); true when the list has an item.
    template <class T>
    static bool TryGetRandom(const std::vector<T>& list, T& result) {
        std::size_t count = list.size();
        result = GetRandom(list);
        return count > 0;
    }
    template <class T>
    static bool TryGetRandom(const std::vector<T>& list, kiln::RandomGenerator& random, T& result) {
        std::size_t count = list.size();
        result = GetRandom(list, random);
        return count > 0;
    }

    /// At most `count` items in random order, as a new list: each item gets a key (the shared
    /// generator's value draw), a stable sort by key, then the first `count`.
    template <class T>
    static std::vector<T> GetRandomItems(const std::vector<T>& list, int count) {
        return TakeByKey(list, count, [] { return kiln::Random::Shared().Value(); });
    }
    /// The same with `random`'s next non-negative integer as the key.
    template <class T>
    static std::vector<T> GetRandomItems(const std::vector<T>& list, kiln::RandomGenerator& random,
                                         int count) {
        return TakeByKey(list, count, [&] { return random.Next(); });
    }

    template <class T>
    static void Shuffle(std::vector<T>& list) {
        ArrayExtensions::Shuffle(std::span<T>(list));
    }
    template <class T>
    static void Shuffle(std::vector<T>& list, kiln::RandomGenerator& random) {
        ArrayExtensions::Shuffle(std::span<T>(list), random);
    }

private:
    template <class T, class Key>
    static std::vector<T> TakeByKey(const std::vector<T>& list, int count, Key drawKey) {
        using K = decltype(drawKey());
        std::vector<std::pair<K, std::size_t>> order;
        order.reserve(list.size());
        for (std::size_t i = 0; i < list.size(); ++i) order.emplace_back(drawKey(), i);
        std::stable_sort(order.begin(), order.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<T> out;
        std::size_t take = count <= 0 ? 0 : std::min(order.size(), static_cast<std::size_t>(count));
        out.reserve(take);
        for (std::size_t i = 0; i < take; ++i) out.push_back(list[order[i].second]);
        return out;
    }
};

}  // namespace Kelvo::Base
