/*
 * Turns a recording into text and back. `HeaderText` and `FrameLine` are the only places that lay
 * out lines; `Write` uses them for a whole recording, and `RecordingFile` uses them to write line
 * by line, so both give the same format. `Read` takes the header lines in their fixed order, then
 * frame lines to the end, and stops at the first line that breaks a rule. A change to the layout
 * has to be made in the writing functions and in `Read` together.
 */
#include "game/replay/InputRecording.h"

#include "game/spine/SaveData100.h"
#include "kiln/core/FileRead.h"
#include "kiln/core/Format.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace {

constexpr const char* Magic = "brickworks input recording 1";

std::string Float(float f) {
    return fmt::format("{:.9g}", f);
}

}  // namespace

// `RecordingFile` splits this text at its first newline and writes the two parts at different
// times, so the first line has to stay a single line of its own.
std::string InputRecording::HeaderText() const {
    return fmt::format("{}\nseed {}\ncontent {:016x}\nlevel {}\ncoins {}\n", Magic, seed, contentHash, level,
                       coins);
}

std::string InputRecording::FrameLine(const Frame& f) {
    std::string line = fmt::format("frame {} {} {} {}", Float(f.step), Float(f.joystick.x),
                                   Float(f.joystick.y), Float(f.joystick.z));
    for (const Touch& t : f.touches)
        line += fmt::format(" {} {} {} {}", t.phase, t.id, Float(t.at.x), Float(t.at.y));
    return line + "\n";
}

bool InputRecording::Write(const std::filesystem::path& file, std::string& error) const {
    std::ofstream out(file, std::ios::trunc);
    if (!out) {
        error = fmt::format("can't write '{}': the file can't be created", file.string());
        return false;
    }
    out << HeaderText();
    for (const Frame& f : frames) out << FrameLine(f);
    // Small writes may still sit in the stream's buffer; flushing first lets the check below see a
    // failure such as a full disk.
    out.flush();
    if (!out) {
        error = fmt::format("can't write '{}': writing failed", file.string());
        return false;
    }
    return true;
}

std::optional<InputRecording> InputRecording::Read(const std::filesystem::path& file, std::string& error) {
    kiln::FileRead read = kiln::ReadWholeFile(file, maxBytes);
    if (read.status != kiln::FileRead::Status::Read) {
        error = fmt::format(
            "can't read '{}': {}", file.string(),
            read.status == kiln::FileRead::Status::Missing ? "no such file" : "the file " + read.problem);
        return std::nullopt;
    }
    std::istringstream in(std::move(read.text));
    InputRecording r;
    std::string line;
    int number = 0;
    // Uses `line` and `number` as they stand at the call, so both must still belong to the line
    // being refused. Long lines are cut to 80 characters to keep the message short.
    auto fail = [&](const std::string& expected) {
        std::string shown = line.substr(0, 80);
        if (line.size() > 80) shown += "...";
        error = fmt::format("{}:{}: expected {}, got '{}'", file.string(), number, expected, shown);
        return std::nullopt;
    };
    // Reads one "key value" line into `value`. The number goes up before the read, so a line that
    // is absent is reported under the number it would have had. Signed values go through `>>`,
    // which takes a minus sign, so callers check the range themselves.
    auto header = [&](const char* key, auto& value) -> bool {
        ++number;
        if (!std::getline(in, line)) return false;
        std::istringstream s(line);
        std::string word;
        if (!(s >> word) || word != key) return false;
        if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::uint64_t>) {
            std::string text;
            if (!(s >> text)) return false;
            // Digits only: stoull would take "-1" as 2^64 - 1.
            const bool hex = std::string_view(key) == "content";
            if (text.find_first_not_of(hex ? "0123456789abcdefABCDEF" : "0123456789") != std::string::npos)
                return false;
            // Digits alone can still be too large: a seed of 18446744073709551616 (2^64) makes
            // `stoull` throw, which counts as a bad line.
            try {
                std::size_t used = 0;
                value = std::stoull(text, &used, hex ? 16 : 10);
                if (used != text.size()) return false;
            } catch (const std::exception&) {
                return false;
            }
        } else if (!(s >> value)) {
            return false;
        }
        // Anything left over refuses the line: "level 1.5" reads as 1 and leaves ".5".
        std::string rest;
        return !(s >> rest);
    };

    ++number;
    if (!std::getline(in, line) || line != Magic) return fail(fmt::format("'{}' as the first line", Magic));
    if (!header("seed", r.seed)) return fail("'seed N'");
    if (!header("content", r.contentHash)) return fail("'content HEX'");
    if (!header("level", r.level) || r.level > SaveData100::maxLevel)
        return fail(fmt::format("'level N' (at most {})", SaveData100::maxLevel));
    if (!header("coins", r.coins) || r.coins < 0) return fail("'coins N' (0 or more)");
    std::vector<std::int64_t> down;  // the fingers down now
    while (std::getline(in, line)) {
        ++number;
        // Blank lines are skipped but counted, so reported numbers match the file.
        if (line.empty()) continue;
        std::istringstream s(line);
        std::string word;
        Frame f;
        if (!(s >> word) || word != "frame" || !(s >> f.step >> f.joystick.x >> f.joystick.y >> f.joystick.z))
            return fail("'frame STEP X Y Z [d|m|u ID X Y]...'");
        // The length is finite only if no component is infinite or NaN and their squares don't
        // overflow: an x of 1e30 is refused too.
        if (!std::isfinite(f.step) || f.step < 0 || !std::isfinite(glm::length(f.joystick)))
            return fail("a step of 0 seconds or more and a finite joystick value");
        std::string phase;
        while (s >> phase) {
            Touch t;
            if (phase.size() != 1 || (phase[0] != 'd' && phase[0] != 'm' && phase[0] != 'u') ||
                !(s >> t.id >> t.at.x >> t.at.y) || !std::isfinite(t.at.x) || !std::isfinite(t.at.y))
                return fail("finger events 'd|m|u ID X Y' after the joystick value");
            // The replayer adds 1,000,000 to each id, so this range lands on 999,999 to 1,999,999.
            if (t.id < -1 || t.id > maxFingerId)
                return fail(fmt::format("a finger id from -1 to {}", maxFingerId));
            if (f.touches.size() == maxTouchesPerFrame)
                return fail(fmt::format("at most {} finger events in a frame", maxTouchesPerFrame));
            t.phase = phase[0];
            // `down` serves only the limit on fingers held at once. A second 'd' for a held finger
            // takes no new place, and a 'u' for one not held changes nothing; both events still go
            // into the frame.
            auto held = std::find(down.begin(), down.end(), t.id);
            if (t.phase == 'd' && held == down.end()) {
                if (down.size() == maxFingersDown)
                    return fail(fmt::format("at most {} fingers down at once", maxFingersDown));
                down.push_back(t.id);
            } else if (t.phase == 'u' && held != down.end()) {
                down.erase(held);
            }
            f.touches.push_back(t);
        }
        r.frames.push_back(std::move(f));
    }
    // A header with no frame lines is a valid recording with no frames.
    return r;
}
