#pragma once
/// `NavMeshBakes`: navigation meshes baked with the content, so a level's first frames load its
/// mesh instead of building it (a Recast build takes several milliseconds, dropped frames on a
/// phone). A baked mesh is the file "<key>.navmesh" in the bakes folder (the content's
/// "navmesh/"), its key a hash of all a mesh is built from: the surface's boxes as it collects
/// them and its settings. A level that changes asks for another key, finds no file and has its
/// mesh built as before, until the content is baked again (`brickworks --bake-navmeshes`).
///
/// A World without the service, or with no folder set, builds every mesh (tests, tools).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "kiln/core/World.h"
#include "kiln/nav/NavMesh.h"

namespace kiln {

class NavMeshBakes : public WorldService {
public:
    /// Reading: meshes come from the folder's files when there is one for their key. Writing
    /// (the bake): every mesh is built and its file written.
    enum class Mode { Read, Write };

    explicit NavMeshBakes(World&) {}

    static NavMeshBakes& Of(World& world) { return world.Service<NavMeshBakes>(); }

    void Use(std::filesystem::path folder, Mode mode);
    const std::filesystem::path& Folder() const { return folder; }
    bool Writing() const { return !folder.empty() && mode == Mode::Write; }
    bool Reading() const { return !folder.empty() && mode == Mode::Read; }

    /// The key of the mesh built from `input` with `settings`.
    static std::uint64_t Key(const NavMeshInput& input, const NavMeshSettings& settings);
    /// Where the mesh of `key` is baked.
    std::filesystem::path FileOf(std::uint64_t key) const;

    /// The baked mesh data of `key`. Nothing when there is no file for it; nothing with `error`
    /// saying why when the file is there but can't be read or is damaged.
    std::optional<NavMeshData> Load(std::uint64_t key, std::string& error);
    /// Writes the file of `key`; false with `error` when it can't be written.
    bool Write(std::uint64_t key, const NavMeshData& data, std::string& error);

    /// The keys loaded or written since the folder was set.
    const std::set<std::uint64_t>& KeysUsed() const { return used; }

    /// A baked file's bytes, and back (nothing with `error` when they are not the file of
    /// `key` or are damaged).
    static std::vector<unsigned char> FileBytes(std::uint64_t key, const NavMeshData& data);
    static std::optional<NavMeshData> FromFileBytes(const std::string& bytes, std::uint64_t key,
                                                    std::string& error);

private:
    std::filesystem::path folder;
    Mode mode = Mode::Read;
    std::set<std::uint64_t> used;
};

}  // namespace kiln
