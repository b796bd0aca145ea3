#pragma once
/// What is wrong with a path given on the command line, said without throwing: a status that
/// can't be read (a name too long, no access, a loop of links) is a reason like any other.

#include <filesystem>
#include <string>

namespace brickworks {

/// "" when `folder` is a folder; else "does not exist", "is not a folder" or "can't be read
/// (File name too long)".
std::string FolderProblem(const std::filesystem::path& folder);

}  // namespace brickworks
