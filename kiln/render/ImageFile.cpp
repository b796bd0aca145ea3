/*
 * Loads picture files into RGBA pixels and writes such pixels as PNG, keeping rows bottom first in
 * memory and flipping them at the file.
 */
#include "kiln/render/ImageFile.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>
#include <memory>

namespace kiln {

std::optional<ImagePixels> ReadImageFile(const std::filesystem::path& path, std::string& error) {
    int w = 0, h = 0, channels = 0;
    // stb keeps this flag as a shared setting, so it is set before each load.
    stbi_set_flip_vertically_on_load(1);
    std::unique_ptr<stbi_uc, void (*)(void*)> data(stbi_load(path.string().c_str(), &w, &h, &channels, 4),
                                                   stbi_image_free);
    if (!data) {
        error = "can't read image '" + path.string() +
                "': " + (stbi_failure_reason() ? stbi_failure_reason() : "unknown error");
        return std::nullopt;
    }
    ImagePixels img;
    img.width = w;
    img.height = h;
    // Four channels were asked for, so even a grey 2x2 picture gives 16 bytes.
    img.rgba.assign(data.get(), data.get() + static_cast<std::size_t>(w) * h * 4);
    return img;
}

bool WritePng(const std::filesystem::path& path, const ImagePixels& image, std::string& error) {
    // The size check matters because the writer reads height rows of width * 4 bytes through a
    // bare pointer.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
        error = "no picture to write to '" + path.string() + "'";
        return false;
    }
    std::error_code ec;
    // A folder that couldn't be made shows up as a failed write below, which sets the error.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    stbi_flip_vertically_on_write(1);
    if (!stbi_write_png(path.string().c_str(), image.width, image.height, 4, image.rgba.data(),
                        image.width * 4)) {
        error = "can't write PNG '" + path.string() + "'";
        return false;
    }
    return true;
}

}  // namespace kiln
