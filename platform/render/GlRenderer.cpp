/*
 * Draws the engine's scene with OpenGL once per Draw phase and can read the result back as an
 * image. The constructor builds the programs, buffers and vertex arrays, then registers DrawFrame
 * with the engine. DrawFrame clears the target and runs the passes in a fixed order: sky, meshes,
 * contact shadows, particles, debug lines, optional colour grading and finally the overlay. Meshes
 * come before the blended passes because those test against the depth the meshes wrote. The passes
 * share the GL state, the scratch vectors and _stats, so each sets the depth, blend and cull state
 * it depends on.
 */
#include "platform/render/GlRenderer.hpp"

#include "platform/core/Log.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/ColorGrading.hpp"
#include "platform/render/DebugDraw.hpp"
#include "platform/render/GlOverlay.hpp"
#include "platform/render/GlShaders.hpp"
#include "platform/render/Light.hpp"
#include "platform/render/MeshData.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/render/PngFile.hpp"
#include "platform/render/Screen.hpp"
#include "platform/render/Window.hpp"
#include "platform/scene/Transform.hpp"

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>

namespace Platform {
namespace {

// One corner of a particle quad. cornerX and cornerY are -1 or 1 and tell the shader where in the
// quad a fragment lies; the attribute pointers in BuildPrograms follow this layout.
struct ColoredVertex {
    float x, y, z;
    float cornerX, cornerY;
    uint32_t rgba;
};

struct LineVertex {
    float x, y, z;
    uint32_t rgba;
};

uint32_t Pack(const glm::vec4& c) {
    return PackRGBA(c.r, c.g, c.b, c.a);
}

// With a buffer bound, GL takes the pointer argument as a byte offset into that buffer; this makes
// the cast.
void* Offset(size_t bytes) {
    return reinterpret_cast<void*>(bytes);
}

}  // namespace

// Needs the window's context current, since it asks epoxy about that context and creates GL
// objects straight away. The handlers are registered even if a program failed; DrawFrame then
// returns early because _ready is false.
GlRenderer::GlRenderer(Engine& engine, Window& window) : _engine(engine), _window(window) {
#ifdef __EMSCRIPTEN__
    _es = true;
#else
    _es = !epoxy_is_desktop_gl();
#endif
    _ready = BuildPrograms();
    _drawHandler = engine.AddPhaseHandler(
        FramePhase::Draw, [this] { DrawFrame(); }, kDrawOrder);
    // Debug lines are cleared in the Input phase and not after drawing, so ReadFrame can draw the
    // same frame again with its lines still there.
    _inputHandler = engine.AddPhaseHandler(
        FramePhase::Input, [&engine] { engine.Service<DebugDraw>().Clear(); }, std::numeric_limits<int>::min());
}

// Needs the context current. The handlers go first because they refer to this object and the
// engine. The programs and the overlay release their own GL objects when the members are destroyed
// after this body.
GlRenderer::~GlRenderer() {
    _engine.RemovePhaseHandler(_drawHandler);
    _engine.RemovePhaseHandler(_inputHandler);
    for (auto& entry : _meshes) {
        glDeleteVertexArrays(1, &entry.second.vao);
        glDeleteBuffers(1, &entry.second.vbo);
    }
    for (auto& entry : _textures) glDeleteTextures(1, &entry.second.handle);
    // GL ignores the name 0 in these delete calls, so the arrays need no checks.
    GLuint arrays[] = {_emptyVao, _shadowVao, _particleVao, _lineVao};
    glDeleteVertexArrays(4, arrays);
    GLuint buffers[] = {_instanceBuffer, _shadowQuad, _shadowInstances, _particleBuffer, _particleIndices, _lineBuffer};
    glDeleteBuffers(6, buffers);
    glDeleteTextures(1, &_whiteTexture);
    if (_sceneFramebuffer) glDeleteFramebuffers(1, &_sceneFramebuffer);
    if (_sceneColor) glDeleteTextures(1, &_sceneColor);
    if (_sceneDepth) glDeleteRenderbuffers(1, &_sceneDepth);
}

// Returns whether all programs were built. The buffers, vertex arrays and white texture are
// created either way.
bool GlRenderer::BuildPrograms() {
    using namespace GlShaders;
    bool ok = _meshProgram.Build("mesh", kMeshVertex, kMeshFragment, _es);
    // The build call stands left of && so it still runs after an earlier failure, and one start
    // logs the errors of all programs.
    ok = _shadowProgram.Build("shadow", kShadowVertex, kShadowFragment, _es) && ok;
    ok = _particleProgram.Build("particles", kParticleVertex, kParticleFragment, _es) && ok;
    ok = _lineProgram.Build("lines", kLineVertex, kLineFragment, _es) && ok;
    ok = _skyProgram.Build("sky", kFullscreenVertex, kSkyFragment, _es) && ok;
    ok = _gradingProgram.Build("grading", kFullscreenVertex, kGradingFragment, _es) && ok;
    _overlay = std::make_unique<GlOverlay>();
    ok = _overlay->Build(_es) && ok;

    glGenVertexArrays(1, &_emptyVao);
    glGenBuffers(1, &_instanceBuffer);

    // Shadows: one unit quad, a disc (centre, radius) and an opacity per instance.
    glGenVertexArrays(1, &_shadowVao);
    glGenBuffers(1, &_shadowQuad);
    glGenBuffers(1, &_shadowInstances);
    glBindVertexArray(_shadowVao);
    // Two triangles that cover -1 to 1 on both axes.
    const float quad[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    glBindBuffer(GL_ARRAY_BUFFER, _shadowQuad);
    glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), Offset(0));
    glBindBuffer(GL_ARRAY_BUFFER, _shadowInstances);
    glEnableVertexAttribArray(1);
    // An instance is 5 floats: centre x, y, z and radius in attribute 1, then the opacity at byte
    // 16 in attribute 2. DrawShadows has to fill the buffer in this order.
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 5 * sizeof(float), Offset(0));
    // A divisor of 1 advances the attribute once per instance instead of once per vertex, so all
    // six corners share one disc.
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, 5 * sizeof(float), Offset(4 * sizeof(float)));
    glVertexAttribDivisor(2, 1);

    glGenVertexArrays(1, &_particleVao);
    glGenBuffers(1, &_particleBuffer);
    glGenBuffers(1, &_particleIndices);
    glBindVertexArray(_particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, _particleBuffer);
    // Recorded in the particle vertex array, so DrawParticles gets its indices by binding that
    // array alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _particleIndices);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ColoredVertex), Offset(offsetof(ColoredVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ColoredVertex), Offset(offsetof(ColoredVertex, cornerX)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ColoredVertex),
                          Offset(offsetof(ColoredVertex, rgba)));

    glGenVertexArrays(1, &_lineVao);
    glGenBuffers(1, &_lineBuffer);
    glBindVertexArray(_lineVao);
    glBindBuffer(GL_ARRAY_BUFFER, _lineBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(LineVertex), Offset(offsetof(LineVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(LineVertex), Offset(offsetof(LineVertex, rgba)));
    glBindVertexArray(0);

    // One white pixel stands in for texture id 0 and for unknown ids; multiplying by it leaves a
    // colour unchanged.
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &_whiteTexture);
    glBindTexture(GL_TEXTURE_2D, _whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter expects mipmaps, and without them the texture would count as
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return ok;
}

// ---------------------------------------------------------------- textures

void GlRenderer::Upload(Texture& texture, const ImageRGBA& image) {
    // The product is computed in size_t so large sizes do not overflow int. An image of 2 x 3
    // needs 24 bytes.
    const bool valid = image.width > 0 && image.height > 0 &&
                       image.pixels.size() >= static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4;
    // Returns before any GL call, so the texture keeps its former pixels, size and version.
    if (!valid) {
        Log::Error("Renderer: an image of " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                   " with " + std::to_string(image.pixels.size()) + " bytes cannot be a texture");
        return;
    }
    glBindTexture(GL_TEXTURE_2D, texture.handle);
    // Rows are read as tightly packed, whatever alignment was set before.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Rows go up from the top, so v = 0 is the image's first row.
    if (texture.width == image.width && texture.height == image.height) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE,
                        image.pixels.data());
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     image.pixels.data());
    }
    // The stored size decides next time between overwriting the storage and allocating it anew;
    // the version lets UpdateTexture skip an unchanged image.
    texture.width = image.width;
    texture.height = image.height;
    texture.version = image.version;
}

