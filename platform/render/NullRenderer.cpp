/*
 * Does the bookkeeping of a renderer without drawing: textures are just recorded sizes and
 * versions, and a phase handler, held from construction to destruction, clears the debug lines in
 * each Input phase.
 */
#include "platform/render/NullRenderer.hpp"

#include "platform/core/Log.hpp"
#include "platform/render/DebugDraw.hpp"

#include <limits>

namespace Platform {

NullRenderer::NullRenderer(Engine& engine) : _engine(engine) {
    _inputHandler = engine.AddPhaseHandler(
        FramePhase::Input, [&engine] { engine.Service<DebugDraw>().Clear(); }, std::numeric_limits<int>::min());
}

NullRenderer::~NullRenderer() {
    _engine.RemovePhaseHandler(_inputHandler);
}

uint32_t NullRenderer::CreateTexture(const ImageRGBA& image) {
    // Ids count up from 1 and are not reused after destruction, so a stale id is reported by
    // UpdateTexture instead of changing another texture.
    const uint32_t id = _nextTexture++;
    _textures[id] = {image.width, image.height, image.version};
    return id;
}

void NullRenderer::UpdateTexture(uint32_t id, const ImageRGBA& image) {
    auto it = _textures.find(id);
    if (it == _textures.end()) {
        Log::Error("Renderer: no texture " + std::to_string(id) + " to update");
        return;
    }
    it->second = {image.width, image.height, image.version};
}

// An unknown id is ignored.
void NullRenderer::DestroyTexture(uint32_t id) {
    _textures.erase(id);
}

bool NullRenderer::SaveScreenshot(const std::string& pngPath) {
    Log::Error("Renderer: no screenshot '" + pngPath + "' in a run without a window");
    return false;
}

}  // namespace Platform
