/*
 * Turns simple shapes into flat-shaded triangles appended to the target mesh. Everything ends in
 * Triangle, which places the corners, derives the face normal and paints the vertices; round
 * shapes first make a profile and pass it to Revolve. Transform and colour apply only to parts
 * added after they are set. Bounds are not kept up while building, so ComputeBounds has to run
 * once the vertices are complete.
 */
#include "platform/render/MeshBuilder.hpp"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace Platform {

void MeshData::ComputeBounds() {
    if (vertices.empty()) {
        boundsMin = boundsMax = glm::vec3(0.0f);
        return;
    }
    // Starting from a real vertex keeps the origin out of the box: x values 3 and 5 give 3 to 5,
    // not 0 to 5.
    boundsMin = boundsMax = vertices[0].position;
    for (const MeshVertex& v : vertices) {
        boundsMin = glm::min(boundsMin, v.position);
        boundsMax = glm::max(boundsMax, v.position);
    }
}

void MeshBuilder::Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    // Corners are placed before the normal is taken, so it is right even under uneven scaling,
    // without a separate normal matrix.
    a = glm::vec3(_transform * glm::vec4(a, 1.0f));
    b = glm::vec3(_transform * glm::vec4(b, 1.0f));
    c = glm::vec3(_transform * glm::vec4(c, 1.0f));
    const glm::vec3 cross = glm::cross(b - a, c - a);
    const float length = glm::length(cross);
    // The length is twice the triangle's area; leaving here also avoids dividing by zero below.
    if (length < 1e-8f) return;
    const glm::vec3 normal = cross / length;
    _target.vertices.push_back({a, normal, _color});
    _target.vertices.push_back({b, normal, _color});
    _target.vertices.push_back({c, normal, _color});
}

// Corners go round the outline in winding order and should lie in one plane, or the halves get
// different normals.
void MeshBuilder::Quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
}

void MeshBuilder::Box(const glm::vec3& center, const glm::vec3& size) {
    const glm::vec3 h = size * 0.5f;
    auto p = [&](float x, float y, float z) { return center + glm::vec3(x * h.x, y * h.y, z * h.z); };
    // Each face listed so that its outward normal is cross(b - a, c - a).
    Quad(p(1, -1, -1), p(1, 1, -1), p(1, 1, 1), p(1, -1, 1));      // +X
    Quad(p(-1, -1, 1), p(-1, 1, 1), p(-1, 1, -1), p(-1, -1, -1));  // -X
    Quad(p(-1, 1, -1), p(-1, 1, 1), p(1, 1, 1), p(1, 1, -1));      // +Y
    Quad(p(-1, -1, 1), p(-1, -1, -1), p(1, -1, -1), p(1, -1, 1));  // -Y
    Quad(p(1, -1, 1), p(1, 1, 1), p(-1, 1, 1), p(-1, -1, 1));      // +Z
    Quad(p(-1, -1, -1), p(-1, 1, -1), p(1, 1, -1), p(1, -1, -1));  // -Z
}

// Jitter is asked several times for the same point, so it must give the same answer for the same
// ring and segment, or neighbouring triangles come apart.
void MeshBuilder::Revolve(const std::vector<ProfilePoint>& profile, int segments, const Jitter& jitter) {
    if (profile.size() < 2 || segments < 3) return;
    const int rings = static_cast<int>(profile.size());
    auto point = [&](int ring, int segment) {
        // The last segment's far edge wraps to segment 0, so the seam closes on identical
        // positions.
        const int wrapped = segment % segments;
        const float angle = glm::two_pi<float>() * static_cast<float>(wrapped) / static_cast<float>(segments);
        float radius = profile[static_cast<size_t>(ring)].radius;
        if (jitter) radius *= jitter(ring, wrapped);
        return glm::vec3(radius * std::cos(angle), profile[static_cast<size_t>(ring)].y, radius * std::sin(angle));
    };
    for (int ring = 0; ring + 1 < rings; ++ring) {
        for (int segment = 0; segment < segments; ++segment) {
            const glm::vec3 a = point(ring, segment);
            const glm::vec3 b = point(ring, segment + 1);
            const glm::vec3 c = point(ring + 1, segment + 1);
            const glm::vec3 d = point(ring + 1, segment);
            // Increasing angle runs from +X towards +Z; this order faces outwards.
            Triangle(a, d, c);
            // Where a band starts on the axis, a and b coincide and this half is dropped; where it
            // ends there, d and c coincide and the other half is.
            Triangle(a, c, b);
        }
    }
}

// The first and last profile steps form the caps. y0 must be below y1, or the faces point inwards.
void MeshBuilder::Cylinder(float radius, float y0, float y1, int segments) {
    Revolve({{0, y0}, {radius, y0}, {radius, y1}, {0, y1}}, segments);
}

void MeshBuilder::Cone(float radius, float y0, float apexY, int segments) {
    Revolve({{0, y0}, {radius, y0}, {0, apexY}}, segments);
}

// Rings counts steps from pole to pole, so 8 gives nine profile points 22.5 degrees apart. It
// takes at least 2 to make any surface.
void MeshBuilder::Sphere(float radius, int rings, int segments, float yOffset) {
    std::vector<ProfilePoint> profile;
    for (int i = 0; i <= rings; ++i) {
        const float angle = glm::pi<float>() * static_cast<float>(i) / static_cast<float>(rings);
        profile.push_back({radius * std::sin(angle), yOffset - radius * std::cos(angle)});
    }
    // The float sine of pi is not exactly 0; forcing it closes the pole and lets its empty
    // triangles be skipped.
    profile.front().radius = profile.back().radius = 0.0f;
    Revolve(profile, segments);
}

// Height includes both caps: radius 0.5 and height 2 leave a straight part from -0.5 to 0.5. A
// height below twice the radius gives a sphere.
void MeshBuilder::Capsule(float radius, float height, int rings, int segments) {
    // Two half spheres pulled apart by the straight part; rings counts each half's steps.
    const float half = std::max(0.0f, height * 0.5f - radius);
    std::vector<ProfilePoint> profile;
    for (int i = 0; i <= rings; ++i) {
        const float angle = glm::half_pi<float>() * static_cast<float>(i) / static_cast<float>(rings);
        profile.push_back({radius * std::sin(angle), -half - radius * std::cos(angle)});
    }
    for (int i = 0; i <= rings; ++i) {
        const float angle = glm::half_pi<float>() * static_cast<float>(i) / static_cast<float>(rings);
        profile.push_back({radius * std::cos(angle), half + radius * std::sin(angle)});
    }
    profile.front().radius = profile.back().radius = 0.0f;
    Revolve(profile, segments);
}

}  // namespace Platform
