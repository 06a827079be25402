/*
 * Turns coloured spans into positioned glyph quads in three passes. The spans are first decoded
 * into one flat list of characters, so that a line can break anywhere regardless of span limits;
 * that list is then cut into index ranges, one per line; finally each range is aligned and its
 * glyphs placed. Lines refer to the list by index, and trailing spaces are left out of the widths
 * used for alignment.
 */
#include "platform/ui/TextLayout.hpp"

#include "platform/ui/FontSet.hpp"

#include <algorithm>
#include <cmath>

namespace Platform {
namespace {

struct LaidChar {
    uint32_t codepoint;
    const Glyph* glyph;
    glm::vec4 colour;
};

struct Line {
    size_t begin, end;  // chars [begin, end)
    float width;        // without trailing spaces
};

int Column(TextAnchor a) {
    // Relies on the enum listing three rows of three: MiddleRight is 5, so column 5 % 3 = 2 and
    // row 5 / 3 = 1.
    return static_cast<int>(a) % 3;
}
int Row(TextAnchor a) {
    return static_cast<int>(a) / 3;
}

}  // namespace

TextLayoutResult LayoutText(FontSet& fonts, UiAtlas& atlas, const std::vector<TextSpan>& spans,
                            const TextLayoutSettings& settings) {
    TextLayoutResult result;
    int px = std::max(1, settings.pixelSize);
    std::vector<LaidChar> chars;
    for (const TextSpan& span : spans) {
        for (size_t i = 0; i < span.text.size();) {
            uint32_t cp = DecodeUtf8(span.text, i);
            // Dropping '\r' makes "\r\n" a single break.
            if (cp == '\r') continue;
            if (cp == '\t') cp = ' ';
            // The glyph's address is held until placement, so it must stay valid while later
            // glyphs are fetched. A newline has none.
            const Glyph* glyph = cp == '\n' ? nullptr : &fonts.GetGlyph(atlas, span.bold, px, cp);
            chars.push_back(LaidChar{cp, glyph, span.colour});
        }
    }

    auto advance = [&](size_t k) { return chars[k].glyph ? chars[k].glyph->advance : 0.0f; };
    auto trimmedWidth = [&](size_t begin, size_t end) {
        while (end > begin && chars[end - 1].codepoint == ' ') --end;
        float w = 0;
        for (size_t k = begin; k < end; ++k) w += advance(k);
        return w;
    };

    std::vector<Line> lines;
    size_t lineStart = 0;
    float lineWidth = 0;
    size_t lastSpace = SIZE_MAX;
    for (size_t k = 0; k < chars.size(); ++k) {
        if (chars[k].codepoint == '\n') {
            lines.push_back(Line{lineStart, k, trimmedWidth(lineStart, k)});
            lineStart = k + 1;
            lineWidth = 0;
            lastSpace = SIZE_MAX;
            continue;
        }
        float a = advance(k);
        // Spaces may hang past the edge, and a line takes at least one character even if that is
        // wider than the rectangle. The 0.01 absorbs float error.
        bool overflow =
            settings.wrap && chars[k].codepoint != ' ' && k > lineStart && lineWidth + a > settings.width + 0.01f;
        if (overflow) {
            // For "ab cd" with advances of 10 and width 40, 'd' overflows: the line ends after the
            // space with trimmed width 20, and the next starts with 'c', its width recounted as 10
            // before 'd' is added.
            size_t breakAt = (lastSpace != SIZE_MAX && lastSpace >= lineStart) ? lastSpace + 1 : k;
            lines.push_back(Line{lineStart, breakAt, trimmedWidth(lineStart, breakAt)});
            lineStart = breakAt;
            lastSpace = SIZE_MAX;
            lineWidth = 0;
            for (size_t j = lineStart; j < k; ++j) lineWidth += advance(j);
        }
        if (chars[k].codepoint == ' ') lastSpace = k;
        lineWidth += a;
    }
    // Pushed even when empty, so there is at least one line and lines.size() - 1 below cannot
    // wrap.
    lines.push_back(Line{lineStart, chars.size(), trimmedWidth(lineStart, chars.size())});

    LineMetrics metrics = fonts.Metrics(false, px);
    float lineStep = metrics.lineHeight * settings.lineSpacing;
    // Line spacing counts only between lines: ascent 15, descent 5 and three lines at a step of 24
    // give 20 + 48 = 68.
    float blockHeight = metrics.ascent + metrics.descent + lineStep * static_cast<float>(lines.size() - 1);
    int row = Row(settings.alignment), column = Column(settings.alignment);
    float top = row == 0 ? 0.0f : (row == 1 ? (settings.height - blockHeight) * 0.5f : settings.height - blockHeight);
    // Whole pixels keep glyphs sharp.
    top = std::round(top);

    result.lineCount = static_cast<int>(lines.size());
    result.height = blockHeight;
    for (size_t l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        result.width = std::max(result.width, line.width);
        float x =
            column == 0 ? 0.0f : (column == 1 ? (settings.width - line.width) * 0.5f : settings.width - line.width);
        x = std::round(x);
        // Rounded from the full offset, so errors do not add up: ascent 15 and step 18.4 give
        // baselines 15, 33 and 52.
        float baseline = std::round(top + metrics.ascent + lineStep * static_cast<float>(l));
        for (size_t k = line.begin; k < line.end; ++k) {
            const Glyph* g = chars[k].glyph;
            if (!g) continue;
            if (g->hasBitmap) {
                PlacedGlyph placed;
                // Only the quad is rounded; x keeps its fraction for the following glyphs.
                placed.x0 = std::round(x) + g->offsetX;
                placed.y0 = baseline + g->offsetY;
                placed.x1 = placed.x0 + g->width;
                placed.y1 = placed.y0 + g->height;
                placed.uv = g->uv;
                placed.colour = chars[k].colour;
                result.glyphs.push_back(placed);
            }
            // Glyphs without a bitmap still move the pen.
            x += g->advance;
        }
    }
    return result;
}

}  // namespace Platform
