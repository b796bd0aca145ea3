#pragma once
/// The keyed save file: a JSON object of named values, read once when opened and written whole.
///
/// Values convert through nlohmann::json, so a game record needs only its `to_json` / `from_json`.
/// A damaged file is never overwritten: a file that is not a JSON object, or a value whose shape
/// doesn't fit the type asked for, is first renamed aside ("savegame.json.broken-1", "-2", ...) with
/// a warning, and the defaults stand in for what was lost. So is a file that is not a regular
/// file (a FIFO, a link to a device), one larger than `maxBytes`, one nesting deeper than
/// `maxNesting` or one holding a number beyond the range of a double. Opening also removes the
/// temporary files ("savegame.json.tmp-*") a run killed mid-save left behind. Single-threaded
/// like the rest of kiln.

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace kiln {

/// One open save file. The caller owns it; nothing reaches storage until `Write`.
class SaveFile {
public:
    /// The largest save file read; the game's own records take a few hundred bytes.
    static constexpr std::size_t maxBytes = std::size_t{4} << 20;
    /// How deep arrays and objects may nest in a save file.
    static constexpr std::size_t maxNesting = 64;

    /// Reads `file` if it exists. A missing file opens empty; a damaged one is kept aside (see top).
    /// `limit` is the largest file read, and written (`maxBytes` but for tests of the limit).
    static SaveFile Open(std::filesystem::path file, std::size_t limit = maxBytes);

    /// The value under `key`, or `defaultValue` when there is none. A stored value of the wrong
    /// shape keeps the file aside, is dropped from the contents and gives `defaultValue`.
    template <class T>
    T Load(std::string_view key, T defaultValue);

    /// Stores `value` under `key` in memory, replacing what was there.
    template <class T>
    void Save(std::string_view key, const T& value) {
        contents[std::string(key)] = value;
    }

    bool Has(std::string_view key) const { return contents.contains(std::string(key)); }

    /// Replaces the file with all contents, atomically: a temporary file in the same folder is
    /// flushed to disk and renamed over the old one. On failure logs an error naming the file and
    /// the cause, leaves the old file as it was and returns false. What it writes, `Open` reads
    /// back: the contents are indented for people to read, or written compact when indented
    /// they would be larger than the limit; contents larger than that even compact are not
    /// written (an error), as the next start would set the file aside.
    bool Write();

    const std::filesystem::path& Path() const { return path; }

private:
    SaveFile(std::filesystem::path file, std::size_t limit) : path(std::move(file)), byteLimit(limit) {}

    /// Renames the file on disk to the next free "<name>.broken-N" and logs what was wrong with it
    /// (`problem`), the new name and what is used instead (`fallback`).
    void KeepAside(std::string_view problem, std::string_view fallback);
    void DropDamagedValue(std::string_view key, std::string_view problem);

    std::filesystem::path path;
    std::size_t byteLimit;
    nlohmann::json contents = nlohmann::json::object();
    /// Where the damaged file went, once it has been kept aside.
    std::optional<std::filesystem::path> keptAsideAs;
    /// Set when a damaged file couldn't be moved aside: `Write` then refuses to replace it.
    bool mustNotReplace = false;
};

template <class T>
T SaveFile::Load(std::string_view key, T defaultValue) {
    auto it = contents.find(std::string(key));
    if (it == contents.end()) return defaultValue;
    try {
        return it->template get<T>();
    } catch (const nlohmann::json::exception& e) {
        DropDamagedValue(key, e.what());
        return defaultValue;
    }
}

}  // namespace kiln
