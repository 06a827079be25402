#pragma once

#include "platform/scene/Component.hpp"
#include "platform/ui/UiRect.hpp"

#include <glm/glm.hpp>

namespace Platform {

class UiMesh;
class UiAtlas;
class FontSet;
class RectTransform;

// What a graphic needs to draw itself this frame.
struct GraphicDrawContext {
    UiRect pixelRect;            // where, in window pixels
    glm::vec2 pixelsPerUnit{1};  // window pixels per layout unit
    float alpha = 1.0f;          // the canvas groups above
    UiAtlas* atlas = nullptr;
    FontSet* fonts = nullptr;
};

// Base of everything drawn in a widget tree (images, text). Drawn in hierarchy order, parents
// before children, so later siblings cover earlier ones. A raycast target takes the taps that
// land on it (and stops them reaching anything below, the world included).
class Graphic : public Component {
public:
    glm::vec4 color{1.0f};
    bool raycastTarget = true;
    template <typename V>
    void Fields(V& v) {
        v("color", color);
        v("raycastTarget", raycastTarget);
    }

    RectTransform* GetRectTransform() const;
    // The colour a control lays over this graphic (pressed, disabled); not saved.
    void SetTint(const glm::vec4& tint) { _tint = tint; }
    const glm::vec4& Tint() const { return _tint; }
    glm::vec4 FinalColour(float alpha) const { return color * _tint * glm::vec4(1, 1, 1, alpha); }

    virtual void Populate(UiMesh& mesh, const GraphicDrawContext& context) = 0;

private:
    glm::vec4 _tint{1.0f};
};

}  // namespace Platform
