#include "platform/physics/Collider.hpp"
#include "platform/scene/SceneFile.hpp"

// Scene-file settings of the colliders, kept apart so that code which never loads scene files
// does not link the scene reader.
namespace Platform {

void Collider::LoadCommon(const SceneNode& node) {
    center = node.GetVec3("center", center);
    SetEnabled(node.GetBool("enabled", true));
}

void SphereCollider::Load(const SceneNode& node) {
    LoadCommon(node);
    radius = node.GetFloat("radius", radius);
    if (radius < 0) node.Fail("radius must not be negative");
}

void BoxCollider::Load(const SceneNode& node) {
    LoadCommon(node);
    size = node.GetVec3("size", size);
}

void CapsuleCollider::Load(const SceneNode& node) {
    LoadCommon(node);
    radius = node.GetFloat("radius", radius);
    height = node.GetFloat("height", height);
    direction = node.GetInt("direction", direction);
    if (radius < 0 || height < 0) node.Fail("radius and height must not be negative");
    if (direction < 0 || direction > 2) node.Fail("direction must be 0 (X), 1 (Y) or 2 (Z)");
}

}  // namespace Platform
