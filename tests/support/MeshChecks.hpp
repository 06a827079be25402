#pragma once

#include "platform/render/MeshData.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>
#include <utility>

namespace Platform::Testing {

// Every triangle of the mesh has area and unit normals that match its winding; a closed mesh
// also has every edge matched by one running the other way, and encloses a positive volume (its
// normals point outwards).
inline void ExpectWellFormedMesh(const MeshData& mesh, bool closed) {
    using Key = std::tuple<long, long, long>;
    // Positions welded on a fine grid, so the same corner of two triangles compares equal.
    auto weld = [](const glm::vec3& p) {
        auto q = [](float v) { return std::lround(v * 1e4f); };
        return Key{q(p.x), q(p.y), q(p.z)};
    };
    ASSERT_GT(mesh.TriangleCount(), 0u);
    ASSERT_EQ(mesh.vertices.size() % 3, 0u);
    std::map<std::pair<Key, Key>, int> edges;
    float signedVolume = 0.0f;
    for (size_t i = 0; i < mesh.vertices.size(); i += 3) {
        const MeshVertex* v = &mesh.vertices[i];
        const glm::vec3 face = glm::cross(v[1].position - v[0].position, v[2].position - v[0].position);
        ASSERT_GT(glm::length(face), 0.0f) << "triangle " << i / 3 << " has no area";
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(glm::length(v[k].normal), 1.0f, 1e-4f);
            EXPECT_GT(glm::dot(v[k].normal, glm::normalize(face)), 0.999f) << "triangle " << i / 3;
            ++edges[{weld(v[k].position), weld(v[(k + 1) % 3].position)}];
        }
        signedVolume += glm::dot(v[0].position, glm::cross(v[1].position, v[2].position)) / 6.0f;
    }
    if (!closed) return;
    int unmatched = 0;
    for (const auto& [edge, count] : edges) {
        auto back = edges.find({edge.second, edge.first});
        if (back == edges.end() || back->second != count) ++unmatched;
    }
    EXPECT_EQ(unmatched, 0) << "open or inconsistently wound edges";
    EXPECT_GT(signedVolume, 0.0f);
}

}  // namespace Platform::Testing
