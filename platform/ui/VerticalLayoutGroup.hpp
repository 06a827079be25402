#pragma once

#include "platform/scene/Component.hpp"

#include <glm/glm.hpp>

namespace Platform {

class RectTransform;
class SceneNode;

// Stacks the active children with a RectTransform from the top down. Children keep their own
// height unless controlChildHeight shares the free height out evenly; controlChildWidth
// stretches them across (inside the padding), otherwise childAlignment places them. fitHeight
// sizes this object to its children, as a scroll view's content needs.
class VerticalLayoutGroup final : public ComponentBase<VerticalLayoutGroup> {
public:
    enum class Alignment {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight
    };

    float spacing = 0.0f;
    glm::vec4 padding{0.0f};  // left, right, top, bottom
    Alignment childAlignment = Alignment::UpperLeft;
    bool controlChildWidth = true;
    bool controlChildHeight = false;
    bool fitHeight = false;
    template <typename V>
    void Fields(V& v) {
        v("spacing", spacing);
        v("padding", padding, PaddingFormat());
        v("childAlignment", childAlignment);
        v("controlChildWidth", controlChildWidth);
        v("controlChildHeight", controlChildHeight);
        v("fitHeight", fitHeight);
    }
    // A number (all four sides) or [left, right, top, bottom].
    struct PaddingFormat {
        static void Read(const SceneNode& node, glm::vec4& out);
    };
    friend const auto& EnumNames(Alignment) {
        static const EnumName<Alignment> names[] = {
            {"upperLeft", Alignment::UpperLeft},       {"upperCenter", Alignment::UpperCenter},
            {"upperRight", Alignment::UpperRight},     {"middleLeft", Alignment::MiddleLeft},
            {"middleCenter", Alignment::MiddleCenter}, {"middleRight", Alignment::MiddleRight},
            {"lowerLeft", Alignment::LowerLeft},       {"lowerCenter", Alignment::LowerCenter},
            {"lowerRight", Alignment::LowerRight}};
        return names;
    }

    // Padding plus the children's heights and the spacing between them.
    float PreferredHeight() const;

private:
    friend class UiSystem;
    // Before own layout: resizes to the children when fitHeight is on.
    void FitOwnHeight(RectTransform& own, float parentHeight) const;
    // After own layout: writes the children's anchors, positions and sizes.
    void Arrange(const RectTransform& own) const;
};

}  // namespace Platform
