#pragma once

#include "platform/ui/Graphic.hpp"
#include "platform/ui/TextLayout.hpp"

#include <string>

namespace Platform {

// A text label in DejaVu Sans (or Bold), UTF-8, with rich-text colour and bold tags when
// richText is on. fontSize is in layout units (a 1080-wide canvas: 36 reads well on a phone).
// Unlike images, text is no raycast target unless asked, so a label never swallows a tap meant
// for the button or the world beneath it.
class Text final : public ComponentBase<Text, Graphic> {
public:
    Text() { raycastTarget = false; }

    std::string text;
    float fontSize = 36.0f;
    bool bold = false;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    bool richText = true;
    float lineSpacing = 1.0f;
    template <typename V>
    void Fields(V& v) {
        Graphic::Fields(v);
        v("text", text);
        v("fontSize", fontSize, Positive());
        v("bold", bold);
        v("alignment", alignment);
        v("wrap", wrap);
        v("richText", richText);
        v("lineSpacing", lineSpacing);
    }

    void Populate(UiMesh& mesh, const GraphicDrawContext& context) override;

private:
    struct CacheKey {
        std::string text;
        int pixelSize = 0;
        float width = 0, height = 0;
        TextAnchor alignment = TextAnchor::UpperLeft;
        bool wrap = true, richText = true, bold = false;
        float lineSpacing = 1;
        glm::vec4 colour{0.0f};
        bool operator==(const CacheKey& o) const {
            return text == o.text && pixelSize == o.pixelSize && width == o.width && height == o.height &&
                   alignment == o.alignment && wrap == o.wrap && richText == o.richText && bold == o.bold &&
                   lineSpacing == o.lineSpacing && colour == o.colour;
        }
    };
    CacheKey _cacheKey;
    TextLayoutResult _cache;
    bool _cacheValid = false;
};

}  // namespace Platform