// The id is the renderer's own number, not the GL name, and is not reused after DestroyTexture. It
// is returned even if Upload refuses the image, which shows only in the log.
uint32_t GlRenderer::CreateTexture(const ImageRGBA& image) {
    const uint32_t id = _nextTexture++;
    Texture& texture = _textures[id];
    glGenTextures(1, &texture.handle);
    glBindTexture(GL_TEXTURE_2D, texture.handle);
    // No mipmaps are made, so the minifying filter must be one that does not need them.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    Upload(texture, image);
    return id;
}

void GlRenderer::UpdateTexture(uint32_t id, const ImageRGBA& image) {
    auto it = _textures.find(id);
    if (it == _textures.end()) {
        Log::Error("Renderer: no texture " + std::to_string(id) + " to update");
        return;
    }
    // Same version and size count as the same image, so whoever changes pixels in place must also
    // change the version for them to be uploaded.
    if (it->second.version == image.version && it->second.width == image.width && it->second.height == image.height)
        return;
    Upload(it->second, image);
}

// An unknown id is ignored. Once erased, the id resolves to the white texture in TextureHandle.
void GlRenderer::DestroyTexture(uint32_t id) {
    auto it = _textures.find(id);
    if (it == _textures.end()) return;
    glDeleteTextures(1, &it->second.handle);
    _textures.erase(it);
}

