#pragma once

#include "platform/render/Renderer.hpp"

#include <unordered_map>

namespace Platform {

// The renderer of headless runs: touches no display and no GPU. It keeps the books game code
// can see (texture ids and their sizes, the overlay, the settings) and forgets each frame's
// debug lines, so that code behaves exactly as with a window.
class NullRenderer final : public IRenderer {
public:
    explicit NullRenderer(Engine& engine);
    ~NullRenderer() override;

    bool HasGraphics() const override { return false; }
    uint32_t CreateTexture(const ImageRGBA& image) override;
    void UpdateTexture(uint32_t id, const ImageRGBA& image) override;
    void DestroyTexture(uint32_t id) override;
    bool HasTexture(uint32_t id) const override { return _textures.count(id) != 0; }
    bool SaveScreenshot(const std::string& pngPath) override;

private:
    struct TextureInfo {
        int width = 0;
        int height = 0;
        uint64_t version = 0;
    };
    Engine& _engine;
    Engine::PhaseHandlerId _inputHandler = 0;
    std::unordered_map<uint32_t, TextureInfo> _textures;
    uint32_t _nextTexture = 1;
};

}  // namespace Platform
