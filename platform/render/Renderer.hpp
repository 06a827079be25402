#pragma once

#include "platform/render/DrawList2D.hpp"
#include "platform/scene/Engine.hpp"

#include <glm/glm.hpp>

#include <cstdint>
#include <limits>
#include <string>

namespace Platform {

class Window;

// Scene-wide drawing values that belong to no component: ambient light, fog, contact shadows.
struct RenderSettings {
    glm::vec3 ambientColor{0.42f, 0.45f, 0.52f};
    float ambientIntensity = 1.0f;
    bool fog = false;
    glm::vec3 fogColor{0.62f, 0.74f, 0.86f};
    float fogStart = 40.0f;  // world units from the camera
    float fogEnd = 140.0f;
    float shadowOpacity = 0.38f;
    // Contact shadows lie at the bottom of their object's bounds, but never below this height
    // (so half-buried rocks still show theirs on the ground).
    float shadowGroundHeight = -std::numeric_limits<float>::infinity();
};

// What the last drawn frame cost; zero on the null renderer.
struct RenderStats {
    int drawCalls = 0;
    int meshInstances = 0;
    int particles = 0;
    int overlayTriangles = 0;
};

// Draws the world through the main camera, then the flat overlay the interface publishes. An
// engine service installed once by the application (InstallRenderer): the GL form when there is
// a window, the null form for headless runs. Game code uses it the same way in both; only
// HasGraphics() tells them apart.
//
// Overlay: the interface clears and refills Overlay() every frame before the Draw phase ends; the
// renderer draws it last, over the world and after colour grading, and never clears it itself.
// Textures: ids are handed out by CreateTexture (never 0; 0 means plain white in a DrawCommand2D).
// UpdateTexture uploads again only when image.version differs from the version last uploaded.
class IRenderer : public EngineService {
public:
    // Draw phase order of the renderer: handlers with a lower order (the interface) run first.
    static constexpr int kDrawOrder = 1000;

    static IRenderer& Get() { return Engine::Current().Service<IRenderer>(); }
    static IRenderer* Find() {
        Engine* engine = Engine::CurrentOrNull();
        return engine ? engine->FindService<IRenderer>() : nullptr;
    }

    virtual bool HasGraphics() const = 0;

    DrawList2D& Overlay() { return _overlay; }
    RenderSettings& Settings() { return _settings; }
    const RenderSettings& Settings() const { return _settings; }

    virtual uint32_t CreateTexture(const ImageRGBA& image) = 0;
    virtual void UpdateTexture(uint32_t id, const ImageRGBA& image) = 0;
    virtual void DestroyTexture(uint32_t id) = 0;
    virtual bool HasTexture(uint32_t id) const = 0;

    // Writes the last drawn frame to a PNG file. False (with a logged error naming the file) when
    // it cannot be written, and always on the null renderer, which has no pixels.
    virtual bool SaveScreenshot(const std::string& pngPath) = 0;

    virtual RenderStats LastFrameStats() const { return {}; }

private:
    DrawList2D _overlay;
    RenderSettings _settings;
};

// Installs the renderer for this run: the GL renderer on the window's context, or the null
// renderer when window is null (headless runs, tests).
IRenderer& InstallRenderer(Engine& engine, Window* window);

// Saves the last frame of the current engine's renderer (see IRenderer::SaveScreenshot).
bool SaveScreenshot(const std::string& pngPath);

}  // namespace Platform
