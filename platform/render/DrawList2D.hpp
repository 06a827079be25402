#pragma once

#include <cstdint>
#include <vector>

namespace Platform {

// Geometry for flat drawing over the world (interface widgets, the debug interface), in window
// pixels with the origin at the top-left corner. Built by the interface each frame, drawn by the
// renderer after the world; the null renderer ignores it.
struct Vertex2D {
    float x = 0, y = 0;
    float u = 0, v = 0;
    uint32_t rgba = 0xffffffffu;  // packed 0xAABBGGRR (red in the lowest byte)
};

struct DrawCommand2D {
    uint32_t texture = 0;  // a texture id from the renderer's texture store; 0 is plain white
    uint32_t indexOffset = 0;
    uint32_t indexCount = 0;
    // Scissor rectangle in window pixels (x, y from the top-left, width, height); width < 0: none.
    int clipX = 0, clipY = 0, clipWidth = -1, clipHeight = -1;
};

struct DrawList2D {
    std::vector<Vertex2D> vertices;
    std::vector<uint32_t> indices;
    std::vector<DrawCommand2D> commands;

    void Clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
    }
};

// An RGBA8 image (an atlas of glyphs and sprites drawn by the game itself).
struct ImageRGBA {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4, rows from the top
    uint64_t version = 0;         // bumped on every change so the renderer re-uploads
};

inline uint32_t PackRGBA(float r, float g, float b, float a) {
    auto c = [](float v) -> uint32_t {
        v = v < 0 ? 0 : (v > 1 ? 1 : v);
        return static_cast<uint32_t>(v * 255.0f + 0.5f);
    };
    return c(r) | (c(g) << 8) | (c(b) << 16) | (c(a) << 24);
}

}  // namespace Platform
