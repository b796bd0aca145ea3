// libFuzzer target: the content loader on a copy of the real content. The first byte of an
// input picks one of the content's files, the rest replaces that file's text; the file is then
// loaded as the game would load it (a template or data asset with what it references, a scene
// built without running). Whatever the input, nothing may crash or hang; a broken file gives
// errors.

#include "ContentCopy.h"
#include "kiln/content/ContentStore.h"
#include "kiln/core/Log.h"
#include "kiln/core/World.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using fuzzcontent::Content;
using fuzzcontent::Copy;
using fuzzcontent::WriteBytes;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    Copy& c = Content();
    const std::size_t pick = data[0] % c.keys.size();
    const std::string& key = c.keys[pick];
    WriteBytes(c.dir / key, reinterpret_cast<const char*>(data + 1), size - 1);
    {
        kiln::LogCapture log;
        kiln::World world(1);
        kiln::ContentStore store(world, c.registry, c.dir);
        if (key.rfind("scenes/", 0) == 0)
            store.InspectScene(fs::path(key).stem().string(), [](const std::vector<kiln::SceneObject*>&) {});
        else
            store.Preload(key);
    }
    WriteBytes(c.dir / key, c.texts[pick].data(), c.texts[pick].size());
    return 0;
}
