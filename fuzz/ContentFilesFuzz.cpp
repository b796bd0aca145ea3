// libFuzzer target: several content files at once, so copies of templates and references
// between them are exercised, on a copy of the real content. An input is parts split at each
// byte 0x01; the first byte of a part picks the file it becomes (one of the content's files, or
// one of a few new ones, "templates/fuzz-a.json" ...), the rest is the file's text. Every file
// an input wrote is then loaded as the game would load it. Whatever the input, nothing may
// crash or hang, and the work stays bounded (template copies that multiply are refused).

#include "ContentCopy.h"
#include "kiln/content/ContentStore.h"
#include "kiln/core/Log.h"
#include "kiln/core/World.h"

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;
using fuzzcontent::Content;
using fuzzcontent::Copy;
using fuzzcontent::WriteBytes;

namespace {

/// New files an input may add beside the real ones (removed again after each input).
constexpr std::string_view extraKeys[] = {"templates/fuzz-a.json", "templates/fuzz-b.json",
                                          "templates/fuzz-c.json", "data/fuzz-d.json"};
constexpr std::size_t extraCount = sizeof extraKeys / sizeof extraKeys[0];

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Copy& c = Content();
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::set<std::size_t> written;  // indices: the real keys, then the extra ones
    for (std::size_t begin = 0; begin < input.size();) {
        std::size_t end = input.find('\x01', begin);
        if (end == std::string_view::npos) end = input.size();
        std::string_view part = input.substr(begin, end - begin);
        begin = end + 1;
        if (part.empty()) continue;
        const std::size_t pick = static_cast<unsigned char>(part[0]) % (c.keys.size() + extraCount);
        const std::string key =
            pick < c.keys.size() ? c.keys[pick] : std::string(extraKeys[pick - c.keys.size()]);
        WriteBytes(c.dir / key, part.data() + 1, part.size() - 1);
        written.insert(pick);
    }
    {
        kiln::LogCapture log;
        kiln::World world(1);
        kiln::ContentStore store(world, c.registry, c.dir);
        for (std::size_t pick : written) {
            const std::string key =
                pick < c.keys.size() ? c.keys[pick] : std::string(extraKeys[pick - c.keys.size()]);
            if (key.rfind("scenes/", 0) == 0)
                store.InspectScene(fs::path(key).stem().string(),
                                   [](const std::vector<kiln::SceneObject*>&) {});
            else
                store.Preload(key);
        }
    }
    for (std::size_t pick : written) {
        if (pick < c.keys.size()) {
            WriteBytes(c.dir / c.keys[pick], c.texts[pick].data(), c.texts[pick].size());
        } else {
            std::error_code ec;
            fs::remove(c.dir / std::string(extraKeys[pick - c.keys.size()]), ec);
        }
    }
    return 0;
}
