#pragma once

#include "platform/scene/Component.hpp"
#include "platform/scene/Ref.hpp"

#include <glm/glm.hpp>

#include <vector>

namespace Platform {
class MeshRenderer;
class SceneNode;
}  // namespace Platform

namespace Game::People::Module {

// The skin of a model built from several parts, drawn as one material: its colour tints every
// skin part over the part's own colour (white leaves the skin as modelled). The parts' own
// colours are read when the skin wakes.
//
// Scene settings: "parts" (the skin's MeshRenderers), "color" (the tint, default white).
class SkinRenderer final : public Platform::ComponentBase<SkinRenderer> {
public:
    std::vector<Platform::Ref<Platform::MeshRenderer>> parts;

    const char* TypeName() const override { return "SkinRenderer"; }
    void Load(const Platform::SceneNode& node);

    glm::vec4 GetColor() const { return _color; }
    void SetColor(const glm::vec4& color);

    void Awake() override;

private:
    void Apply();

    glm::vec4 _color{1.0f};
    std::vector<glm::vec4> _baseColors;
};

}  // namespace Game::People::Module
