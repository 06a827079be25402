/*
 * Tints a set of mesh parts by multiplying one colour into the colours read at wake-up, so
 * repeated tints replace each other and do not build up.
 */
#include "game/people/module/SkinRenderer.hpp"

#include "platform/render/MeshRenderer.hpp"

namespace Game::People::Module {

void SkinRenderer::Awake() {
    _baseColors.clear();
    // An empty part still gets a white entry, which keeps both lists in step by index.
    for (const auto& part : parts) _baseColors.push_back(part ? part->GetColor() : glm::vec4(1.0f));
    Apply();
}

void SkinRenderer::SetColor(const glm::vec4& tint) {
    color = tint;
    Apply();
}

void SkinRenderer::Apply() {
    for (size_t i = 0; i < parts.size() && i < _baseColors.size(); ++i)
        if (auto* part = parts[i].Get()) part->SetColor(_baseColors[i] * color);
}

}  // namespace Game::People::Module
