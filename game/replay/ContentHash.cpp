/*
 * Collects the regular files' paths, sorts them and feeds each path, then that file's bytes, into
 * one running hash, giving up with nullopt on the first file that won't open.
 */
#include "game/replay/ContentHash.h"

#include "kiln/core/Format.h"

#include <algorithm>
#include <fstream>
#include <vector>

#include "kiln/core/Fnv1a.h"

std::optional<std::uint64_t> ContentHash(const std::filesystem::path& contentDir, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<fs::path> files;
    for (fs::recursive_directory_iterator it(contentDir, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(fs::relative(it->path(), contentDir, ec));
    if (ec) {
        error = fmt::format("can't read the content folder '{}': {}", contentDir.string(), ec.message());
        return std::nullopt;
    }
    // Directory iteration promises no order and the hash depends on order, so without the sort
    // equal content could give different hashes.
    std::sort(files.begin(), files.end(),
              [](const fs::path& a, const fs::path& b) { return a.generic_string() < b.generic_string(); });
    kiln::Fnv1a hash;
    std::vector<char> buffer(1 << 16);
    for (const fs::path& file : files) {
        hash.Text(file.generic_string());
        std::ifstream in(contentDir / file, std::ios::binary);
        if (!in) {
            error = fmt::format("can't read content file '{}'", (contentDir / file).string());
            return std::nullopt;
        }
        // The last block is usually short: `read` fails but `gcount` is still positive, so 70,000
        // bytes go in as 65,536 and then 4,464.
        while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0)
            hash.Bytes(buffer.data(), static_cast<std::size_t>(in.gcount()));
    }
    return hash.Result();
}
