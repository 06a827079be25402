#pragma once

#include "platform/render/MeshData.hpp"

#include <string>
#include <vector>

namespace Platform {

// The meshes renderers name, kept for the whole run: the primitives below, built in code on first
// use, and whatever models the game adds at start-up.
//   "Box"       1 × 1 × 1, centred
//   "Sphere"    diameter 1, centred
//   "Cylinder"  radius 0.5, from y = −1 to 1
//   "Capsule"   radius 0.5, height 2 (y = −1 to 1)
//   "Cone"      radius 0.5 base at y = −0.5, apex at y = 0.5
//   "Plane"     10 × 10 on the XZ plane facing +Y (one-sided)
class MeshLibrary {
public:
    // Null for an unknown name.
    static const MeshData* Find(const std::string& name);
    static std::vector<std::string> Names();
    // Adds a mesh made by the game; the reference stays valid for the run. A name already taken
    // keeps its mesh (renderers may be drawing it) and a warning is logged.
    static const MeshData& Add(MeshData mesh);
};

}  // namespace Platform
