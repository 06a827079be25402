/*
 * Sends a list of flat triangles to the GPU and draws it command by command, changing only the
 * texture and the scissor state in between. Build has to succeed, with the context current, before
 * Draw is used; it records the vertex layout in a vertex array that Draw binds again. A Draw with
 * something in its list replaces the contents of both buffers, so no geometry carries over from
 * the list before.
 */
#include "platform/render/GlOverlay.hpp"

#include "platform/render/DrawList2D.hpp"
#include "platform/render/GlShaders.hpp"

#include <cstddef>

namespace Platform {

GlOverlay::~GlOverlay() {
    // The names are still 0 when Build stopped at the shaders or was not called.
    if (_vao) glDeleteVertexArrays(1, &_vao);
    if (_vertices) glDeleteBuffers(1, &_vertices);
    if (_indices) glDeleteBuffers(1, &_indices);
}

bool GlOverlay::Build(bool es) {
    if (!_program.Build("overlay", GlShaders::kOverlayVertex, GlShaders::kOverlayFragment, es)) return false;
    _screenSize = _program.Uniform("uScreenSize");
    _texture = _program.Uniform("uTexture");
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vertices);
    glGenBuffers(1, &_indices);
    glBindVertexArray(_vao);
    // The vertex array has to be bound already: it records the index buffer binding, and the
    // attribute pointers below capture the vertex buffer bound at that moment.
    glBindBuffer(GL_ARRAY_BUFFER, _vertices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indices);
    const GLsizei stride = sizeof(Vertex2D);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex2D, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex2D, u)));
    glEnableVertexAttribArray(2);
    // Normalised bytes: 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex2D, rgba)));
    glBindVertexArray(0);
    return true;
}

int GlOverlay::Draw(const DrawList2D& list, int width, int height, const TextureLookup& lookup) {
    if (list.commands.empty() || list.vertices.empty() || list.indices.empty()) return 0;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Straight alpha for colour; the destination alpha is kept opaque so screenshots are too.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    _program.Use();
    glUniform2f(_screenSize, static_cast<float>(width), static_cast<float>(height));
    glUniform1i(_texture, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(Vertex2D)),
                 list.vertices.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices.size() * sizeof(uint32_t)),
                 list.indices.data(), GL_STREAM_DRAW);
    int triangles = 0;
    bool scissor = false;
    for (const DrawCommand2D& command : list.commands) {
        // A range ending past the index array is skipped: offset 6 with 6 indices does not fit a
        // list of 9.
        if (command.indexCount == 0 || command.indexOffset + command.indexCount > list.indices.size()) continue;
        // A negative clipWidth means no clipping, while 0 clips everything away. With a height of
        // 600, a clip at y 10 that is 50 high starts at GL row 600 - 60 = 540.
        if (command.clipWidth >= 0) {
            if (!scissor) glEnable(GL_SCISSOR_TEST);
            scissor = true;
            // GL counts scissor rows from the bottom.
            glScissor(command.clipX, height - (command.clipY + command.clipHeight), command.clipWidth,
                      command.clipHeight < 0 ? 0 : command.clipHeight);
        } else if (scissor) {
            glDisable(GL_SCISSOR_TEST);
            scissor = false;
        }
        glBindTexture(GL_TEXTURE_2D, lookup(command.texture));
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(command.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<uintptr_t>(command.indexOffset) * sizeof(uint32_t)));
        triangles += static_cast<int>(command.indexCount / 3);
    }
    // glClear obeys the scissor test too, so leaving it on would cut the next frame's clear.
    if (scissor) glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    return triangles;
}

}  // namespace Platform