GLuint GlRenderer::TextureHandle(uint32_t id) const {
    auto it = _textures.find(id);
    return it == _textures.end() ? _whiteTexture : it->second.handle;
}

// ---------------------------------------------------------------- meshes

GlRenderer::GpuMesh& GlRenderer::Upload(const MeshData& mesh) {
    // The cache is keyed by the mesh's address. Vertices are sent on first use; later calls return
    // the stored entry without looking at them again.
    auto it = _meshes.find(&mesh);
    if (it != _meshes.end()) return it->second;
    GpuMesh& gpu = _meshes[&mesh];
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(1, &gpu.vbo);
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    const GLsizei stride = sizeof(MeshVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, color)));
    // Locations 3 to 10 hold the per-instance data: four columns of the model matrix, three of the
    // normal matrix and the colour. Only the enabling and the divisor are fixed here; DrawMeshes
    // sets the pointers for each group.
    for (GLuint location = 3; location <= 10; ++location) {
        glEnableVertexAttribArray(location);
        glVertexAttribDivisor(location, 1);
    }
    glBindVertexArray(0);
    gpu.vertexCount = static_cast<GLsizei>(mesh.vertices.size());
    return gpu;
}

// Collects the drawable renderers, sorts them into groups, writes all instances into one buffer in
// that order and issues one instanced draw per group. Flattened renderers are left out, as they
// are in DrawShadows.
void GlRenderer::DrawMeshes(const glm::mat4& viewProjection, const glm::vec3& cameraPosition) {
    struct Item {
        const MeshData* mesh;
        bool mirrored;
        const MeshRenderer* renderer;
    };
    std::vector<Item> items;
    for (MeshRenderer* renderer : _engine.FindObjectsOfType<MeshRenderer>()) {
        if (!renderer->Mesh() || renderer->Mesh()->vertices.empty() || renderer->IsFlattened()) continue;
        const glm::mat4& model = renderer->GetTransform().LocalToWorldMatrix();
        // A negative determinant means the placement mirrors the mesh and reverses its winding. A
        // scale of (-1, 1, 1) gives -1; two mirrored axes give +1 and need no change.
        items.push_back({renderer->Mesh(), glm::determinant(glm::mat3(model)) < 0.0f, renderer});
    }
    if (items.empty()) return;
    // Grouped by mesh so each group is one instanced draw.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        // std::less gives a total order even for pointers to unrelated objects, which a plain <
        // does not promise.
        if (a.mesh != b.mesh) return std::less<const MeshData*>()(a.mesh, b.mesh);
        return a.mirrored < b.mirrored;
    });
    _instanceScratch.resize(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        const glm::mat4& model = items[i].renderer->GetTransform().LocalToWorldMatrix();
        // Keeps normals perpendicular to the surface under uneven scaling: a scale of (2, 1, 1)
        // gives normals a scale of (0.5, 1, 1). The model's 3 x 3 part has to be invertible for
        // this.
        const glm::mat3 normal = glm::inverseTranspose(glm::mat3(model));
        Instance& instance = _instanceScratch[i];
        std::memcpy(instance.model, glm::value_ptr(model), sizeof(instance.model));
        std::memcpy(instance.normal, glm::value_ptr(normal), sizeof(instance.normal));
        std::memcpy(instance.color, glm::value_ptr(items[i].renderer->color), sizeof(instance.color));
    }
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_instanceScratch.size() * sizeof(Instance)),
                 _instanceScratch.data(), GL_STREAM_DRAW);

    const RenderSettings& settings = Settings();
    _meshProgram.Use();
    glUniformMatrix4fv(_meshProgram.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    // Without a main light the light colour stays black, so the ambient term is what remains; the
    // upward direction only keeps the vector valid.
    glm::vec3 toLight(0.0f, 1.0f, 0.0f);
    glm::vec3 lightColor(0.0f);
    if (const Light* light = Light::Main()) {
        // The shader wants the direction towards the light, so the light's own direction is
        // negated.
        toLight = -light->Direction();
        lightColor = light->color * light->intensity;
    }
    const glm::vec3 ambient = settings.ambientColor * settings.ambientIntensity;
    glUniform3fv(_meshProgram.Uniform("uToLight"), 1, glm::value_ptr(toLight));
    glUniform3fv(_meshProgram.Uniform("uLightColor"), 1, glm::value_ptr(lightColor));
    glUniform3fv(_meshProgram.Uniform("uAmbient"), 1, glm::value_ptr(ambient));
    glUniform3fv(_meshProgram.Uniform("uCameraPosition"), 1, glm::value_ptr(cameraPosition));
    // The third component is the fog switch, 1 for on and 0 for off.
    glUniform3f(_meshProgram.Uniform("uFog"), settings.fogStart, settings.fogEnd, settings.fog ? 1.0f : 0.0f);
    glUniform3fv(_meshProgram.Uniform("uFogColor"), 1, glm::value_ptr(settings.fogColor));

    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Equal items are adjacent after the sort, so a group runs until the mesh or the mirroring
    // changes. Items A, A, A mirrored, B give three draws, of 2, 1 and 1 instances.
    for (size_t begin = 0; begin < items.size();) {
        size_t end = begin + 1;
        while (end < items.size() && items[end].mesh == items[begin].mesh &&
               items[end].mirrored == items[begin].mirrored)
            ++end;
        const GpuMesh& gpu = Upload(*items[begin].mesh);
        glBindVertexArray(gpu.vao);
        // Bound again for each group because Upload may have left a mesh's own vertex buffer
        // bound, and the pointers below capture the current one.
        glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
        // ES 3 has no draw call with a first instance, so the attribute pointers are moved to the
        // group's first instance instead. A group beginning at item 3 starts 3 * sizeof(Instance)
        // bytes in.
        const size_t base = begin * sizeof(Instance);
        for (GLuint column = 0; column < 4; ++column)
            glVertexAttribPointer(3 + column, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  Offset(base + offsetof(Instance, model) + column * 4 * sizeof(float)));
        for (GLuint column = 0; column < 3; ++column)
            glVertexAttribPointer(7 + column, 3, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  Offset(base + offsetof(Instance, normal) + column * 3 * sizeof(float)));
        glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), Offset(base + offsetof(Instance, color)));
        // Meshes face outwards by cross(b - a, c - a), which is clockwise on screen here; a
        // mirroring placement turns that round.
        glFrontFace(items[begin].mirrored ? GL_CCW : GL_CW);
        glDrawArraysInstanced(GL_TRIANGLES, 0, gpu.vertexCount, static_cast<GLsizei>(end - begin));
        ++_stats.drawCalls;
        begin = end;
    }
    _stats.meshInstances = static_cast<int>(items.size());
    // Back to GL's default winding, so the choice for the last group does not leak into later
    // passes.
    glFrontFace(GL_CCW);
    glBindVertexArray(0);
}

