#pragma once
/// Image files: PNG (and the other formats stb reads) in, PNG out. Pixels are RGBA rows with
/// the bottom row first, as OpenGL reads and writes them.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kiln {

struct ImagePixels {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  ///< width × height × 4, bottom row first

    /// The pixel at (x, y) from the bottom-left corner; x and y must be inside.
    const std::uint8_t* At(int x, int y) const {
        return &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    }
};

/// Reads an image file; on failure returns nothing and says why in `error`.
std::optional<ImagePixels> ReadImageFile(const std::filesystem::path& path, std::string& error);
/// Writes a PNG; on failure returns false and says why in `error`.
bool WritePng(const std::filesystem::path& path, const ImagePixels& image, std::string& error);

}  // namespace kiln
