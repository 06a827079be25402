#pragma once

#include "platform/scene/Component.hpp"

#include <glm/glm.hpp>

#include <cmath>
#include <string>

namespace Platform {

struct MeshData;

// Draws a mesh from the MeshLibrary at its object's placement, lit and tinted with a colour.
// Disabling the component (or deactivating its object) hides it. A model of several parts is a
// hierarchy of objects, each with its own renderer.
class MeshRenderer final : public ComponentBase<MeshRenderer> {
public:
    glm::vec4 color{1.0f};
    // A soft round shadow on the ground under the object, sized by its bounds.
    bool contactShadow = false;
    float shadowSize = 1.0f;  // times the bounds' footprint
    template <typename V>
    void Fields(V& v) {
        EnabledField(v);
        v("mesh", _meshName, Required(), Validate(&MeshRenderer::CheckMeshName));
        v("color", color);
        v("contactShadow", contactShadow);
        v("shadowSize", shadowSize);
    }
    void ApplyFields() { SetMesh(_meshName); }
    // Empty when the library has a mesh of that name, else what is wrong.
    static std::string CheckMeshName(const std::string& name);

    MeshRenderer() = default;
    explicit MeshRenderer(std::string meshName) { SetMesh(std::move(meshName)); }

    const std::string& MeshName() const { return _meshName; }
    // An unknown name logs an error once and leaves the renderer drawing nothing.
    void SetMesh(std::string meshName);
    const MeshData* Mesh() const { return _mesh; }

    glm::vec4 GetColor() const { return color; }
    void SetColor(const glm::vec4& value) { color = value; }

    // The mesh's bounds carried through the object's placement (an axis-aligned box).
    bool WorldBounds(glm::vec3& outMin, glm::vec3& outMax) const;
    // Whether the placement squashes the mesh to nothing along one of its axes (a scale of 0 on
    // the object or a parent). Scaling an axis to 0 is how a part is kept out of sight while it
    // waits to grow in, so such a mesh is not drawn and casts no shadow: drawn, it would show as
    // a sheet or a line, and its shadow as a disc under nothing.
    bool IsFlattened() const;

private:
    std::string _meshName;
    const MeshData* _mesh = nullptr;
};

}  // namespace Platform
