#pragma once

#include <filesystem>

namespace brickworks {

/// `brickworks --bake-navmeshes`: starts every level of the shipped list headless with its
/// navigation mesh built and written into the content's baked meshes' folder, then removes the
/// files there that no level asks for any more. 0 when every level was baked.
int BakeNavMeshes(const std::filesystem::path& contentDir);

}  // namespace brickworks
