/*
 * Registers the world's source models, then fetches them by name from the mesh library and checks
 * their shape and how they lie on the axes.
 */
#include "game/resources/world/WorldMeshes.hpp"

#include "platform/render/MeshLibrary.hpp"
#include "tests/support/MeshChecks.hpp"

#include <gtest/gtest.h>

namespace {

TEST(WorldMeshes, TheSourcesModelsAreClosedAndStandOnTheGroundAndTheFishSwimsAlongZ) {
    RegisterWorldMeshes();
    // Counted after the first registration, so the comparison holds whatever meshes the library
    // already had.
    const size_t count = Platform::MeshLibrary::Names().size();
    RegisterWorldMeshes();
    EXPECT_EQ(Platform::MeshLibrary::Names().size(), count) << "a second registration adds nothing";

    for (const char* name : {"Tree", "Rock", "Bush", "Fish"}) {
        SCOPED_TRACE(name);
        const Platform::MeshData* mesh = Platform::MeshLibrary::Find(name);
        ASSERT_NE(mesh, nullptr);
        Platform::Testing::ExpectWellFormedMesh(*mesh, true);
    }
    for (const char* standing : {"Tree", "Rock", "Bush"}) {
        SCOPED_TRACE(standing);
        const Platform::MeshData* mesh = Platform::MeshLibrary::Find(standing);
        EXPECT_NEAR(mesh->boundsMin.y, 0.0f, 1e-4f);
        EXPECT_GT(mesh->boundsMax.y, 0.3f);
    }
    const Platform::MeshData* fish = Platform::MeshLibrary::Find("Fish");
    // Extents are compared, not single coordinates: a fish 0.4 wide has to be more than 0.8 long.
    EXPECT_GT(fish->boundsMax.z - fish->boundsMin.z, 2.0f * (fish->boundsMax.x - fish->boundsMin.x))
        << "a fish is long along +Z";
}

}  // namespace
