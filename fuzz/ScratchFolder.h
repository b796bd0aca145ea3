#pragma once
// A fuzz target's own folder for the files it writes, made once per process: in memory when
// /dev/shm is there.

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace fuzzscratch {

/// "/dev/shm/brickworks-fuzz-NAME-XXXXXX", made on the first call.
inline std::filesystem::path MakeFolder(const char* name) {
    namespace fs = std::filesystem;
    std::string base = fs::is_directory("/dev/shm") ? "/dev/shm" : fs::temp_directory_path().string();
    std::string pattern = base + "/brickworks-fuzz-" + name + "-XXXXXX";
    if (!::mkdtemp(pattern.data())) std::abort();
    return pattern;
}

}  // namespace fuzzscratch
