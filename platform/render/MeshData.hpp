#pragma once

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace Platform {

struct MeshVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec3 color{1.0f};  // multiplied by the renderer's colour
};

// A mesh as a list of triangles, three vertices each, with a face normal on every vertex: the
// flat-shaded low-poly look needs no shared vertices. Front faces wind so that
// cross(b - a, c - a) points outwards.
struct MeshData {
    std::string name;
    std::vector<MeshVertex> vertices;
    glm::vec3 boundsMin{0.0f};
    glm::vec3 boundsMax{0.0f};

    size_t TriangleCount() const { return vertices.size() / 3; }
    void ComputeBounds();
};

}  // namespace Platform
