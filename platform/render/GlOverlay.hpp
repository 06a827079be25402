#pragma once

#include "platform/render/GlApi.hpp"
#include "platform/render/GlProgram.hpp"

#include <cstdint>
#include <functional>

namespace Platform {

struct DrawList2D;

// Draws the interface's flat geometry over the finished world image: pixels from the top-left,
// straight alpha blending, a texture and an optional scissor rectangle per command. Owned by the
// GL renderer.
class GlOverlay {
public:
    using TextureLookup = std::function<GLuint(uint32_t id)>;

    GlOverlay() = default;
    GlOverlay(const GlOverlay&) = delete;
    GlOverlay& operator=(const GlOverlay&) = delete;
    ~GlOverlay();

    bool Build(bool es);
    // Returns the number of triangles drawn.
    int Draw(const DrawList2D& list, int width, int height, const TextureLookup& lookup);

private:
    GlProgram _program;
    GLuint _vao = 0, _vertices = 0, _indices = 0;
    GLint _screenSize = -1, _texture = -1;
};

}  // namespace Platform
