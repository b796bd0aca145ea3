#pragma once
// The content fuzz targets' working copy of the real content folder ($BRICKWORKS_CONTENT, else
// the checkout's), made once per process in memory when /dev/shm is there.

#include "ScratchFolder.h"
#include "game/boot/Boot.h"
#include "kiln/content/ClassRegistry.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fuzzcontent {

namespace fs = std::filesystem;

struct Copy {
    fs::path dir;
    std::vector<std::string> keys;  ///< every .json file, relative to `dir`, in path order
    std::vector<std::string> texts;  ///< their real text
    kiln::ClassRegistry registry;
};

inline std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteBytes(const fs::path& file, const char* data, std::size_t size) {
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(data, static_cast<std::streamsize>(size));
}

inline bool Fill(Copy& c) {
    const char* env = std::getenv("BRICKWORKS_CONTENT");
    fs::path source = env && *env ? fs::path(env) : fs::path(BRICKWORKS_DEFAULT_CONTENT_DIR);
    c.dir = fuzzscratch::MakeFolder("content");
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
inline Copy& Content() {
    static Copy copy;
    static bool filled = Fill(copy);
    (void)filled;
    return copy;
}

}  // namespace fuzzcontent
