#pragma once
/// Where the errors of one file go while it loads: the file's own list, the store's list of
/// every error, and the log (one line each, as they are found).

#include "kiln/content/ContentError.h"
#include "kiln/core/Object.h"

#include <string>
#include <vector>

namespace kiln::detail {

/// The most errors listed for one file: a file of thousands of broken entries gives its first
/// ones and a line saying the rest are not listed, not thousands of lines.
inline constexpr std::size_t maxErrorsListedPerFile = 100;

class ErrorSink {
public:
    ErrorSink(std::string of, std::vector<ContentError>& fileErrors, std::vector<ContentError>& allErrors)
        : file(std::move(of)), own(fileErrors), all(allErrors) {}

    /// Adds an error; past `maxErrorsListedPerFile` of the file's own, it is counted only.
    void Add(std::string path, std::string message);
    const std::string& File() const { return file; }
    std::size_t Count() const { return count; }

private:
    std::string file;
    std::vector<ContentError>& own;
    std::vector<ContentError>& all;
    std::size_t count = 0;
};

/// What a reference in a file names, before the field's class is checked.
struct RefLookup {
    Object* object = nullptr;
    bool ok = false;  ///< false: an error was added, or a file it depends on failed (already reported)
};

/// Resolves the reference texts of one file: "#id" in the file itself, "file.json#id" and
/// "file.json" in others.
class RefSource {
public:
    virtual ~RefSource() = default;
    virtual RefLookup Find(const std::string& ref, const std::string& path) = 0;
};

}  // namespace kiln::detail
