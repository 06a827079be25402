#pragma once

#include "platform/render/Renderer.hpp"
#include "platform/scene/Component.hpp"

namespace Platform {

// Carries a scene's ambient light, fog and shadow values into the renderer's settings when it
// becomes active, so a scene file can set them like any other component.
class RenderEnvironment final : public ComponentBase<RenderEnvironment> {
public:
    RenderSettings settings;
    template <typename V>
    void Fields(V& v) {
        EnabledField(v);
        v("ambientColor", settings.ambientColor, AsColor());
        v("ambientIntensity", settings.ambientIntensity);
        v("fog", settings.fog);
        v("fogColor", settings.fogColor, AsColor());
        v("fogStart", settings.fogStart);
        v("fogEnd", settings.fogEnd);
        v("shadowOpacity", settings.shadowOpacity);
        v("shadowGroundHeight", settings.shadowGroundHeight);
    }

    void OnEnable() override { Apply(); }
    void Apply() const;
};

}  // namespace Platform
