#pragma once
/// `FontAtlas`: the game's font baked once into one texture (white, with the glyph coverage in
/// alpha) and text laid out into glyph quads. The atlas also holds a block of solid white, so
/// plain-coloured shapes draw with the same texture as text, in the same draw call.
///
/// Sizes: a text's size is the height of one line of type (ascent to descent) in whatever
/// local units the caller uses; the quads come back in those units, y up.

#include "kiln/core/Math.h"
#include "kiln/render/Rect.h"
#include "kiln/render/TextAnchor.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kiln {

struct GlyphQuad {
    Vec2 lo{0, 0}, hi{0, 0};  ///< corners in local units, y up
    Vec2 uvLo{0, 0}, uvHi{0, 0};  ///< the matching atlas coordinates (v up from the bottom row)
};

class FontAtlas {
public:
    /// Bakes the font at `path`; on failure returns nothing and says why in `error`.
    static std::unique_ptr<FontAtlas> Load(const std::filesystem::path& path, std::string& error);
    /// The DejaVu Sans file: `BRICKWORKS_FONT` if set, else the fonts-dejavu-core location.
    /// Empty when none exists.
    static std::filesystem::path FindDefaultFont();

    ~FontAtlas();
    int Width() const { return width; }
    int Height() const { return height; }
    /// RGBA rows, the bottom row first (ready for a GL texture).
    const std::vector<std::uint8_t>& Pixels() const { return pixels; }
    /// An atlas coordinate inside the white block.
    Vec2 WhiteUv() const { return whiteUv; }

    /// Distance between two baselines for type of `size`.
    float LineHeight(float size) const;
    /// Width of one line (no '\n') of type of `size`.
    float LineWidth(std::string_view line, float size) const;
    /// Lays `text` out inside `box` as `anchor` says (an empty box: around its corner point,
    /// the anchor naming the point of the text block that sits there). Appends to `out`.
    void Layout(std::string_view text, float size, const Rect& box, TextAnchor anchor,
                std::vector<GlyphQuad>& out) const;

private:
    FontAtlas() = default;
    struct Glyphs;
    std::unique_ptr<Glyphs> glyphs;
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
    Vec2 whiteUv{0, 0};
    float bakedSize = 0;  ///< pixel height the glyphs were baked at
    float ascent = 0, descent = 0, gap = 0;  ///< in baked pixels
};

}  // namespace kiln
