#pragma once

#include "platform/scene/Component.hpp"
#include "platform/scene/Ref.hpp"

#include <glm/glm.hpp>

#include <vector>

namespace Platform {
class MeshRenderer;
}

namespace Game::People::Module {

// The skin of a model built from several parts, drawn as one material: its colour tints every
// skin part over the part's own colour (white leaves the skin as modelled). The parts' own
// colours are read when the skin wakes.
//
// Scene settings: "parts" (the skin's MeshRenderers), "color" (the tint, default white).
class SkinRenderer final : public Platform::ComponentBase<SkinRenderer> {
public:
    std::vector<Platform::Ref<Platform::MeshRenderer>> parts;
    glm::vec4 color{1.0f};

    template <typename V>
    void Fields(V& v) {
        v("parts", parts);
        v("color", color);
    }

    glm::vec4 GetColor() const { return color; }
    void SetColor(const glm::vec4& tint);

    void Awake() override;

private:
    void Apply();

    std::vector<glm::vec4> _baseColors;
};

}  // namespace Game::People::Module
