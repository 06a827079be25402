/*
 * Collects quads and triangles into a shared vertex and index list, grouped into draw commands by
 * clip rectangle. SetClip only marks that a new command is needed; Current opens it when the next
 * shape arrives, and the shape then adds its indices to that command's count. Shapes must be added
 * in paint order, since commands and indices are only ever appended.
 */
#include "platform/ui/UiMesh.hpp"

#include <cmath>

namespace Platform {

void UiMesh::SetClip(const UiRect* clip) {
    bool same = clip ? (_hasClip && clip->x == _clip.x && clip->y == _clip.y && clip->width == _clip.width &&
                        clip->height == _clip.height)
                     : !_hasClip;
    if (same) return;
    _hasClip = clip != nullptr;
    if (clip) _clip = *clip;
    // Opening the command is put off until something is drawn, so clip changes with no shape
    // between them leave no empty command behind.
    _needCommand = true;
}

DrawCommand2D& UiMesh::Current() {
    if (_needCommand || _list.commands.empty()) {
        DrawCommand2D command;
        command.texture = _texture;
        command.indexOffset = static_cast<uint32_t>(_list.indices.size());
        if (_hasClip) {
            command.clipX = static_cast<int>(std::floor(_clip.x));
            command.clipY = static_cast<int>(std::floor(_clip.y));
            // Rounded outwards so that partly covered pixels stay visible: x 10.4 with width 20.2
            // ends at 30.6, which gives clipX 10 and clipWidth 21.
            command.clipWidth = static_cast<int>(std::ceil(_clip.XMax())) - command.clipX;
            command.clipHeight = static_cast<int>(std::ceil(_clip.YMax())) - command.clipY;
        }
        _list.commands.push_back(command);
        _needCommand = false;
    }
    return _list.commands.back();
}

void UiMesh::Quad(float x0, float y0, float x1, float y1, const glm::vec4& uv, uint32_t rgba) {
    // The top byte is alpha. Leaving before Current means an invisible quad does not open a
    // command either.
    if ((rgba >> 24) == 0) return;
    DrawCommand2D& command = Current();
    auto base = static_cast<uint32_t>(_list.vertices.size());
    _list.vertices.push_back(Vertex2D{x0, y0, uv.x, uv.y, rgba});
    _list.vertices.push_back(Vertex2D{x1, y0, uv.z, uv.y, rgba});
    _list.vertices.push_back(Vertex2D{x1, y1, uv.z, uv.w, rgba});
    _list.vertices.push_back(Vertex2D{x0, y1, uv.x, uv.w, rgba});
    // Two triangles share the diagonal from the first corner to the third. Indices count from the
    // start of the whole vertex list, not from the command.
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) _list.indices.push_back(base + i);
    command.indexCount += 6;
}

void UiMesh::Triangle(const Vertex2D& a, const Vertex2D& b, const Vertex2D& c) {
    DrawCommand2D& command = Current();
    auto base = static_cast<uint32_t>(_list.vertices.size());
    _list.vertices.push_back(a);
    _list.vertices.push_back(b);
    _list.vertices.push_back(c);
    for (uint32_t i : {0u, 1u, 2u}) _list.indices.push_back(base + i);
    command.indexCount += 3;
}

}  // namespace Platform
