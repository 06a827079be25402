#include "platform/render/MeshRenderer.hpp"

#include "platform/core/Log.hpp"
#include "platform/render/MeshLibrary.hpp"
#include "platform/scene/Transform.hpp"

namespace Platform {

void MeshRenderer::SetMesh(std::string meshName) {
    _meshName = std::move(meshName);
    _mesh = MeshLibrary::Find(_meshName);
    if (!_mesh && !_meshName.empty()) Log::Error("MeshRenderer: unknown mesh '" + _meshName + "'");
}

bool MeshRenderer::IsFlattened() const {
    const glm::mat4& world = GetTransform().LocalToWorldMatrix();
    // Lengths of the placed axes; below this a 1-unit mesh is far smaller than a pixel.
    constexpr float kFlat = 1e-4f;
    for (int axis = 0; axis < 3; ++axis)
        if (glm::length(glm::vec3(world[axis])) < kFlat) return true;
    return false;
}

bool MeshRenderer::WorldBounds(glm::vec3& outMin, glm::vec3& outMax) const {
    if (!_mesh) return false;
    const glm::mat4& world = GetTransform().LocalToWorldMatrix();
    // Carry the box's centre and half extents: the new half extents are |M| * extents.
    const glm::vec3 center = (_mesh->boundsMin + _mesh->boundsMax) * 0.5f;
    const glm::vec3 extents = (_mesh->boundsMax - _mesh->boundsMin) * 0.5f;
    const glm::vec3 worldCenter = glm::vec3(world * glm::vec4(center, 1.0f));
    glm::vec3 worldExtents(0.0f);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) worldExtents[row] += std::abs(world[column][row]) * extents[column];
    outMin = worldCenter - worldExtents;
    outMax = worldCenter + worldExtents;
    return true;
}

}  // namespace Platform
