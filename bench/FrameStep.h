#pragma once
/// The frame step the benchmarks run the world at: the game's 60 frames a second.

inline constexpr float FrameStep = 1.0f / 60.0f;
