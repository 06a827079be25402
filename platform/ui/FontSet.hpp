#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace Platform {

class UiAtlas;

// One rasterised glyph at one pixel size: where it sits in the atlas and how it is placed
// relative to the pen on the baseline (pixels, y down).
struct Glyph {
    glm::vec4 uv{0.0f};
    float offsetX = 0, offsetY = 0;  // top-left of the bitmap from the pen
    float width = 0, height = 0;
    float advance = 0;
    bool hasBitmap = false;
};

struct LineMetrics {
    float ascent = 0;   // above the baseline, positive
    float descent = 0;  // below the baseline, positive
    float lineHeight = 0;
};

// The regular and bold DejaVu Sans faces and a cache of their glyphs, rasterised into the atlas
// the first time a glyph is asked for at a pixel size. A font file that cannot be read leaves
// the face empty: text still lays out (with estimated advances) but draws nothing.
class FontSet {
public:
    static constexpr const char* kRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    FontSet();
    ~FontSet();
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

    bool Load(const std::string& regularPath = kRegularPath, const std::string& boldPath = kBoldPath);
    bool IsLoaded(bool bold) const;

    // Sizes are whole pixels (font size = ascent + descent); the atlas holds one copy per size.
    const Glyph& GetGlyph(UiAtlas& atlas, bool bold, int pixelSize, uint32_t codepoint);
    LineMetrics Metrics(bool bold, int pixelSize) const;

private:
    struct Face;
    std::unique_ptr<Face> _faces[2];
    std::unordered_map<uint64_t, Glyph> _glyphs;
    bool _reportedFull = false;
};

// Decodes one UTF-8 sequence at text[i], advancing i; malformed bytes read as U+FFFD.
uint32_t DecodeUtf8(const std::string& text, size_t& i);

}  // namespace Platform
