#pragma once

#include "platform/render/DrawList2D.hpp"
#include "platform/ui/UiRect.hpp"

#include <glm/glm.hpp>

#include <cstdint>

namespace Platform {

// Appends textured, coloured triangles to a DrawList2D, starting a new command only when the
// clip rectangle changes, so a whole canvas usually draws in one call.
class UiMesh {
public:
    UiMesh(DrawList2D& list, uint32_t texture) : _list(list), _texture(texture) {}

    // Pixels; no clip when clip is null.
    void SetClip(const UiRect* clip);
    const UiRect* Clip() const { return _hasClip ? &_clip : nullptr; }

    void Quad(float x0, float y0, float x1, float y1, const glm::vec4& uv, uint32_t rgba);
    void Triangle(const Vertex2D& a, const Vertex2D& b, const Vertex2D& c);

private:
    DrawCommand2D& Current();

    DrawList2D& _list;
    uint32_t _texture;
    UiRect _clip;
    bool _hasClip = false;
    bool _needCommand = true;
};

}  // namespace Platform
