#pragma once
/// `SaveLocation`: the folder where "savegame.json" lives, per World. The app sets it from
/// `--save-dir` before the first scene loads; without that it is the user data folder.

#include <filesystem>
#include <optional>

#include "kiln/core/World.h"

class SaveLocation : public kiln::WorldService {
public:
    explicit SaveLocation(kiln::World&) {}

    static SaveLocation& Of(kiln::World& world) { return world.Service<SaveLocation>(); }

    void SetFolder(std::filesystem::path dir) { folder = std::move(dir); }
    /// The folder set, else the user data folder (looked up once).
    const std::filesystem::path& Folder();
    std::filesystem::path SaveFile() { return Folder() / "savegame.json"; }

private:
    std::optional<std::filesystem::path> folder;
};
