/*
 * Draws a label as a quad per placed glyph, reusing the last layout while its inputs stay the
 * same. Populate gathers those inputs in a key, lays the text out again if the key differs, then
 * offsets and tints the cached glyphs.
 */
#include "platform/ui/Text.hpp"

#include "platform/ui/UiMesh.hpp"

#include <algorithm>
#include <cmath>

namespace Platform {

void Text::Populate(UiMesh& mesh, const GraphicDrawContext& context) {
    if (text.empty() || !context.fonts || !context.atlas) return;
    CacheKey key;
    key.text = text;
    // A fontSize of 36 at 0.5 pixels per unit gives 18; the result is never below 1.
    key.pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * context.pixelsPerUnit.y)));
    key.width = context.pixelRect.width;
    key.height = context.pixelRect.height;
    key.alignment = alignment;
    key.wrap = wrap;
    key.richText = richText;
    key.bold = bold;
    key.lineSpacing = lineSpacing;
    // Colour is baked into the cached glyphs, so it belongs in the key.
    key.colour = color;
    // Layout is redone only when something that shapes it changed; tint and alpha apply after.
    if (!_cacheValid || !(key == _cacheKey)) {
        std::vector<TextSpan> spans =
            richText ? ParseRichText(text, color, bold) : std::vector<TextSpan>{TextSpan{text, color, bold}};
        TextLayoutSettings settings;
        settings.pixelSize = key.pixelSize;
        settings.width = key.width;
        settings.height = key.height;
        settings.alignment = alignment;
        settings.wrap = wrap;
        settings.lineSpacing = lineSpacing;
        _cache = LayoutText(*context.fonts, *context.atlas, spans, settings);
        _cacheKey = std::move(key);
        _cacheValid = true;
    }
    glm::vec4 multiply = Tint() * glm::vec4(1, 1, 1, context.alpha);
    // Position is not in the key, so a label that only moves keeps its layout.
    float ox = std::round(context.pixelRect.x), oy = std::round(context.pixelRect.y);
    for (const PlacedGlyph& g : _cache.glyphs) {
        glm::vec4 c = g.colour * multiply;
        mesh.Quad(ox + g.x0, oy + g.y0, ox + g.x1, oy + g.y1, g.uv, PackRGBA(c.r, c.g, c.b, c.a));
    }
}

}  // namespace Platform
