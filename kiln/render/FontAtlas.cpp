/*
 * Bakes a font file into one RGBA texture and lays out text as quads that point into it. `Load`
 * reads the file, packs two character ranges with stb_truetype, adds the white block and flips the
 * rows for GL. Metrics and glyph tables stay in baked pixels, and the measuring and layout methods
 * scale them by size / `bakedSize`. Measuring and layout share the same UTF-8 decoding and glyph
 * lookup, so the widths used for alignment match the pen's advance.
 */
#include "kiln/render/FontAtlas.h"

#include <stb_truetype.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace kiln {
namespace {

constexpr int AtlasWidth = 1024, AtlasHeight = 512;
constexpr int WhiteBlock = 4;  ///< rows at the top of the texture kept white
constexpr float BakeSize = 48;
/// Printable ASCII, then Latin-1 (accents, ×, ·).
constexpr int FirstAscii = 32, AsciiCount = 95, FirstLatin = 160, LatinCount = 96;

/// The next code point of UTF-8 text; malformed bytes come out as '?'.
char32_t NextCodePoint(std::string_view s, std::size_t& i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i++);
    if (c < 0x80) return c;
    // The lead byte's top bits tell how many bytes follow: 110 one, 1110 two, 11110 three.
    // Anything else, such as a stray continuation byte, is malformed.
    int extra = (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0) return U'?';
    // Keeps the lead byte's payload bits. For é (C3 A9), C3 & 1f is 3, then 3 << 6 | 29 gives E9,
    // all in hex.
    char32_t cp = c & (0x3f >> extra);
    for (int k = 0; k < extra; ++k) {
        // The byte that breaks a sequence is not consumed, so it is decoded afresh on the next
        // call.
        if (i >= s.size() || (byte(i) >> 6) != 2) return U'?';
        cp = (cp << 6) | (byte(i++) & 0x3f);
    }
    return cp;
}

}  // namespace

struct FontAtlas::Glyphs {
    stbtt_packedchar ascii[AsciiCount];
    stbtt_packedchar latin[LatinCount];

    // Returns the table and sets the index separately, because `stbtt_GetPackedQuad` takes both.
    // Code points outside the two ranges get the '?' glyph, so the result is never null.
    const stbtt_packedchar* Find(char32_t cp, int& indexOut) const {
        if (cp >= FirstAscii && cp < FirstAscii + AsciiCount) {
            indexOut = static_cast<int>(cp - FirstAscii);
            return ascii;
        }
        if (cp >= FirstLatin && cp < FirstLatin + LatinCount) {
            indexOut = static_cast<int>(cp - FirstLatin);
            return latin;
        }
        indexOut = '?' - FirstAscii;
        return ascii;
    }
};

// Defined here because `Glyphs` is incomplete in the header, and the `unique_ptr` needs its full
// type to delete it.
FontAtlas::~FontAtlas() = default;

std::filesystem::path FontAtlas::FindDefaultFont() {
    std::error_code ec;
    // A variable that names a missing file falls through to the system font.
    if (const char* env = std::getenv("BRICKWORKS_FONT"); env && *env) {
        if (std::filesystem::exists(env, ec)) return env;
    }
    const std::filesystem::path system = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (std::filesystem::exists(system, ec)) return system;
    return {};
}

