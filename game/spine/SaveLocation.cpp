/*
 * Looks up the default save folder on first need and keeps it.
 */
#include "game/spine/SaveLocation.h"

#include "kiln/save/UserDataFolder.h"

const std::filesystem::path& SaveLocation::Folder() {
    if (!folder) folder = kiln::UserDataFolder();
    return *folder;
}