// Lays a soft-edged or plain disc, as the shadow shader decides, under each renderer that asks for
// one, all in a single instanced draw. It has to follow DrawMeshes, whose depth hides the discs
// behind objects.
void GlRenderer::DrawShadows(const glm::mat4& viewProjection) {
    const RenderSettings& settings = Settings();
    _floatScratch.clear();
    for (MeshRenderer* renderer : _engine.FindObjectsOfType<MeshRenderer>()) {
        if (!renderer->contactShadow || renderer->IsFlattened()) continue;
        glm::vec3 low, high;
        if (!renderer->WorldBounds(low, high)) continue;
        // Half the larger horizontal extent, widened by 15 percent and scaled by the renderer.
        // Bounds of 2 by 4 with shadowSize 1 give 0.5 * 4 * 1.15 = 2.3.
        const float radius = 0.5f * std::max(high.x - low.x, high.z - low.z) * 1.15f * renderer->shadowSize;
        // The disc lies at the object's underside but not below the ground height, raised by 0.02
        // to clear the surface. An underside at -0.5 over ground at 0 gives 0.02, one at 1 gives
        // 1.02.
        const float y = std::max(low.y, settings.shadowGroundHeight) + 0.02f;
        const float disc[5] = {(low.x + high.x) * 0.5f, y, (low.z + high.z) * 0.5f, radius, settings.shadowOpacity};
        _floatScratch.insert(_floatScratch.end(), disc, disc + 5);
    }
    if (_floatScratch.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, _shadowInstances);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_floatScratch.size() * sizeof(float)), _floatScratch.data(),
                 GL_STREAM_DRAW);
    _shadowProgram.Use();
    glUniformMatrix4fv(_shadowProgram.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glEnable(GL_DEPTH_TEST);
    // Tested against depth but not written, so overlapping discs do not cut each other out and
    // particles drawn later are not hidden by them.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    // Pulled towards the camera so the disc wins against the ground it lies on.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -4.0f);
    glBindVertexArray(_shadowVao);
    // Five floats make one disc, so the vector's size gives the instance count.
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(_floatScratch.size() / 5));
    ++_stats.drawCalls;
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindVertexArray(0);
}

