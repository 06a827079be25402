#pragma once

#include "platform/ui/Graphic.hpp"

#include <string>

namespace Platform {

struct Sprite;

// A coloured rectangle, optionally showing an atlas sprite by name ("icon_wood"), stretched,
// nine-sliced or partly filled. With no sprite it is a plain colour; an Image with raycastTarget
// over the whole screen is a blocking overlay.
class Image final : public ComponentBase<Image, Graphic> {
public:
    // Auto: sliced when the sprite has a border, otherwise simple.
    enum class Type { Auto, Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    std::string sprite;
    Type type = Type::Auto;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1.0f;
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;
    // Scales the sliced borders (atlas pixels per layout unit).
    float pixelsPerUnitMultiplier = 1.0f;
    template <typename V>
    void Fields(V& v) {
        Graphic::Fields(v);
        v("sprite", sprite);
        v("imageType", type);  // "type" names the component itself in scene files
        v("fillMethod", fillMethod);
        v("fillAmount", fillAmount);
        v("fillOrigin", fillOrigin,
          Check([](int origin) { return origin >= 0 && origin <= 3; }, "fillOrigin must be 0 to 3"));
        v("fillClockwise", fillClockwise);
        v("preserveAspect", preserveAspect);
        v("pixelsPerUnitMultiplier", pixelsPerUnitMultiplier);
    }
    friend const auto& EnumNames(Type) {
        static const EnumName<Type> names[] = {
            {"auto", Type::Auto}, {"simple", Type::Simple}, {"sliced", Type::Sliced}, {"filled", Type::Filled}};
        return names;
    }
    friend const auto& EnumNames(FillMethod) {
        static const EnumName<FillMethod> names[] = {{"horizontal", FillMethod::Horizontal},
                                                     {"vertical", FillMethod::Vertical},
                                                     {"radial360", FillMethod::Radial360}};
        return names;
    }

    void Populate(UiMesh& mesh, const GraphicDrawContext& context) override;

private:
    const Sprite* ResolveSprite(UiAtlas& atlas);
    void DrawSliced(UiMesh& mesh, const UiRect& r, const Sprite& s, const GraphicDrawContext& c, uint32_t rgba) const;
    void DrawRadial(UiMesh& mesh, const UiRect& r, const glm::vec4& uv, uint32_t rgba) const;

    std::string _resolvedName;
    const Sprite* _resolved = nullptr;
    bool _warned = false;
};

}  // namespace Platform
