/*
 * Picks one renderer per engine, GL or null, and forwards screenshot requests to the one the
 * current engine holds.
 */
#include "platform/render/Renderer.hpp"

#include "platform/core/Log.hpp"
#include "platform/render/GlRenderer.hpp"
#include "platform/render/NullRenderer.hpp"
#include "platform/render/Window.hpp"

namespace Platform {

IRenderer& InstallRenderer(Engine& engine, Window* window) {
    // A repeated call returns the renderer already installed and ignores its window argument.
    if (IRenderer* existing = engine.FindService<IRenderer>()) return *existing;
    // A window that is not open counts as none and gets the null renderer.
    if (window && window->IsOpen()) return engine.SetService<IRenderer>(std::make_unique<GlRenderer>(engine, *window));
    return engine.SetService<IRenderer>(std::make_unique<NullRenderer>(engine));
}

bool SaveScreenshot(const std::string& pngPath) {
    IRenderer* renderer = IRenderer::Find();
    if (!renderer) {
        Log::Error("Screenshot: no renderer to take '" + pngPath + "' from");
        return false;
    }
    return renderer->SaveScreenshot(pngPath);
}

}  // namespace Platform
