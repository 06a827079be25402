#pragma once

#include "platform/render/GlApi.hpp"
#include "platform/render/GlProgram.hpp"
#include "platform/render/Renderer.hpp"

#include <glm/glm.hpp>

#include <memory>
#include <unordered_map>
#include <vector>

namespace Platform {

class Camera;
class GlOverlay;
struct MeshData;

// The OpenGL renderer. Created by InstallRenderer once the window's context is current, and
// destroyed with the engine's services while that context still exists. Each frame (at the end
// of the Draw phase) it draws: the sky, every active MeshRenderer lit by the main light and the
// ambient light, contact shadows, particles, debug lines, then colour grading, then the overlay.
class GlRenderer final : public IRenderer {
public:
    GlRenderer(Engine& engine, Window& window);
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // False when the shaders do not build on this context (the message is logged).
    bool Initialised() const { return _ready; }

    bool HasGraphics() const override { return true; }
    uint32_t CreateTexture(const ImageRGBA& image) override;
    void UpdateTexture(uint32_t id, const ImageRGBA& image) override;
    void DestroyTexture(uint32_t id) override;
    bool HasTexture(uint32_t id) const override { return _textures.count(id) != 0; }
    bool SaveScreenshot(const std::string& pngPath) override;
    RenderStats LastFrameStats() const override { return _stats; }

    // Draws the frame into the window's back buffer.
    void DrawFrame();
    GLuint TextureHandle(uint32_t id) const;
    // The last drawn frame as RGBA rows from the top (drawn again if it was swapped away).
    bool ReadFrame(std::vector<uint8_t>& rgba, int& width, int& height);

private:
    struct GpuMesh {
        GLuint vao = 0;
        GLuint vbo = 0;
        GLsizei vertexCount = 0;
    };
    struct Texture {
        GLuint handle = 0;
        int width = 0;
        int height = 0;
        uint64_t version = 0;
    };
    struct Instance {
        float model[16];
        float normal[9];
        float color[4];
    };

    bool BuildPrograms();
    GpuMesh& Upload(const MeshData& mesh);
    void EnsureSceneTarget(int width, int height);
    void DrawSky(const Camera& camera);
    void DrawMeshes(const glm::mat4& viewProjection, const glm::vec3& cameraPosition);
    void DrawShadows(const glm::mat4& viewProjection);
    void DrawParticles(const glm::mat4& viewProjection, const Camera& camera);
    void DrawLines(const glm::mat4& viewProjection);
    void ApplyGrading(const glm::vec3& balance, int width, int height);
    void Upload(Texture& texture, const ImageRGBA& image);

    Engine& _engine;
    Window& _window;
    bool _es = false;
    bool _ready = false;
    Engine::PhaseHandlerId _drawHandler = 0;
    Engine::PhaseHandlerId _inputHandler = 0;
    uint64_t _drawnAtSwap = ~0ull;

    GlProgram _meshProgram, _shadowProgram, _particleProgram, _lineProgram, _skyProgram, _gradingProgram;
    std::unordered_map<const MeshData*, GpuMesh> _meshes;
    GLuint _emptyVao = 0;
    GLuint _instanceBuffer = 0;
    GLuint _shadowVao = 0, _shadowQuad = 0, _shadowInstances = 0;
    GLuint _particleVao = 0, _particleBuffer = 0, _particleIndices = 0;
    GLuint _lineVao = 0, _lineBuffer = 0;
    size_t _particleIndexCapacity = 0;

    GLuint _sceneFramebuffer = 0, _sceneColor = 0, _sceneDepth = 0;
    int _sceneWidth = 0, _sceneHeight = 0;

    std::unordered_map<uint32_t, Texture> _textures;
    uint32_t _nextTexture = 1;
    GLuint _whiteTexture = 0;
    std::unique_ptr<GlOverlay> _overlay;

    std::vector<Instance> _instanceScratch;
    std::vector<float> _floatScratch;
    RenderStats _stats;
};

}  // namespace Platform