// Builds a camera-facing quad for each particle on the CPU, then draws the quads of all systems in
// one call. Runs after the meshes and writes no depth, so particles are hidden by solid objects
// but not by each other.
void GlRenderer::DrawParticles(const glm::mat4& viewProjection, const Camera& camera) {
    // Static so the vector keeps its capacity from frame to frame instead of allocating again.
    static thread_local std::vector<ColoredVertex> vertices;
    vertices.clear();
    const Transform& view = camera.GetTransform();
    const glm::vec3 right = glm::normalize(view.Right());
    const glm::vec3 up = glm::normalize(view.Up());
    const glm::vec3 eye = view.Position();
    for (ParticleSystem* system : _engine.FindObjectsOfType<ParticleSystem>()) {
        for (const Particle& p : system->Particles()) {
            // Share of the lifetime used up, from 0 to 1. Colour and size move from the particle's
            // own value towards that value times the system's end factor.
            const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
            const uint32_t rgba = Pack(p.color * glm::mix(glm::vec4(1.0f), system->endColor, t));
            // Half the edge length. Size 2 with endSize 0 at t = 0.5 gives 0.5 * 2 * (1 - 0.5) =
            // 0.5.
            const float half = 0.5f * p.size * (1.0f + (system->endSize - 1.0f) * t);
            glm::vec3 center = p.position;
            glm::vec3 along = up * half;
            glm::vec3 side = right * half;
            const float speed = glm::length(p.velocity);
            if (system->velocityStretch > 0.0f && speed > 1e-4f) {
                // A streak trailing behind the particle, facing the camera around its axis.
                const glm::vec3 direction = p.velocity / speed;
                const float length = speed * system->velocityStretch;
                glm::vec3 across = glm::cross(direction, eye - p.position);
                const float acrossLength = glm::length(across);
                // Nearly zero when the motion points along the line of sight, where no sideways
                // axis can be derived; the particle then keeps the plain camera-facing quad.
                if (acrossLength > 1e-5f) {
                    // Moving the centre back by half the length leaves the front edge half ahead
                    // of the particle and puts the tail length + half behind it. Speed 10, stretch
                    // 0.1 and half 0.25 reach 0.25 ahead and 1.25 behind.
                    along = direction * (half + 0.5f * length);
                    side = across / acrossLength * half;
                    center -= direction * (0.5f * length);
                }
            }
            const glm::vec3 corners[4] = {center - side - along, center + side - along, center + side + along,
                                          center - side + along};
            const float cx[4] = {-1, 1, 1, -1};
            const float cy[4] = {-1, -1, 1, 1};
            for (int i = 0; i < 4; ++i)
                vertices.push_back({corners[i].x, corners[i].y, corners[i].z, cx[i], cy[i], rgba});
        }
    }
    // Set before the early return; four vertices make one particle.
    _stats.particles = static_cast<int>(vertices.size() / 4);
    if (vertices.empty()) return;
    const size_t quads = vertices.size() / 4;
    glBindVertexArray(_particleVao);
    // The index pattern does not depend on the particles, so the buffer is rebuilt only when it is
    // too short. It at least doubles: 130 quads against a capacity of 100 make room for 200.
    if (quads > _particleIndexCapacity) {
        std::vector<uint32_t> indices;
        const size_t capacity = std::max<size_t>(quads, _particleIndexCapacity * 2);
        indices.reserve(capacity * 6);
        for (uint32_t q = 0; q < capacity; ++q) {
            const uint32_t b = q * 4;
            // Two triangles sharing the diagonal b to b + 2. Quad 2 starts at vertex 8 and gives
            // 8, 9, 10 and 8, 10, 11.
            const uint32_t quad[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
            indices.insert(indices.end(), quad, quad + 6);
        }
        // The particle vertex array must be bound here, because an index buffer binding goes into
        // whichever vertex array is current.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _particleIndices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
        _particleIndexCapacity = capacity;
    }
    glBindBuffer(GL_ARRAY_BUFFER, _particleBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(ColoredVertex)), vertices.data(),
                 GL_STREAM_DRAW);
    _particleProgram.Use();
    glUniformMatrix4fv(_particleProgram.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, Offset(0));
    ++_stats.drawCalls;
    glBindVertexArray(0);
}

