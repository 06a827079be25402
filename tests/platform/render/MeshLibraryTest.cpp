/*
 * Checks the built-in meshes of MeshLibrary against one table, and the rules for looking up and
 * adding meshes by name. Two tests walk kMeshes, one for normals, winding and closedness, the
 * other for size; the last test adds a mesh of its own.
 */
#include "platform/render/MeshLibrary.hpp"

#include "tests/support/MeshChecks.hpp"

#include <gtest/gtest.h>

namespace Platform {
namespace {

// One row of the table: a mesh name, whether its surface has no open edges, and the corners of its
// bounding box.
struct Expected {
    const char* name;
    bool closed;
    glm::vec3 boundsMin;
    glm::vec3 boundsMax;
    bool checkBounds;
};

// The sizes differ between shapes: Cylinder and Capsule are 2 high, from -1 to 1, while Cone is 1
// high. Plane is a flat 10x10 sheet, so it is the one mesh that is not closed.
const Expected kMeshes[] = {
    {"Box", true, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
    {"Sphere", true, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
    {"Cylinder", true, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}, true},
    {"Capsule", true, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}, true},
    {"Cone", true, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
    {"Plane", false, {-5.0f, 0.0f, -5.0f}, {5.0f, 0.0f, 5.0f}, true},
};

TEST(MeshLibrary, EveryMeshHasUnitNormalsMatchingItsWindingAndIsClosed) {
    for (const Expected& expected : kMeshes) {
        SCOPED_TRACE(expected.name);
        const MeshData* mesh = MeshLibrary::Find(expected.name);
        ASSERT_NE(mesh, nullptr);
        Testing::ExpectWellFormedMesh(*mesh, expected.closed);
    }
}

TEST(MeshLibrary, PrimitivesHaveTheirDocumentedSize) {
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
}

TEST(MeshLibrary, UnknownNamesAreNullAndAddedMeshesKeepTheFirstOfAName) {
    EXPECT_EQ(MeshLibrary::Find("Teapot"), nullptr);
    MeshData first;
    first.name = "TestTriangle";
    first.vertices = {{{0, 0, 0}}, {{0, 1, 0}}, {{1, 0, 0}}};
    const MeshData& added = MeshLibrary::Add(first);
    MeshData second = first;
    // Emptying the copy makes a replacement visible: had the second Add won, the lookup below
    // would find 0 vertices instead of 3.
    second.vertices.clear();
    const MeshData& again = MeshLibrary::Add(second);
    EXPECT_EQ(&added, &again);
    EXPECT_EQ(MeshLibrary::Find("TestTriangle")->vertices.size(), 3u);
}

}  // namespace
}  // namespace Platform
