#pragma once
/// `InputRecording`: what a player did in one run, frame by frame, so the run can be played
/// again and end in exactly the same state: the frame's step, the joystick value the
/// character steered by, and the fingers that went down, moved or lifted (taps on buttons).
/// With it go what else decides the run: the seed of the shared random generator, a hash of
/// the content, and the level and coins the run began with.
///
/// The file is text, one record per line:
///
///     brickworks input recording 1
///     seed 7
///     content 9f3a0c51d2e4b871
///     level 1
///     coins 0
///     frame 0.0166666675 0 0 0
///     frame 0.0166666675 0.707106769 0 0.707106769 d 0 0.5 0.25
///
/// A frame line holds the step in seconds, the joystick's x, y and z, then any finger events:
/// `d`, `m` or `u` (down, move, up), the finger's id and its screen position as a share of the
/// screen's width and height (so a replay on another screen size taps the same button).
/// Floats are written with nine significant digits, which reads back to the same bits.
///
/// A file is read only when it is a regular file of at most `maxBytes` (a FIFO or a device
/// would never end), with at most `maxTouchesPerFrame` finger events a frame and
/// `maxFingersDown` fingers down at once (a real screen reports ten): the game's input step
/// looks at every finger for every finger, so these bound the work a frame of a file can ask.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "kiln/core/Math.h"

struct InputRecording {
    /// Over six hours of frames at 60 a second.
    static constexpr std::size_t maxBytes = std::size_t{64} << 20;
    static constexpr std::size_t maxTouchesPerFrame = 64;
    static constexpr std::size_t maxFingersDown = 32;
    /// Finger ids are the game's own finger indices: -1 (the mouse) up to this.
    static constexpr std::int64_t maxFingerId = 999'999;

    struct Touch {
        char phase = 'd';  ///< 'd' down, 'm' move, 'u' up
        std::int64_t id = 0;  ///< the finger, the same from its down to its up
        kiln::Vec2 at{0};  ///< share of the screen's width and height, origin bottom-left
        friend bool operator==(const Touch&, const Touch&) = default;
    };
    struct Frame {
        float step = 0;
        kiln::Vec3 joystick{0};
        std::vector<Touch> touches;
        friend bool operator==(const Frame&, const Frame&) = default;
    };

    std::uint64_t seed = 1;
    std::uint64_t contentHash = 0;
    int level = 1;
    int coins = 0;
    std::vector<Frame> frames;

    /// Writes the file; false with `error` set ("can't write 'x.rec': ...") on failure.
    bool Write(const std::filesystem::path& file, std::string& error) const;
    /// The header lines, from the first to "coins N".
    std::string HeaderText() const;
    /// One "frame ..." line, with its newline.
    static std::string FrameLine(const Frame& frame);
    /// Reads a file written by `Write`; nullopt with `error` naming the file, the line and what
    /// was expected when it is not one.
    static std::optional<InputRecording> Read(const std::filesystem::path& file, std::string& error);
};
