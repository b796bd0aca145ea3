#pragma once
/// `IdCounts`: how many entries each item id has in a stack's lists — a small open-addressing
/// table (linear probing, deletion by shifting back), so counting an item in and out costs no
/// allocation once the table has grown.

#include <cstddef>
#include <cstdint>
#include <vector>

class IdCounts {
public:
    /// Adds one entry of `id`; returns the new count.
    int Add(std::uint64_t id);
    /// Takes one entry of `id` away (nothing when it has none); returns the new count.
    int Remove(std::uint64_t id);
    bool Contains(std::uint64_t id) const { return Find(id) != npos; }
    /// Number of distinct ids.
    std::size_t Size() const { return used; }

private:
    struct Slot {
        std::uint64_t key = 0;  ///< id + 1; 0 marks an empty slot
        int count = 0;
    };
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    std::size_t Home(std::uint64_t key) const {
        // Fibonacci hashing spreads the consecutive ids that objects get.
        return static_cast<std::size_t>((key * 11400714819323198485ull) >> shift);
    }
    std::size_t Find(std::uint64_t id) const;
    void Grow();

    std::vector<Slot> slots;
    std::size_t used = 0;
    unsigned shift = 64;
};