// Draws the collected debug lines as vertex pairs, both ends in the line's colour. They are depth
// tested, so meshes hide them, and the list is left for the Input handler to clear.
void GlRenderer::DrawLines(const glm::mat4& viewProjection) {
    const auto& lines = _engine.Service<DebugDraw>().Lines();
    if (lines.empty()) return;
    std::vector<LineVertex> vertices;
    vertices.reserve(lines.size() * 2);
    for (const auto& line : lines) {
        const uint32_t rgba = Pack(line.color);
        vertices.push_back({line.a.x, line.a.y, line.a.z, rgba});
        vertices.push_back({line.b.x, line.b.y, line.b.z, rgba});
    }
    glBindVertexArray(_lineVao);
    glBindBuffer(GL_ARRAY_BUFFER, _lineBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(LineVertex)), vertices.data(),
                 GL_STREAM_DRAW);
    _lineProgram.Use();
    glUniformMatrix4fv(_lineProgram.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(vertices.size()));
    ++_stats.drawCalls;
    glBindVertexArray(0);
}

// ---------------------------------------------------------------- frame

void GlRenderer::EnsureSceneTarget(int width, int height) {
    // The target is kept while the size stays the same. On a new size the same GL names get new
    // storage.
    if (_sceneFramebuffer && _sceneWidth == width && _sceneHeight == height) return;
    if (!_sceneFramebuffer) {
        glGenFramebuffers(1, &_sceneFramebuffer);
        glGenTextures(1, &_sceneColor);
        glGenRenderbuffers(1, &_sceneDepth);
    }
    glBindTexture(GL_TEXTURE_2D, _sceneColor);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The target has the size of the output, so the grading pass copies pixel to pixel and needs
    // no smoothing.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, _sceneDepth);
    // The scene passes test depth, so the offscreen target needs a depth buffer of its own.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, _sceneFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _sceneColor, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _sceneDepth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("Renderer: the colour-grading target of " + std::to_string(width) + " x " + std::to_string(height) +
                   " is incomplete");
    _sceneWidth = width;
    _sceneHeight = height;
}

