#pragma once
/// Random numbers. Two kinds:
/// - `RandomGenerator`: a seedable generator object (doubles in [0, 1), integers in a range).
/// - `Random`: the shared generator every system draws from (value in [0, 1] with both ends
///   included, integer ranges with the maximum excluded, float ranges with both included).
///   It belongs to the current World and is seeded from the command line (`--seed`).
/// Both are our own small PCG generators, so a seed gives the same numbers on every platform.

#include <cstdint>

namespace kiln {

/// PCG32: small, fast, and the same sequence everywhere for a seed.
class Pcg32 {
public:
    explicit Pcg32(std::uint64_t seed = 0x853c49e6748fea9bULL) { Seed(seed); }
    void Seed(std::uint64_t seed);
    std::uint32_t Next();

private:
    std::uint64_t state = 0;
    std::uint64_t inc = 0;
};

/// A generator object of its own, for code that wants a private, seedable sequence.
class RandomGenerator {
public:
    explicit RandomGenerator(std::int32_t seed = 0) : pcg(static_cast<std::uint64_t>(seed)) {}
    /// In [0, 1).
    double NextDouble();
    /// In [min, max); `min` when max <= min.
    std::int32_t Next(std::int32_t min, std::int32_t max);
    /// In [0, 2147483647).
    std::int32_t Next();

private:
    Pcg32 pcg;
};

/// The shared generator.
class Random {
public:
    explicit Random(std::uint64_t seed = 1) : pcg(seed) {}
    void InitState(std::uint64_t seed) { pcg.Seed(seed); }
    /// In [0, 1], both ends included.
    float Value();
    /// In [min, max): max excluded; `min` when max <= min.
    int Range(int min, int max);
    /// In [min, max], both ends included.
    float Range(float min, float max);

    /// The generator of the current World (a process-wide fallback when there is no World).
    static Random& Shared();

private:
    Pcg32 pcg;
};

}  // namespace kiln
