/*
 * Asks SDL for the per-user preference folder and creates it when missing. If either step fails,
 * the reason goes into a warning and the current folder is returned, so the caller gets a path in
 * both cases.
 */
#include "kiln/save/UserDataFolder.h"

#include <SDL.h>

#include <memory>
#include <string>
#include <system_error>

#include "kiln/core/Log.h"

namespace kiln {
namespace {

std::filesystem::path CurrentFolder(std::string_view why) {
    std::error_code ec;
    std::filesystem::path here = std::filesystem::current_path(ec);
    if (ec) here = ".";
    Log::Warning("No user data folder ({}); keeping the game's files in the current folder '{}'", why,
                 here.string());
    return here;
}

}  // namespace

std::filesystem::path UserDataFolder() {
    // SDL_GetPrefPath needs no SDL_Init; it returns a path ending in a separator, or null.
    std::unique_ptr<char, decltype(&SDL_free)> prefPath(SDL_GetPrefPath("Kelvo", "Brickworks"), SDL_free);
    if (!prefPath) return CurrentFolder(fmt::format("SDL can't give one: {}", SDL_GetError()));

    std::filesystem::path folder = std::filesystem::path(prefPath.get()).lexically_normal();
    // A path ending in a separator has an empty filename, so "/a/b/" becomes "/a/b" here.
    if (!folder.has_filename()) folder = folder.parent_path();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return CurrentFolder(fmt::format("can't create '{}': {}", folder.string(), ec.message()));
    return folder;
}

}  // namespace kiln
