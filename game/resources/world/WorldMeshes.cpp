/*
 * Builds the tree, rock, bush and fish models from simple coloured solids and puts them in the
 * mesh library. RegisterWorldMeshes passes each name and build function to Add, which runs the
 * function on a fresh mesh and hands the result over.
 */
#include "game/resources/world/WorldMeshes.hpp"

#include "platform/render/MeshBuilder.hpp"
#include "platform/render/MeshLibrary.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using Platform::MeshBuilder;

// A repeatable 0..1 value per integer pair, so the irregular shapes look the same every run.
float Hash01(int a, int b) {
    // Unsigned arithmetic wraps on overflow by definition, which the mixing relies on; signed ints
    // would not allow it.
    uint32_t h = static_cast<uint32_t>(a) * 73856093u ^ static_cast<uint32_t>(b) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    // The low 16 bits divided by 65535 give a value with both 0 and 1 included.
    return static_cast<float>(h & 0xffffu) / 65535.0f;
}

const glm::vec3 kBark{0.45f, 0.30f, 0.18f};
const glm::vec3 kLeaves{0.24f, 0.55f, 0.24f};
const glm::vec3 kLeavesLight{0.33f, 0.64f, 0.28f};
const glm::vec3 kStone{0.56f, 0.55f, 0.53f};
const glm::vec3 kBush{0.22f, 0.50f, 0.22f};
const glm::vec3 kFish{0.55f, 0.66f, 0.78f};
const glm::vec3 kFin{0.42f, 0.52f, 0.66f};

void BuildTree(MeshBuilder& b) {
    b.SetColor(kBark);
    // The trunk ends at 0.8, inside the lower cone that starts at 0.55, and the upper cone starts
    // below the lower one's tip, so no gaps show.
    b.Cylinder(0.12f, 0.0f, 0.8f, 6);
    b.SetColor(kLeaves);
    b.Cone(0.62f, 0.55f, 1.55f, 7);
    b.SetColor(kLeavesLight);
    b.Cone(0.46f, 1.15f, 2.1f, 7);
}

void BuildRock(MeshBuilder& b) {
    b.SetColor(kStone);
    std::vector<MeshBuilder::ProfilePoint> profile{
        {0, 0.0f}, {0.42f, 0.05f}, {0.5f, 0.28f}, {0.36f, 0.52f}, {0, 0.62f}};
    // The factor lies between 0.78 and 1.12 and depends on ring and segment alone.
    b.Revolve(profile, 7, [](int ring, int segment) { return 0.78f + 0.34f * Hash01(ring, segment); });
}

void BuildBush(MeshBuilder& b) {
    b.SetColor(kBush);
    // Each sphere's last argument equals its radius, which rests it on the ground; squashing by
    // 0.8 about y = 0 keeps it there.
    b.SetTransform(glm::scale(glm::mat4(1.0f), {1.0f, 0.8f, 1.0f}));
    b.Sphere(0.42f, 4, 7, 0.42f);
    b.SetColor(kLeavesLight);
    b.SetTransform(glm::translate(glm::mat4(1.0f), {0.32f, 0.0f, 0.1f}) *
                   glm::scale(glm::mat4(1.0f), {1.0f, 0.8f, 1.0f}));
    b.Sphere(0.3f, 4, 6, 0.3f);
    b.SetTransform(glm::translate(glm::mat4(1.0f), {-0.28f, 0.0f, -0.14f}) *
                   glm::scale(glm::mat4(1.0f), {1.0f, 0.8f, 1.0f}));
    b.Sphere(0.28f, 4, 6, 0.28f);
}

void BuildFish(MeshBuilder& b) {
    // Built along +Y and turned so that +Y becomes +Z (the swimming direction).
    const glm::mat4 alongZ = glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(1, 0, 0));
    b.SetColor(kFish);
    // The rightmost matrix acts first, so the body is narrowed across x before turning: its
    // half-width is 0.2 × 0.55 = 0.11.
    b.SetTransform(alongZ * glm::scale(glm::mat4(1.0f), {0.55f, 1.0f, 1.0f}));
    b.Revolve({{0, -0.42f}, {0.12f, -0.3f}, {0.2f, -0.05f}, {0.16f, 0.2f}, {0, 0.42f}}, 6);
    b.SetColor(kFin);
    b.SetTransform(alongZ * glm::scale(glm::mat4(1.0f), {0.15f, 1.0f, 1.0f}));
    // The tail reaches from -0.62 to -0.32 and so overlaps the body, which begins at -0.42.
    b.Revolve({{0, -0.62f}, {0.2f, -0.62f}, {0, -0.32f}}, 6);
}

void Add(const std::string& name, const std::function<void(MeshBuilder&)>& build) {
    // A name already in the library wins, and the build function is not run.
    if (Platform::MeshLibrary::Find(name)) return;
    Platform::MeshData mesh;
    mesh.name = name;
    MeshBuilder builder(mesh);
    build(builder);
    // Bounds come from the finished vertices, so this follows the build and precedes the move.
    mesh.ComputeBounds();
    Platform::MeshLibrary::Add(std::move(mesh));
}

}  // namespace

void RegisterWorldMeshes() {
    Add("Tree", BuildTree);
    Add("Rock", BuildRock);
    Add("Bush", BuildBush);
    Add("Fish", BuildFish);
}
