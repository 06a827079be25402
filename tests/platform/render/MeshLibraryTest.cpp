#include "platform/render/MeshLibrary.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

namespace Platform {
namespace {

// Positions welded on a fine grid, so the same corner of two triangles compares equal.
using Key = std::tuple<long, long, long>;
Key Weld(const glm::vec3& p) {
    auto q = [](float v) { return std::lround(v * 1e4f); };
    return {q(p.x), q(p.y), q(p.z)};
}

struct Expected {
    const char* name;
    bool closed;
    glm::vec3 boundsMin;
    glm::vec3 boundsMax;
    bool checkBounds;
};

const Expected kMeshes[] = {
    {"Box", true, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
    {"Sphere", true, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
    {"Cylinder", true, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}, true},
    {"Capsule", true, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}, true},
    {"Cone", true, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
    {"Plane", false, {-5.0f, 0.0f, -5.0f}, {5.0f, 0.0f, 5.0f}, true},
    {"Tree", true, {}, {}, false},
    {"Rock", true, {}, {}, false},
    {"Bush", true, {}, {}, false},
    {"Fish", true, {}, {}, false},
};

TEST(MeshLibrary, EveryMeshHasUnitNormalsMatchingItsWindingAndIsClosed) {
    for (const Expected& expected : kMeshes) {
        SCOPED_TRACE(expected.name);
        const MeshData* mesh = MeshLibrary::Find(expected.name);
        ASSERT_NE(mesh, nullptr);
        ASSERT_GT(mesh->TriangleCount(), 0u);
        ASSERT_EQ(mesh->vertices.size() % 3, 0u);

        // Each directed edge a→b of a closed, consistently wound surface is matched by b→a.
        std::map<std::pair<Key, Key>, int> edges;
        float signedVolume = 0.0f;
        for (size_t i = 0; i < mesh->vertices.size(); i += 3) {
            const MeshVertex* v = &mesh->vertices[i];
            const glm::vec3 face = glm::cross(v[1].position - v[0].position, v[2].position - v[0].position);
            ASSERT_GT(glm::length(face), 0.0f) << "triangle " << i / 3 << " has no area";
            for (int k = 0; k < 3; ++k) {
                EXPECT_NEAR(glm::length(v[k].normal), 1.0f, 1e-4f);
                EXPECT_GT(glm::dot(v[k].normal, glm::normalize(face)), 0.999f) << "triangle " << i / 3;
                ++edges[{Weld(v[k].position), Weld(v[(k + 1) % 3].position)}];
            }
            signedVolume += glm::dot(v[0].position, glm::cross(v[1].position, v[2].position)) / 6.0f;
        }
        if (!expected.closed) continue;
        int unmatched = 0;
        for (const auto& [edge, count] : edges) {
            auto back = edges.find({edge.second, edge.first});
            if (back == edges.end() || back->second != count) ++unmatched;
        }
        EXPECT_EQ(unmatched, 0) << "open or inconsistently wound edges";
        // Normals point outwards: the enclosed volume is positive.
        EXPECT_GT(signedVolume, 0.0f);
    }
}

TEST(MeshLibrary, PrimitivesHaveTheirDocumentedSizeAndShapesStandOnTheGround) {
    for (const Expected& expected : kMeshes) {
        SCOPED_TRACE(expected.name);
        const MeshData* mesh = MeshLibrary::Find(expected.name);
        ASSERT_NE(mesh, nullptr);
        if (expected.checkBounds) {
            for (int axis = 0; axis < 3; ++axis) {
                EXPECT_NEAR(mesh->boundsMin[axis], expected.boundsMin[axis], 1e-4f) << "axis " << axis;
                EXPECT_NEAR(mesh->boundsMax[axis], expected.boundsMax[axis], 1e-4f) << "axis " << axis;
            }
        }
    }
    for (const char* standing : {"Tree", "Rock", "Bush"}) {
        SCOPED_TRACE(standing);
        const MeshData* mesh = MeshLibrary::Find(standing);
        ASSERT_NE(mesh, nullptr);
        EXPECT_NEAR(mesh->boundsMin.y, 0.0f, 1e-4f);
        EXPECT_GT(mesh->boundsMax.y, 0.3f);
    }
    const MeshData* fish = MeshLibrary::Find("Fish");
    ASSERT_NE(fish, nullptr);
    EXPECT_GT(fish->boundsMax.z - fish->boundsMin.z, 2.0f * (fish->boundsMax.x - fish->boundsMin.x))
        << "a fish is long along +Z";
}

TEST(MeshLibrary, UnknownNamesAreNullAndAddedMeshesKeepTheFirstOfAName) {
    EXPECT_EQ(MeshLibrary::Find("Teapot"), nullptr);
    MeshData first;
    first.name = "TestTriangle";
    first.vertices = {{{0, 0, 0}}, {{0, 1, 0}}, {{1, 0, 0}}};
    const MeshData& added = MeshLibrary::Add(first);
    MeshData second = first;
    second.vertices.clear();
    const MeshData& again = MeshLibrary::Add(second);
    EXPECT_EQ(&added, &again);
    EXPECT_EQ(MeshLibrary::Find("TestTriangle")->vertices.size(), 3u);
}

}  // namespace
}  // namespace Platform
