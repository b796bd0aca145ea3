#pragma once
/// Checks of the command line's numbers, so that a run length is a finite number in range
/// whichever loop (headless or windowed) counts it.

#include <CLI/CLI.hpp>
#include <cstdint>
#include <string>

namespace brickworks {

/// The most frames a run may be given: the windowed loop counts frames in an int.
inline constexpr std::int64_t maxFrames = 2147483647;
/// The most seconds of game time a run may be given: `maxFrames` frames of 1/60 s, in whole
/// seconds (a little over a year).
inline constexpr double maxSeconds = 35791394;

/// `--frames`: a whole number from 1 to `maxFrames`.
CLI::Validator FrameCount();
/// `--seconds`: a finite number above 0 and at most `maxSeconds` (so no "nan" or "inf").
CLI::Validator GameSeconds();
/// `--level`, `--levels`: a whole number from 1 to `max`.
CLI::Validator WholeNumber(std::int64_t max, const char* what);
/// `--seed`: digits only, at most 2^64 - 1 (so no "-1", which would wrap, and no "").
CLI::Validator SeedNumber();

/// The smallest and largest window edge `--window` takes, in screen points.
inline constexpr int minWindowEdge = 64;
inline constexpr int maxWindowEdge = 8192;
/// Reads "WIDTHxHEIGHT" ("390x844"); false unless both are whole numbers from `minWindowEdge`
/// to `maxWindowEdge`.
bool ParseWindowSize(const std::string& text, int& width, int& height);
/// `--window`: a size `ParseWindowSize` reads.
CLI::Validator WindowSize();

}  // namespace brickworks