void GlRenderer::DrawSky(const Camera& camera) {
    // Drawn first with depth test and depth writes off, so the cleared depth stays untouched and
    // all later passes cover the sky.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    _skyProgram.Use();
    glUniform3fv(_skyProgram.Uniform("uTop"), 1, glm::value_ptr(glm::vec3(camera.backgroundColor)));
    glUniform3fv(_skyProgram.Uniform("uHorizon"), 1, glm::value_ptr(glm::vec3(camera.horizonColor)));
    // The triangle has no vertex attributes, so the shader has to derive its corners itself; a
    // core context still requires some vertex array to be bound.
    glBindVertexArray(_emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++_stats.drawCalls;
    glBindVertexArray(0);
}

// Copies the offscreen scene to the window's framebuffer, passing the balance to the grading
// shader. Binding framebuffer 0 first matters: a texture must not be sampled while it is also the
// target being drawn to.
void GlRenderer::ApplyGrading(const glm::vec3& balance, int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    _gradingProgram.Use();
    glUniform1i(_gradingProgram.Uniform("uScene"), 0);
    glUniform3fv(_gradingProgram.Uniform("uBalance"), 1, glm::value_ptr(balance));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _sceneColor);
    glBindVertexArray(_emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++_stats.drawCalls;
    glBindVertexArray(0);
}

// Also called by ReadFrame outside the Draw phase, so it sets up the target, viewport and write
// masks itself and starts the statistics from zero.
void GlRenderer::DrawFrame() {
    _stats = {};
    // Remembers which swap this image belongs to; ReadFrame compares it to see whether the back
    // buffer still holds the frame.
    _drawnAtSwap = _window.SwapCount();
    if (!_ready) return;
    const Screen& screen = _engine.Service<Screen>();
    // At least 1, so a screen of size 0 does not make the aspect ratio divide by zero.
    const int width = std::max(1, screen.width);
    const int height = std::max(1, screen.height);

    const Camera* camera = Camera::Main();
    const ColorGrading* grading = ColorGrading::Main();
    // A scale of (1, 1, 1) changes nothing, which is also the result without a ColorGrading.
    glm::vec3 balance(1.0f);
    if (grading) balance = grading->WhiteBalanceScale();
    // The extra pass costs a full-screen copy, so a neutral grading skips it.
    const bool graded = camera && glm::length(balance - glm::vec3(1.0f)) > 1e-4f;
    if (graded) {
        EnsureSceneTarget(width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, _sceneFramebuffer);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    glViewport(0, 0, width, height);
    // glClear obeys the write masks, so a mask left off by an earlier pass would keep old depth or
    // colour.
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    const glm::vec4 background = camera ? camera->backgroundColor : glm::vec4(0.1f, 0.1f, 0.12f, 1.0f);
    // Alpha is cleared to 1 whatever the camera's colour says; the blended passes keep the
    // destination alpha.
    glClearColor(background.r, background.g, background.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // Without a camera the frame is the background colour with the overlay on top.
    if (camera) {
        if (camera->skyGradient) DrawSky(*camera);
        const glm::mat4 viewProjection =
            camera->ProjectionMatrix(static_cast<float>(width) / static_cast<float>(height)) * camera->ViewMatrix();
        DrawMeshes(viewProjection, camera->GetTransform().Position());
        DrawShadows(viewProjection);
        DrawParticles(viewProjection, *camera);
        DrawLines(viewProjection);
        // The blended passes turned depth writes off.
        glDepthMask(GL_TRUE);
        if (graded) ApplyGrading(balance, width, height);
    }
    // Drawn after the grading, straight to the window's framebuffer, so the interface keeps its
    // own colours.
    _stats.overlayTriangles = _overlay->Draw(
        Overlay(), width, height, [this](uint32_t id) { return id == 0 ? _whiteTexture : TextureHandle(id); });
    // The whole overlay counts as one draw call, however many commands it holds.
    if (_stats.overlayTriangles > 0) ++_stats.drawCalls;
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Fills rgba with tightly packed rows from the top. On failure it returns false with rgba
// unchanged, though width and height are already set.
bool GlRenderer::ReadFrame(std::vector<uint8_t>& rgba, int& width, int& height) {
    // After the buffers were swapped the back buffer holds nothing defined: draw again.
    if (_window.SwapCount() != _drawnAtSwap) DrawFrame();
    const Screen& screen = _engine.Service<Screen>();
    width = std::max(1, screen.width);
    height = std::max(1, screen.height);
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Empties errors left by earlier calls, so the check after glReadPixels reports that call
    // alone.
    while (glGetError() != GL_NO_ERROR) {
    }
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    if (glGetError() != GL_NO_ERROR) return false;
    // GL rows run from the bottom; images here run from the top.
    const size_t row = static_cast<size_t>(width) * 4;
    // Row y comes from row height - 1 - y: in an image 4 rows high, row 0 is taken from row 3.
    rgba.resize(pixels.size());
    for (int y = 0; y < height; ++y)
        std::memcpy(&rgba[static_cast<size_t>(y) * row], &pixels[static_cast<size_t>(height - 1 - y) * row], row);
    // Every fourth byte from index 3 is an alpha value; all are set opaque whatever the
    // framebuffer held.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
}

// False when either the frame cannot be read or the file cannot be written; only the read failure
// is logged here.
bool GlRenderer::SaveScreenshot(const std::string& pngPath) {
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    if (!ReadFrame(rgba, width, height)) {
        Log::Error("Screenshot: cannot read the frame for '" + pngPath + "'");
        return false;
    }
    return WritePngFile(pngPath, width, height, rgba.data());
}

}  // namespace Platform
