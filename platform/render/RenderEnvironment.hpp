#pragma once

#include "platform/render/Renderer.hpp"
#include "platform/scene/Component.hpp"

namespace Platform {

class SceneNode;

// Carries a scene's ambient light, fog and shadow values into the renderer's settings when it
// becomes active, so a scene file can set them like any other component.
class RenderEnvironment final : public ComponentBase<RenderEnvironment> {
public:
    RenderSettings settings;

    const char* TypeName() const override { return "RenderEnvironment"; }
    void Load(const SceneNode& node);
    void OnEnable() override { Apply(); }
    void Apply() const;
};

}  // namespace Platform