std::unique_ptr<FontAtlas> FontAtlas::Load(const std::filesystem::path& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "can't open font file '" + path.string() + "'";
        return nullptr;
    }
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    // `info` keeps a pointer into `data`, so the buffer must outlive its use. The empty check
    // comes first because the other calls read the bytes.
    if (data.empty() || !stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) {
        error = "'" + path.string() + "' is not a TrueType font";
        return nullptr;
    }

    std::unique_ptr<FontAtlas> atlas(new FontAtlas());
    atlas->glyphs = std::make_unique<Glyphs>();
    atlas->width = AtlasWidth;
    atlas->height = AtlasHeight;
    atlas->bakedSize = BakeSize;
    int a = 0, d = 0, g = 0;
    stbtt_GetFontVMetrics(&info, &a, &d, &g);
    // Scales so that ascent minus descent is 48 pixels. Descent is negative, as it lies below the
    // baseline.
    float scale = stbtt_ScaleForPixelHeight(&info, BakeSize);
    atlas->ascent = static_cast<float>(a) * scale;
    atlas->descent = static_cast<float>(d) * scale;
    atlas->gap = static_cast<float>(g) * scale;

    // Coverage rows top-down as stb writes them; the white block takes the last rows.
    std::vector<unsigned char> coverage(static_cast<std::size_t>(AtlasWidth) * AtlasHeight, 0);
    stbtt_pack_context pack;
    // Offers the packer only the first 508 rows, which keeps glyphs out of the white block; 2
    // texels of padding keep filtering from mixing neighbouring glyphs.
    if (!stbtt_PackBegin(&pack, coverage.data(), AtlasWidth, AtlasHeight - WhiteBlock, AtlasWidth, 2,
                         nullptr)) {
        error = "can't start packing the font";
        return nullptr;
    }
    stbtt_pack_range ranges[2] = {};
    ranges[0].font_size = BakeSize;
    ranges[0].first_unicode_codepoint_in_range = FirstAscii;
    ranges[0].num_chars = AsciiCount;
    ranges[0].chardata_for_range = atlas->glyphs->ascii;
    ranges[1].font_size = BakeSize;
    ranges[1].first_unicode_codepoint_in_range = FirstLatin;
    ranges[1].num_chars = LatinCount;
    ranges[1].chardata_for_range = atlas->glyphs->latin;
    int packed = stbtt_PackFontRanges(&pack, data.data(), 0, ranges, 2);
    stbtt_PackEnd(&pack);
    if (!packed) {
        error = "the glyphs of '" + path.string() + "' don't fit the atlas";
        return nullptr;
    }
    // The block is 4 by 4 texels, so a filtered sample at its centre reads nothing but white.
    for (int y = AtlasHeight - WhiteBlock; y < AtlasHeight; ++y)
        for (int x = 0; x < WhiteBlock; ++x) coverage[static_cast<std::size_t>(y) * AtlasWidth + x] = 255;

    atlas->pixels.resize(coverage.size() * 4);
    for (int y = 0; y < AtlasHeight; ++y) {
        // Flip: GL's first row is the bottom one.
        const unsigned char* src = &coverage[static_cast<std::size_t>(AtlasHeight - 1 - y) * AtlasWidth];
        std::uint8_t* dst = &atlas->pixels[static_cast<std::size_t>(y) * AtlasWidth * 4];
        for (int x = 0; x < AtlasWidth; ++x) {
            // Colour is white everywhere and coverage goes to alpha, so tinting a quad colours the
            // text.
            dst[4 * x] = dst[4 * x + 1] = dst[4 * x + 2] = 255;
            dst[4 * x + 3] = src[x];
        }
    }
    // The white rows were the last ones top-down, so after the flip the block is bottom-left.
    atlas->whiteUv = {(WhiteBlock * 0.5f) / AtlasWidth, (WhiteBlock * 0.5f) / AtlasHeight};
    return atlas;
}

float FontAtlas::LineHeight(float size) const {
    return (ascent - descent + gap) * size / bakedSize;
}

// Sums the pen advances without kerning, as `Layout` does.
float FontAtlas::LineWidth(std::string_view line, float size) const {
    float w = 0;
    for (std::size_t i = 0; i < line.size();) {
        int index = 0;
        const stbtt_packedchar* set = glyphs->Find(NextCodePoint(line, i), index);
        w += set[index].xadvance;
    }
    return w * size / bakedSize;
}

void FontAtlas::Layout(std::string_view text, float size, const Rect& box, TextAnchor anchor,
                       std::vector<GlyphQuad>& out) const {
    if (text.empty() || size <= 0) return;
    std::vector<std::string_view> lines;
    // A trailing newline yields an empty last line, which still counts towards the block's height.
    for (std::size_t start = 0;;) {
        std::size_t nl = text.find('\n', start);
        lines.push_back(
            text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start));
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    float k = size / bakedSize;
    float lineHeight = LineHeight(size);
    // The last line adds no gap below it, so a single line is exactly ascent to descent high.
    float blockHeight = (ascent - descent) * k + lineHeight * static_cast<float>(lines.size() - 1);
    Vec2 f = AnchorFraction(anchor);
    // The fraction shares out the spare height: a block of 40 in a box of 100 at y 0 with f.y 0.5
    // has its top at 40 + 30 = 70. In a box of height 0 the spare is negative, which places the
    // block around the point.
    float top = box.y + blockHeight + (box.height - blockHeight) * f.y;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        float x = box.x + (box.width - LineWidth(lines[l], size)) * f.x;
        float baseline = top - ascent * k - lineHeight * static_cast<float>(l);
        // stb works in baked pixels with y down from the baseline.
        float penX = 0, penY = 0;
        for (std::size_t i = 0; i < lines[l].size();) {
            int index = 0;
            const stbtt_packedchar* set = glyphs->Find(NextCodePoint(lines[l], i), index);
            stbtt_aligned_quad q;
            // Moves `penX` on even for a glyph without ink, so it must run before the skip below.
            // The final 0 turns off rounding to whole pixels, which would be wrong for quads that
            // are scaled afterwards.
            stbtt_GetPackedQuad(set, width, height, index, &penX, &penY, &q, 0);
            if (q.x1 <= q.x0 || q.y1 <= q.y0) continue;  // a space
            GlyphQuad g;
            // stb's y1 is the lower edge, as its y runs down; subtracting it from the baseline
            // makes it the bottom in y-up units.
            g.lo = {x + q.x0 * k, baseline - q.y1 * k};
            g.hi = {x + q.x1 * k, baseline - q.y0 * k};
            // stb's v runs down from the top row; the texture's rows run up.
            g.uvLo = {q.s0, 1.0f - q.t1};
            g.uvHi = {q.s1, 1.0f - q.t0};
            out.push_back(g);
        }
    }
}

}  // namespace kiln
