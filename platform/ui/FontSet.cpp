/*
 * Loads two font faces and turns code points into cached glyphs, whose bitmaps are written to the
 * shared atlas on first request. Load comes first; without a face, metrics and advances are
 * estimated from the pixel size, so layout still works. GetGlyph looks in the cache, then
 * measures, rasterises and stores the result, including glyphs that have nothing to draw.
 * DecodeUtf8 is independent of the fonts and supplies code points from text.
 */
#include "platform/ui/FontSet.hpp"

#include "platform/core/Log.hpp"
#include "platform/ui/UiAtlas.hpp"

#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

// Private copy of the rasteriser: static functions, so another file of the program may compile
// its own without clashing.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace Platform {

// The info structure points into the font bytes, so data must stay alive and unchanged for as long
// as info is used.
struct FontSet::Face {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;
};

FontSet::FontSet() = default;
FontSet::~FontSet() = default;

bool FontSet::Load(const std::string& regularPath, const std::string& boldPath) {
    bool ok = true;
    const std::string* paths[2] = {&regularPath, &boldPath};
    for (int i = 0; i < 2; ++i) {
        _faces[i].reset();
        std::ifstream file(*paths[i], std::ios::binary);
        std::vector<unsigned char> data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        auto face = std::make_unique<Face>();
        face->data = std::move(data);
        // A file that cannot be opened yields no bytes; testing for that first keeps the font
        // parser from reading an empty buffer.
        if (face->data.empty() ||
            !stbtt_InitFont(&face->info, face->data.data(), stbtt_GetFontOffsetForIndex(face->data.data(), 0))) {
            Log::Error("Font file '" + *paths[i] + "' could not be read: its text will not be drawn");
            ok = false;
            continue;
        }
        stbtt_GetFontVMetrics(&face->info, &face->ascent, &face->descent, &face->lineGap);
        _faces[i] = std::move(face);
    }
    // Cached glyphs belong to the faces just replaced. Clearing them also ends the life of
    // references that GetGlyph returned earlier.
    _glyphs.clear();
    return ok;
}

bool FontSet::IsLoaded(bool bold) const {
    return _faces[bold ? 1 : 0] != nullptr;
}

LineMetrics FontSet::Metrics(bool bold, int pixelSize) const {
    const Face* face = _faces[bold ? 1 : 0].get();
    LineMetrics m;
    if (!face) {
        m.ascent = pixelSize * 0.76f;
        m.descent = pixelSize * 0.24f;
        m.lineHeight = pixelSize * 1.16f;
        return m;
    }
    float scale = stbtt_ScaleForPixelHeight(&face->info, static_cast<float>(pixelSize));
    m.ascent = face->ascent * scale;
    // The font stores its descent as a negative number below the baseline, hence the sign change.
    m.descent = -face->descent * scale;
    m.lineHeight = (face->ascent - face->descent + face->lineGap) * scale;
    return m;
}

const Glyph& FontSet::GetGlyph(UiAtlas& atlas, bool bold, int pixelSize, uint32_t codepoint) {
    // Bit 63 holds the weight, bits 32 to 47 the size and the low 32 bits the code point: bold 'A'
    // at 16 pixels is 0x8000001000000041.
    uint64_t key = (static_cast<uint64_t>(bold) << 63) | (static_cast<uint64_t>(pixelSize & 0xffff) << 32) | codepoint;
    auto it = _glyphs.find(key);
    if (it != _glyphs.end()) return it->second;
    Glyph glyph;
    Face* face = _faces[bold ? 1 : 0].get();
    if (!face) {
        glyph.advance = pixelSize * 0.55f;
        return _glyphs[key] = glyph;
    }
    float scale = stbtt_ScaleForPixelHeight(&face->info, static_cast<float>(pixelSize));
    int index = stbtt_FindGlyphIndex(&face->info, static_cast<int>(codepoint));
    // A character the face lacks is shown as U+FFFD; if that is absent too, index 0 selects the
    // font's own missing-glyph shape.
    if (index == 0 && codepoint != '?') index = stbtt_FindGlyphIndex(&face->info, 0xFFFD);
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&face->info, index, &advance, &bearing);
    glyph.advance = advance * scale;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&face->info, index, scale, scale, &x0, &y0, &x1, &y1);
    int w = x1 - x0, h = y1 - y0;
    // A space has an empty box, so it takes no atlas room and keeps just its advance.
    if (w > 0 && h > 0) {
        int ax = 0, ay = 0;
        if (atlas.Allocate(w, h, ax, ay)) {
            std::vector<unsigned char> coverage(static_cast<size_t>(w) * h);
            stbtt_MakeGlyphBitmap(&face->info, coverage.data(), w, h, w, scale, scale, index);
            std::vector<uint8_t> rgba(coverage.size() * 4);
            for (size_t i = 0; i < coverage.size(); ++i) {
                // White with the coverage in alpha leaves the text colour to the vertices, so one
                // bitmap serves every colour.
                rgba[i * 4 + 0] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = 255;
                rgba[i * 4 + 3] = coverage[i];
            }
            atlas.Write(ax, ay, w, h, rgba.data());
            glyph.uv = atlas.UvOf(ax, ay, w, h);
            glyph.offsetX = static_cast<float>(x0);
            glyph.offsetY = static_cast<float>(y0);
            glyph.width = static_cast<float>(w);
            glyph.height = static_cast<float>(h);
            glyph.hasBitmap = true;
        } else if (!_reportedFull) {
            _reportedFull = true;
            Log::Error("Interface atlas is full: further glyphs are not drawn");
        }
    }
    // A glyph that did not fit is cached without a bitmap as well, so it keeps its advance and is
    // not rasterised again on each request. The map's references survive later insertions.
    return _glyphs[key] = glyph;
}

// The caller must pass i below text.size(), since the first byte is read unchecked.
uint32_t DecodeUtf8(const std::string& text, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char c = byte(i);
    int extra = 0;
    uint32_t cp = 0;
    if (c < 0x80) {
        ++i;
        return c;
    } else if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        if (i + k >= text.size() || (byte(i + k) & 0xC0) != 0x80) {
            // The byte that broke the sequence is not skipped: for E2 41 the result is U+FFFD and
            // the next call reads 'A'.
            i += k;
            return 0xFFFD;
        }
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    i += extra + 1;
    return cp;
}

}  // namespace Platform
