// Textures: sprite images read from the content folder and pictures drawn in code, uploaded
// once with their mipmaps and kept.

#include "kiln/render/detail/GlBackendImpl.h"

#include "kiln/core/Log.h"
#include "kiln/render/MipChain.h"

#include <filesystem>

namespace kiln {

// Fills whichever texture is bound to GL_TEXTURE_2D, so the caller must create and bind it first.
void gl::UploadMipmapped(const ImagePixels& image) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.rgba.data());
    GLint level = 0;
    // The mipmap filter set below needs every level down to 1 by 1: under an 8 by 4 image those
    // are 4 by 2, 2 by 1 and 1 by 1.
    for (const ImagePixels& smaller : MipLevelsBelow(image))
        glTexImage2D(GL_TEXTURE_2D, ++level, GL_RGBA8, smaller.width, smaller.height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, smaller.rgba.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamping keeps linear filtering at one edge from mixing in the opposite edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// Finds the sprite's texture, creating it on first use. Pixels drawn in code win over an image
// path and are cached by address, files by path. A null result means there is no image, and
// `SpriteUv` then points at the font's white spot.
const gl::Texture* GlBackend::Impl::TextureOf(const Sprite* sprite) {
    if (sprite && sprite->pixels) {
        auto drawn = drawnTextures.find(sprite->pixels.get());
        if (drawn == drawnTextures.end()) {
            gl::Texture t;
            t.width = sprite->pixels->width;
            t.height = sprite->pixels->height;
            glGenTextures(1, &t.id);
            glBindTexture(GL_TEXTURE_2D, t.id);
            gl::UploadMipmapped(*sprite->pixels);
            // Kept with the texture, so the address is never that of another picture.
            drawn = drawnTextures.emplace(sprite->pixels.get(), DrawnTexture{t, sprite->pixels}).first;
        }
        return &drawn->second.texture;
    }
    if (!sprite || sprite->image.empty()) return nullptr;
    auto it = textures.find(sprite->image);
    if (it == textures.end()) {
        gl::Texture t;
        std::string error;
        std::filesystem::path path = options.contentFolder / sprite->image;
        if (auto image = ReadImageFile(path, error)) {
            t.width = image->width;
            t.height = image->height;
            glGenTextures(1, &t.id);
            glBindTexture(GL_TEXTURE_2D, t.id);
            gl::UploadMipmapped(*image);
        } else {
            Log::Error("Sprite '{}': {}; it is drawn plain", sprite->Name(), error);
        }
        // A failed load is stored too, without an id, so the file is tried and the error logged
        // just once; later calls find the entry and return null.
        it = textures.emplace(sprite->image, t).first;
    }
    return it->second.id ? &it->second : nullptr;
}

// Maps 0..1 across the sprite's rectangle to 0..1 across the texture. With x 64 and width 32 in a
// texture 256 wide, u 0.5 becomes (64 + 16) / 256 = 0.3125.
Vec2 GlBackend::Impl::SpriteUv(const Sprite* sprite, const gl::Texture* t, Vec2 uv) const {
    if (!t) return font->WhiteUv();
    Rect r = sprite->rect;
    // A rectangle without area stands for the whole image.
    if (r.width <= 0 || r.height <= 0)
        r = {0, 0, static_cast<float>(t->width), static_cast<float>(t->height)};
    return {(r.x + uv.x * r.width) / static_cast<float>(t->width),
            (r.y + uv.y * r.height) / static_cast<float>(t->height)};
}

}  // namespace kiln
