/*
 * Keeps one store of named meshes for the whole process, created with its primitives by whichever
 * public call comes first. Those calls only forward to it. Each mesh has its own heap allocation
 * and none is removed or replaced, so pointers handed out survive later additions.
 */
#include "platform/render/MeshLibrary.hpp"

#include "platform/core/Log.hpp"
#include "platform/render/MeshBuilder.hpp"

#include <map>
#include <memory>

namespace Platform {
namespace {

// Bounds come last because the builder only appends vertices.
MeshData Build(const std::string& name, const std::function<void(MeshBuilder&)>& build) {
    MeshData mesh;
    mesh.name = name;
    MeshBuilder builder(mesh);
    build(builder);
    mesh.ComputeBounds();
    return mesh;
}

class Store {
public:
    Store() {
        Put(Build("Box", [](MeshBuilder& b) { b.Box(glm::vec3(0.0f), glm::vec3(1.0f)); }));
        Put(Build("Sphere", [](MeshBuilder& b) { b.Sphere(0.5f, 8, 12); }));
        Put(Build("Cylinder", [](MeshBuilder& b) { b.Cylinder(0.5f, -1.0f, 1.0f, 12); }));
        Put(Build("Capsule", [](MeshBuilder& b) { b.Capsule(0.5f, 2.0f, 4, 12); }));
        Put(Build("Cone", [](MeshBuilder& b) { b.Cone(0.5f, -0.5f, 0.5f, 12); }));
        // This corner order makes the cross product (0, 100, 0), so the plane faces up.
        Put(Build("Plane", [](MeshBuilder& b) { b.Quad({-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}); }));
    }

    const MeshData* Find(const std::string& name) const {
        auto it = _meshes.find(name);
        return it == _meshes.end() ? nullptr : it->second.get();
    }
    // The mesh is stored as given: its bounds must already be computed.
    const MeshData& Put(MeshData mesh) {
        // Indexing creates an empty slot for a new name, so a null slot means the name is free.
        auto& slot = _meshes[mesh.name];
        if (slot) {
            Log::Warning("MeshLibrary: a mesh named '" + mesh.name + "' exists already; the new one is ignored");
            return *slot;
        }
        slot = std::make_unique<MeshData>(std::move(mesh));
        return *slot;
    }
    // The map is ordered, so names come out sorted.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : _meshes) names.push_back(entry.first);
        return names;
    }

private:
    std::map<std::string, std::unique_ptr<MeshData>> _meshes;
};

Store& GetStore() {
    static Store store;
    return store;
}

}  // namespace

const MeshData* MeshLibrary::Find(const std::string& name) {
    return GetStore().Find(name);
}
std::vector<std::string> MeshLibrary::Names() {
    return GetStore().Names();
}
const MeshData& MeshLibrary::Add(MeshData mesh) {
    return GetStore().Put(std::move(mesh));
}

}  // namespace Platform
