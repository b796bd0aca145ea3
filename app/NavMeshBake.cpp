#include "app/NavMeshBake.h"

#include <unistd.h>

#include <cstdio>
#include <set>
#include <string>

#include "game/boot/HeadlessLevel.h"
#include "kiln/core/Format.h"
#include "kiln/core/Log.h"
#include "kiln/core/World.h"
#include "kiln/nav/NavMeshBakes.h"

namespace brickworks {
namespace {

/// A level builds its mesh on its first frame after the one that builds it; a few more leave
/// room for a level whose mesh waits on its other objects' starts.
constexpr int FramesAfterBuilt = 5;
constexpr int FramesToLevel = 600;

}  // namespace

int BakeNavMeshes(const std::filesystem::path& contentDir) {
    namespace fs = std::filesystem;
    // Each level runs in a World of its own with a save folder of its own, left alone.
    const fs::path saveDir = fs::temp_directory_path() / fmt::format("brickworks-bake-{}", ::getpid());
    game::BootOptions boot;
    boot.saveDir = saveDir;
    boot.bakeNavMeshes = true;
    std::set<std::uint64_t> keys;
    fs::path folder;
    int code = 0, levels = 1;
    for (int levelNr = 1; levelNr <= levels; ++levelNr) {
        game::HeadlessLevel run(contentDir, levelNr, boot);
        bool ok = run.Booted() && run.RunUntilBuilt(FramesToLevel);
        for (int i = 0; ok && i < FramesAfterBuilt; ++i) ok = run.RunFrame();
        if (!ok) {
            kiln::Log::Error("--bake-navmeshes: level {} could not be started (the log above says why)",
                             levelNr);
            code = 1;
            break;
        }
        levels = run.LevelCount();
        const kiln::NavMeshBakes& bakes = kiln::NavMeshBakes::Of(run.World());
        folder = bakes.Folder();
        keys.insert(bakes.KeysUsed().begin(), bakes.KeysUsed().end());
    }
    std::error_code ec;
    fs::remove_all(saveDir, ec);
    if (code) return code;

    // A file of no level's key is a level's mesh from before it changed.
    int removed = 0;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& file = it->path();
        if (file.extension() != ".navmesh") continue;
        const bool used = std::any_of(keys.begin(), keys.end(), [&](std::uint64_t key) {
            return file.filename() == fmt::format("{:016x}.navmesh", key);
        });
        if (!used && fs::remove(file, ec)) ++removed;
    }
    std::printf("%zu navigation mesh(es) of %d levels baked into %s; %d no longer used removed\n",
                keys.size(), levels, folder.string().c_str(), removed);
    return 0;
}

}  // namespace brickworks
