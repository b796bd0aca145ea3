// libFuzzer target: the save-file reader. Each input is a whole "savegame.json"; the game's
// record and a few other shapes are loaded from it, the record is saved back and the file
// written. Whatever the input, nothing may crash, and what was written must read back whole:
// never kept aside as damaged, with the record that was saved. The file is opened with a limit
// of `limit` bytes instead of the game's 4 MiB, so inputs the fuzzer can make reach past it
// and what the writer makes of contents near it is checked against what the reader takes.

#include "ScratchFolder.h"
#include "game/spine/SaveData100.h"
#include "kiln/core/Log.h"
#include "kiln/save/SaveFile.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

/// The folder of this target's files.
const fs::path& Folder() {
    static const fs::path folder = fuzzscratch::MakeFolder("save");
    return folder;
}

constexpr std::size_t limit = 8192;

[[noreturn]] void Finding(const char* what) {
    std::fprintf(stderr, "save file fuzz: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path file = Folder() / "savegame.json";
    for (const fs::directory_entry& e : fs::directory_iterator(Folder())) fs::remove_all(e.path());
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    kiln::LogCapture log;
    kiln::SaveFile save = kiln::SaveFile::Open(file, limit);
    SaveData100 record = save.Load("SaveData100", SaveData100{});
    save.Load("name", std::string());
    save.Load("list", std::vector<int>());
    save.Load("table", std::map<std::string, double>());
    if (record.level < SaveData100::maxLevel) record.level += 1;  // as the game counts levels on
    save.Save("SaveData100", record);
    if (!save.Write()) return 0;  // a damaged file that couldn't be kept aside stays as it was

    log.Clear();
    if (std::filesystem::file_size(file) > limit) Finding("a file written is larger than the limit");
    kiln::SaveFile again = kiln::SaveFile::Open(file, limit);
    if (!again.Has("SaveData100") || again.Load("SaveData100", SaveData100{}).level != record.level)
        Finding("the record saved did not read back");
    if (log.Count(kiln::LogLevel::Warning, "kept it aside") > 0)
        Finding("a file just written was kept aside");
    return 0;
}
