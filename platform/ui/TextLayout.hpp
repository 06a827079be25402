#pragma once

#include "platform/scene/Fields.hpp"
#include "platform/ui/RichText.hpp"

#include <glm/glm.hpp>

#include <vector>

namespace Platform {

class FontSet;
class UiAtlas;

// Where text sits in its rectangle.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};
inline const auto& EnumNames(TextAnchor) {
    static const EnumName<TextAnchor> names[] = {
        {"upperLeft", TextAnchor::UpperLeft},       {"upperCenter", TextAnchor::UpperCenter},
        {"upperRight", TextAnchor::UpperRight},     {"middleLeft", TextAnchor::MiddleLeft},
        {"middleCenter", TextAnchor::MiddleCenter}, {"middleRight", TextAnchor::MiddleRight},
        {"lowerLeft", TextAnchor::LowerLeft},       {"lowerCenter", TextAnchor::LowerCenter},
        {"lowerRight", TextAnchor::LowerRight}};
    return names;
}

struct TextLayoutSettings {
    int pixelSize = 16;
    float width = 0, height = 0;  // the rectangle, pixels
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1.0f;
};

// A glyph quad relative to the rectangle's top-left corner, pixels.
struct PlacedGlyph {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    glm::vec4 uv{0.0f};
    glm::vec4 colour{1.0f};
};

struct TextLayoutResult {
    std::vector<PlacedGlyph> glyphs;
    float width = 0, height = 0;  // of the laid-out block
    int lineCount = 0;
};

// Breaks spans into lines (at '\n', and at spaces when wrapping; a word longer than the line is
// broken between letters) and places each glyph. Lines overflow the rectangle vertically rather
// than losing text.
TextLayoutResult LayoutText(FontSet& fonts, UiAtlas& atlas, const std::vector<TextSpan>& spans,
                            const TextLayoutSettings& settings);

}  // namespace Platform
