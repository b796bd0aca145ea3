/*
 * Checks command-line numbers while they are still text. Each factory returns a CLI::Validator
 * whose lambda gives an empty string to accept the text or the message to show, and leaves the
 * text unchanged. std::from_chars must use up the whole text, so an empty value or trailing
 * characters are refused. Window sizes go through ParseWindowSize, which the option parser calls
 * again to get the two numbers.
 */
#include "app/OptionLimits.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include "kiln/core/Format.h"

namespace brickworks {
namespace {

/// The value as given, shortened: a 400-digit number need not be echoed whole.
std::string Shown(const std::string& text) {
    constexpr std::size_t maxShown = 24;
    // A text of 24 characters stays whole; one of 25 becomes its first 24 and three dots.
    return text.size() > maxShown ? text.substr(0, maxShown) + "..." : text;
}

}  // namespace

CLI::Validator FrameCount() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            std::int64_t value = 0;
            auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
            // The end comparison refuses "60abc", where from_chars reads 60 and stops; a number
            // too big for 64 bits sets error instead.
            if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > maxFrames)
                return fmt::format("{} is not a whole number of frames from 1 to {}", Shown(text), maxFrames);
            return {};
        },
        fmt::format("1..{}", maxFrames));
}

// The lambda keeps only the pointer what, so its text must outlive the validator, as a string
// literal does.
CLI::Validator WholeNumber(std::int64_t max, const char* what) {
    return CLI::Validator(
        [max, what](std::string& text) -> std::string {
            std::int64_t value = 0;
            auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > max)
                return fmt::format("{} is not a {} from 1 to {}", Shown(text), what, max);
            return {};
        },
        fmt::format("1..{}", max));
}

CLI::Validator SeedNumber() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            std::uint64_t value = 0;
            auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
            // Zero is a valid seed, unlike the counts above, so the upper bound is simply what 64
            // bits hold; a larger number sets error.
            if (text.empty() || text[0] < '0' || text[0] > '9' || error != std::errc() ||
                end != text.data() + text.size())
                return fmt::format("'{}' is not a seed: a whole number from 0 to {}", Shown(text),
                                   std::numeric_limits<std::uint64_t>::max());
            return {};
        },
        fmt::format("0..{}", std::numeric_limits<std::uint64_t>::max()));
}

CLI::Validator GameSeconds() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            double value = 0;
            auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
            // from_chars also reads "nan" and "inf". NaN compares false with both bounds, so
            // without isfinite it would be accepted.
            if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) ||
                value <= 0 || value > maxSeconds)
                return fmt::format("{} is not a number of seconds above 0 and at most {}", Shown(text),
                                   maxSeconds);
            return {};
        },
        fmt::format("(0, {}]", maxSeconds));
}

bool ParseWindowSize(const std::string& text, int& width, int& height) {
    const std::size_t x = text.find('x');
    if (x == std::string::npos) return false;
    auto edge = [](const char* begin, const char* end, int& out) {
        auto [stop, error] = std::from_chars(begin, end, out);
        return error == std::errc() && stop == end && out >= minWindowEdge && out <= maxWindowEdge;
    };
    // "390x844" splits at index 3 into "390" and "844"; in "390x844x2" the second half stops at
    // its x and is refused. A refused size may still have changed width or height.
    return edge(text.data(), text.data() + x, width) &&
           edge(text.data() + x + 1, text.data() + text.size(), height);
}

CLI::Validator WindowSize() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            int width = 0, height = 0;
            if (!ParseWindowSize(text, width, height))
                return fmt::format("{} is not a window size WIDTHxHEIGHT with each edge from {} to {}",
                                   Shown(text), minWindowEdge, maxWindowEdge);
            return {};
        },
        "WIDTHxHEIGHT");
}

}  // namespace brickworks
