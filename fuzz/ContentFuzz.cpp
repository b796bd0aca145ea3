// libFuzzer target: the content loader on a copy of the real content. The first byte of an
// input picks one of the content's files, the rest replaces that file's text; the file is then
// loaded as the game would load it (a template or data asset with what it references, a scene
// built without running). Whatever the input, nothing may crash or hang; a broken file gives
// errors.

#include "game/boot/Boot.h"
#include "kiln/content/ClassRegistry.h"
#include "kiln/content/ContentStore.h"
#include "kiln/core/Log.h"
#include "kiln/core/World.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Copy {
    fs::path dir;
    std::vector<std::string> keys;  ///< every .json file, relative to `dir`, in path order
    std::vector<std::string> texts;  ///< their real text
    kiln::ClassRegistry registry;
};

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// Copies the content folder ($BRICKWORKS_CONTENT, else the checkout's) into `c`.
bool Fill(Copy& c) {
    const char* env = std::getenv("BRICKWORKS_CONTENT");
    fs::path source = env && *env ? fs::path(env) : fs::path(BRICKWORKS_DEFAULT_CONTENT_DIR);
    std::string base = fs::is_directory("/dev/shm") ? "/dev/shm" : fs::temp_directory_path().string();
    std::string pattern = base + "/brickworks-fuzz-content-XXXXXX";
    if (!::mkdtemp(pattern.data())) std::abort();
    c.dir = pattern;
    fs::copy(source, c.dir, fs::copy_options::recursive);
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(c.dir))
        if (e.is_regular_file() && e.path().extension() == ".json")
            c.keys.push_back(e.path().lexically_relative(c.dir).generic_string());
    std::sort(c.keys.begin(), c.keys.end());
    for (const std::string& key : c.keys) c.texts.push_back(ReadBytes(c.dir / key));
    if (c.keys.empty()) std::abort();
    game::RegisterAll(c.registry);
    return true;
}

/// The copy, made on first use.
Copy& Content() {
    static Copy copy;
    static bool filled = Fill(copy);
    (void)filled;
    return copy;
}

void WriteBytes(const fs::path& file, const char* data, std::size_t size) {
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(data, static_cast<std::streamsize>(size));
}

}  // namespace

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
