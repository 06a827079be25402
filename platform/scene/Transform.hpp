#pragma once

#include "platform/scene/Ref.hpp"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class GameObject;

// Placement of an object: a local position, rotation and scale relative to its parent, with the
// world placement derived when read and cached under the version it was derived for. Axes follow the game's
// convention: +Y up, +Z forward, +X right; Euler angles are degrees applied Z, then X, then Y.
// Part of its GameObject and shares its lifetime.
class Transform final : public Object {
public:
    explicit Transform(GameObject& owner);
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;
    ~Transform() override;

    GameObject& GetGameObject() const { return *_owner; }
    const std::string& Name() const;

    // Hierarchy
    Transform* Parent() const { return _parent; }
    void SetParent(Transform* parent, bool worldPositionStays = true);
    size_t ChildCount() const { return _children.size(); }
    Transform* GetChild(size_t index) const { return _children.at(index); }
    const std::vector<Transform*>& Children() const { return _children; }
    size_t GetSiblingIndex() const;
    void SetSiblingIndex(size_t index);
    void SetAsLastSibling();
    // A direct child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    // Depth-first search of the whole subtree (this object excluded).
    Transform* FindDeep(std::string_view name) const;
    bool IsChildOf(const Transform& ancestor) const;
    Transform* Root();

    // Local placement
    glm::vec3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(const glm::vec3& position);
    glm::quat LocalRotation() const { return _localRotation; }
    void SetLocalRotation(const glm::quat& rotation);
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);
    glm::vec3 LocalScale() const { return _localScale; }
    void SetLocalScale(const glm::vec3& scale);

    // World placement
    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& position);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& rotation);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    glm::vec3 LossyScale() const;
    void SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);

    glm::vec3 Forward() const;
    glm::vec3 Right() const;
    glm::vec3 Up() const;
    void SetForward(const glm::vec3& direction);
    void LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp = glm::vec3(0, 1, 0));
    void LookAt(const Transform& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));
    void Translate(const glm::vec3& offset, bool inWorldSpace = false);
    void Rotate(const glm::vec3& eulerDegrees, bool inWorldSpace = false);

    const glm::mat4& LocalToWorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& point) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& point) const;
    glm::vec3 TransformDirection(const glm::vec3& direction) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& direction) const;

    // Raised on every change of placement of this node or one above it, before any read.
    uint64_t Version() const;

    static glm::quat EulerToQuat(const glm::vec3& degrees);
    static glm::vec3 QuatToEuler(const glm::quat& rotation);

private:
    friend class GameObject;
    friend class Engine;
    void MarkDirty() { ++_version; }
    void DetachFromParent();
    // Links this node below `parent` (or makes it a root) with its version rising, so that no
    // cached world placement below it stays valid; the local values are left as they are.
    void AttachTo(Transform* parent);
    // Brings the cached world placement up to date and returns the version it belongs to.
    uint64_t ValidateWorld() const;
    // The same for the world rotation, kept apart from the matrix (it is read on its own far
    // more often: joints and movers turn things every step).
    uint64_t ValidateRotation() const;

    static constexpr uint64_t kNeverDerived = ~uint64_t{0};

    GameObject* _owner;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _localScale{1.0f};
    mutable glm::mat4 _localToWorld{1.0f};
    // Own changes (plus, after a move to another parent, the version it had before); a node's
    // version is the sum along its chain of ancestors, which rises with every change above.
    uint64_t _version = 0;
    mutable uint64_t _worldVersion = kNeverDerived;
    mutable glm::quat _worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable uint64_t _rotationVersion = kNeverDerived;
};

}  // namespace Platform
