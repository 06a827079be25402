/*
 * Intersects rays with spheres, boxes and capsules placed by their object's transform. Sphere and
 * capsule are scaled into world space and solved there with RaySphere; the box is solved in its
 * own local space. Sphere and capsule need a ray direction of length 1, because they use the ray
 * parameter as the distance. A miss leaves the hit untouched; a hit fills in distance, point and
 * normal, but not the collider field.
 */
#include "platform/physics/Collider.hpp"

#include "platform/scene/Transform.hpp"

#include <algorithm>
#include <cmath>

namespace Platform {
namespace {

float MaxAbs(float a, float b) {
    return std::max(std::fabs(a), std::fabs(b));
}

// Nearest non-negative root of a ray against a sphere, or a negative number.
float RaySphere(const glm::vec3& origin, const glm::vec3& dir, const glm::vec3& centre, float radius) {
    glm::vec3 oc = origin - centre;
    float b = glm::dot(oc, dir);
    // c is negative when the origin is inside. Head-on from 5 away at radius 1: b = -5, c = 24, h
    // = 1, so t = 5 - 1 = 4.
    float c = glm::dot(oc, oc) - radius * radius;
    float h = b * b - c;
    if (h < 0) return -1.0f;
    h = std::sqrt(h);
    float t = -b - h;
    // A ray starting inside the shape hits it at once.
    if (t < 0) t = (c <= 0) ? 0.0f : -1.0f;
    return t;
}

}  // namespace

bool SphereCollider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    const Transform& t = GetTransform();
    glm::vec3 scale = t.LossyScale();
    // The largest axis scale sets the radius, so the shape stays a sphere: 0.5 under scale (1, 2,
    // -3) becomes 1.5.
    float worldRadius = radius * std::max(MaxAbs(scale.x, scale.y), std::fabs(scale.z));
    glm::vec3 centre = t.TransformPoint(center);
    float distance = RaySphere(ray.origin, ray.direction, centre, worldRadius);
    if (distance < 0 || distance > maxDistance) return false;
    hit.distance = distance;
    hit.point = ray.GetPoint(distance);
    glm::vec3 n = hit.point - centre;
    hit.normal = glm::length(n) > 1e-6f ? glm::normalize(n) : -ray.direction;
    return true;
}

bool BoxCollider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    // The slab test runs in the box's local space, where it is axis-aligned; distances are
    // measured back in world space, since a scaled transform stretches them.
    const Transform& t = GetTransform();
    glm::mat4 toLocal = t.WorldToLocalMatrix();
    glm::vec3 origin = glm::vec3(toLocal * glm::vec4(ray.origin, 1.0f)) - center;
    glm::vec3 dir = glm::vec3(toLocal * glm::vec4(ray.direction, 0.0f));
    glm::vec3 half = glm::abs(size) * 0.5f;
    float tNear = -INFINITY, tFar = INFINITY;
    int nearAxis = -1;
    float nearSign = 0;
    for (int axis = 0; axis < 3; ++axis) {
        // Parallel to this pair of faces: dividing would blow up, and the ray can only hit if it
        // starts between them.
        if (std::fabs(dir[axis]) < 1e-12f) {
            if (origin[axis] < -half[axis] || origin[axis] > half[axis]) return false;
            continue;
        }
        float t1 = (-half[axis] - origin[axis]) / dir[axis];
        float t2 = (half[axis] - origin[axis]) / dir[axis];
        // The entry face is the low one unless the ray runs towards negative values; the swap then
        // makes it the high one, with an outward normal of +1.
        float sign = -1.0f;
        if (t1 > t2) {
            std::swap(t1, t2);
            sign = 1.0f;
        }
        if (t1 > tNear) {
            tNear = t1;
            nearAxis = axis;
            nearSign = sign;
        }
        tFar = std::min(tFar, t2);
        if (tNear > tFar) return false;
    }
    if (tFar < 0) return false;
    // A negative tNear means the ray starts inside: the hit is at its origin and the normal faces
    // against the ray.
    float tLocal = std::max(tNear, 0.0f);
    glm::vec3 localPoint = origin + dir * tLocal + center;
    glm::vec3 worldPoint = t.TransformPoint(localPoint);
    float distance = glm::length(worldPoint - ray.origin);
    if (distance > maxDistance) return false;
    hit.distance = distance;
    hit.point = worldPoint;
    glm::vec3 localNormal(0.0f);
    if (nearAxis >= 0 && tNear >= 0)
        localNormal[nearAxis] = nearSign;
    else
        localNormal = -dir;
    // Normals go through the inverse transpose so that scaled boxes keep them perpendicular.
    glm::vec3 n = glm::vec3(glm::transpose(toLocal) * glm::vec4(localNormal, 0.0f));
    hit.normal = glm::length(n) > 1e-9f ? glm::normalize(n) : -ray.direction;
    return true;
}

bool CapsuleCollider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    const Transform& t = GetTransform();
    int axis = std::clamp(direction, 0, 2);
    glm::vec3 scale = t.LossyScale();
    float axisScale = std::fabs(scale[axis]);
    float sideScale = MaxAbs(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    float r = radius * sideScale;
    // Distance from the middle to each cap's centre: height 2 and radius 0.5 give 0.5. A height
    // under twice the radius gives 0, leaving a plain sphere.
    float halfSegment = std::max(0.0f, height * axisScale * 0.5f - r);
    glm::vec3 localAxis(0.0f);
    localAxis[axis] = 1.0f;
    glm::vec3 centre = t.TransformPoint(center);
    glm::vec3 up = t.TransformDirection(localAxis);
    up = glm::length(up) > 1e-9f ? glm::normalize(up) : glm::vec3(0, 1, 0);
    glm::vec3 a = centre - up * halfSegment;
    glm::vec3 b = centre + up * halfSegment;

    // Ray against the side cylinder, then against the two end spheres; the nearest wins.
    float best = INFINITY;
    glm::vec3 ba = b - a, oa = ray.origin - a;
    float baba = glm::dot(ba, ba), bard = glm::dot(ba, ray.direction), baoa = glm::dot(ba, oa);
    float rdoa = glm::dot(ray.direction, oa), oaoa = glm::dot(oa, oa);
    if (baba > 1e-12f) {
        // Near 0 when the ray runs along the axis; it can then enter only through an end sphere.
        float qa = baba - bard * bard;
        float qb = baba * rdoa - baoa * bard;
        float qc = baba * oaoa - baoa * baoa - r * r * baba;
        float h = qb * qb - qa * qc;
        if (qa > 1e-12f && h >= 0) {
            float tc = (-qb - std::sqrt(h)) / qa;
            float y = baoa + tc * bard;
            // y is the position along the axis times its length; outside 0 to baba the point
            // belongs to a cap, not the side.
            if (tc >= 0 && y > 0 && y < baba) best = tc;
        }
    }
    for (const glm::vec3& end : {a, b}) {
        float ts = RaySphere(ray.origin, ray.direction, end, r);
        if (ts >= 0) best = std::min(best, ts);
    }
    if (!(best <= maxDistance)) return false;
    hit.distance = best;
    hit.point = ray.GetPoint(best);
    float along = std::clamp(glm::dot(hit.point - a, up), 0.0f, halfSegment * 2.0f);
    // Measured from the nearest point of the middle line, which gives the right normal for side
    // and caps alike.
    glm::vec3 n = hit.point - (a + up * along);
    hit.normal = glm::length(n) > 1e-6f ? glm::normalize(n) : -ray.direction;
    return true;
}

}  // namespace Platform
