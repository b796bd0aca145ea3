/*
 * Says what is wrong with a folder path in words that can finish a log sentence.
 */
#include "app/PathChecks.h"

#include <system_error>

namespace brickworks {

std::string FolderProblem(const std::filesystem::path& folder) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(folder, ec);
    // A missing path can set ec too, so it is told apart first.
    if (status.type() == std::filesystem::file_type::not_found) return "does not exist";
    if (ec) return "can't be read (" + ec.message() + ")";
    if (status.type() != std::filesystem::file_type::directory) return "is not a folder";
    return {};
}

}  // namespace brickworks
