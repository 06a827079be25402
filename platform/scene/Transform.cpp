/*
 * Keeps an object's local placement and derives its world placement on demand. Setters store a
 * local value and raise the node's own version; world setters first convert into the parent's
 * space. World reads go through ValidateWorld or ValidateRotation, which climb to the root,
 * compare the summed versions with the one cached, and derive again on a mismatch. Reparenting
 * goes through AttachTo, which keeps that sum rising so that old caches cannot look current.
 * Parent and child links are plain pointers that this class does not free.
 */
#include "platform/scene/Transform.hpp"

#include "platform/scene/Engine.hpp"
#include "platform/scene/GameObject.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace Platform {

Transform::Transform(GameObject& owner) : _owner(&owner) {
    ShareLife(owner.Life());
}

Transform::~Transform() = default;

const std::string& Transform::Name() const {
    return _owner->Name();
}

// The rightmost factor acts first, so a vector is turned about Z, then X, then Y. QuatToEuler
// relies on exactly this order.
glm::quat Transform::EulerToQuat(const glm::vec3& degrees) {
    glm::vec3 r = glm::radians(degrees);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

glm::vec3 Transform::QuatToEuler(const glm::quat& q) {
    // Inverse of Y * X * Z; angles in [0, 360) as the editor shows them.
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // glm indexes by column, then row. In Y * X * Z the element m[2][1] is -sin(x), hence the sign
    // change; the clamp keeps rounding such as 1.0000001 from making asin return NaN.
    float sx = -m[2][1];
    sx = std::clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Near x = 90 or -90 degrees cos(x) nearly vanishes, and the two atan2 calls above would
        // work on noise. There Y and Z turn about the same axis, so Z is set to 0 and Y takes the
        // whole turn.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    glm::vec3 degrees = glm::degrees(glm::vec3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        float& d = degrees[i];
        // fmod keeps the sign of its input: -90 stays -90 and becomes 270. A tiny negative such as
        // -0.0001 would become 359.9999, so the last step snaps it to 0.
        d = std::fmod(d, 360.0f);
        if (d < 0) d += 360.0f;
        if (d > 359.9995f) d = 0.0f;
    }
    return degrees;
}

// Writes only count: nothing below a moved node is touched. A read adds up the versions along
// the chain of ancestors, bringing each cached matrix on the way up to date, and derives again
// only the matrices whose sum has changed since they were derived. An animated model writes
// several parts of one deep hierarchy every frame, and most of its objects are read once.
uint64_t Transform::Version() const {
    uint64_t version = _version;
    for (const Transform* p = _parent; p; p = p->_parent) version += p->_version;
    return version;
}

// Recursion comes first because the parent's matrix must be current before it is multiplied in.
// With versions 3 above and 2 here the sum is 5; moving the parent makes it 6, which no longer
// matches the cached 5. Const reads write these caches, so reads from several threads need
// ordering from outside.
uint64_t Transform::ValidateWorld() const {
    uint64_t version = _version;
    if (_parent) version += _parent->ValidateWorld();
    if (version != _worldVersion) {
        glm::mat4 local = glm::translate(glm::mat4(1.0f), _localPosition) * glm::mat4_cast(_localRotation) *
                          glm::scale(glm::mat4(1.0f), _localScale);
        _localToWorld = _parent ? _parent->_localToWorld * local : local;
        _worldVersion = version;
    }
    return version;
}

uint64_t Transform::ValidateRotation() const {
    uint64_t version = _version;
    if (_parent) version += _parent->ValidateRotation();
    if (version != _rotationVersion) {
        // Normalizing at every level stops rounding errors from growing down a deep chain. Scale
        // plays no part in this value.
        _worldRotation = _parent ? glm::normalize(_parent->_worldRotation * _localRotation) : _localRotation;
        _rotationVersion = version;
    }
    return version;
}

// The reference points at the cache itself: a later read after a change overwrites it, so copy the
// matrix to keep an old placement.
const glm::mat4& Transform::LocalToWorldMatrix() const {
    ValidateWorld();
    return _localToWorld;
}

// The inverse is computed on every call and not cached; fetch it once when converting many points.
glm::mat4 Transform::WorldToLocalMatrix() const {
    return glm::inverse(LocalToWorldMatrix());
}

void Transform::SetLocalPosition(const glm::vec3& position) {
    _localPosition = position;
    MarkDirty();
}
void Transform::SetLocalRotation(const glm::quat& rotation) {
    _localRotation = glm::normalize(rotation);
    MarkDirty();
}
glm::vec3 Transform::LocalEulerAngles() const {
    return QuatToEuler(_localRotation);
}
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    SetLocalRotation(EulerToQuat(degrees));
}
void Transform::SetLocalScale(const glm::vec3& scale) {
    _localScale = scale;
    MarkDirty();
}

glm::vec3 Transform::Position() const {
    return glm::vec3(LocalToWorldMatrix()[3]);
}

// The target is taken into the parent's space, where local positions live. For a root, local and
// world are the same.
void Transform::SetPosition(const glm::vec3& position) {
    if (_parent)
        SetLocalPosition(glm::vec3(_parent->WorldToLocalMatrix() * glm::vec4(position, 1.0f)));
    else
        SetLocalPosition(position);
}

glm::quat Transform::Rotation() const {
    ValidateRotation();
    return _worldRotation;
}

// World rotation is parent * local, so the local part is inverse(parent) * world.
void Transform::SetRotation(const glm::quat& rotation) {
    if (_parent)
        SetLocalRotation(glm::inverse(_parent->Rotation()) * rotation);
    else
        SetLocalRotation(rotation);
}

glm::vec3 Transform::EulerAngles() const {
    return QuatToEuler(Rotation());
}
void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(EulerToQuat(degrees));
}

// Multiplies the scales axis by axis up the chain: (2,1,1) above (3,1,1) gives (6,1,1). Rotations
// between the levels are not taken into account.
glm::vec3 Transform::LossyScale() const {
    return _parent ? _parent->LossyScale() * _localScale : _localScale;
}

// Both setters convert through the parent alone, so neither result depends on the other.
void Transform::SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

glm::vec3 Transform::Forward() const {
    return glm::normalize(Rotation() * glm::vec3(0, 0, 1));
}
glm::vec3 Transform::Right() const {
    return glm::normalize(Rotation() * glm::vec3(1, 0, 0));
}
glm::vec3 Transform::Up() const {
    return glm::normalize(Rotation() * glm::vec3(0, 1, 0));
}

// The length of the direction does not matter, except that one close to zero leaves the rotation
// unchanged.
void Transform::SetForward(const glm::vec3& direction) {
    LookAt(Position() + direction);
}

void Transform::LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp) {
    glm::vec3 direction = worldPoint - Position();
    // Closer than about 1e-6 units there is no usable direction, and normalizing would divide by
    // almost zero, so the rotation stays.
    if (glm::dot(direction, direction) < 1e-12f) return;
    direction = glm::normalize(direction);
    glm::vec3 up = worldUp;
    // With the default +Y up, looking straight up or down would make the cross product below
    // vanish; +Z then serves as the up direction.
    if (std::fabs(glm::dot(direction, glm::normalize(up))) > 0.9999f) up = glm::vec3(0, 0, 1);
    // Basis with +Z along the direction and +X to the right of it.
    glm::vec3 right = glm::normalize(glm::cross(up, direction));
    glm::vec3 trueUp = glm::cross(direction, right);
    glm::mat3 basis(right, trueUp, direction);
    SetRotation(glm::quat_cast(basis));
}

void Transform::LookAt(const Transform& target, const glm::vec3& worldUp) {
    LookAt(target.Position(), worldUp);
}

// A local offset is turned by the rotation but not scaled, so its length is in world units even on
// a scaled object.
void Transform::Translate(const glm::vec3& offset, bool inWorldSpace) {
    if (inWorldSpace)
        SetPosition(Position() + offset);
    else
        SetPosition(Position() + TransformDirection(offset));
}

// The side of the multiplication picks the axes: delta on the left turns about the world's, on the
// right about the node's own.
void Transform::Rotate(const glm::vec3& eulerDegrees, bool inWorldSpace) {
    glm::quat delta = EulerToQuat(eulerDegrees);
    if (inWorldSpace)
        SetRotation(delta * Rotation());
    else
        SetLocalRotation(_localRotation * delta);
}

glm::vec3 Transform::TransformPoint(const glm::vec3& point) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(point, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& point) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(point, 1.0f));
}
glm::vec3 Transform::TransformDirection(const glm::vec3& direction) const {
    return Rotation() * direction;
}
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& direction) const {
    return glm::inverse(Rotation()) * direction;
}

// Changes only the links and raises no version; AttachTo does that before calling it.
void Transform::DetachFromParent() {
    if (!_parent) return;
    auto& siblings = _parent->_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    _parent = nullptr;
}

void Transform::AttachTo(Transform* parent) {
    // The new ancestors may have changed less often than the old ones: keep the version rising.
    _version = Version() + 1;
    // Both trees change shape: the one the subtree leaves and the one it joins.
    Engine& engine = _owner->GetEngine();
    engine.NoteSceneChange(*_owner);
    DetachFromParent();
    _parent = parent;
    if (parent) parent->_children.push_back(this);
    engine.NoteSceneChange(*_owner);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    // Refuse cycles: a node cannot move below its own subtree.
    for (Transform* p = parent; p; p = p->_parent)
        if (p == this) return;
    // World values and root state have to be taken before AttachTo, since afterwards they would be
    // derived from the new parent.
    glm::vec3 worldPosition = Position();
    glm::quat worldRotation = Rotation();
    glm::vec3 worldScale = LossyScale();
    bool wasRoot = _parent == nullptr;
    AttachTo(parent);
    if (worldPositionStays) {
        if (parent) {
            _localPosition = glm::vec3(parent->WorldToLocalMatrix() * glm::vec4(worldPosition, 1.0f));
            _localRotation = glm::normalize(glm::inverse(parent->Rotation()) * worldRotation);
            glm::vec3 parentScale = parent->LossyScale();
            // An axis on which the parent's scale is 0 cannot be divided out, so it becomes 0.
            for (int i = 0; i < 3; ++i) _localScale[i] = parentScale[i] != 0.0f ? worldScale[i] / parentScale[i] : 0.0f;
        } else {
            _localPosition = worldPosition;
            _localRotation = worldRotation;
            _localScale = worldScale;
        }
    }
    // The local fields were written without their setters, so the version rises here, after the
    // last write.
    MarkDirty();
    _owner->OnParentChanged(wasRoot);
}

size_t Transform::GetSiblingIndex() const {
    if (!_parent) return 0;
    const auto& siblings = _parent->_children;
    return static_cast<size_t>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

// The index counts positions after this node has been taken out: in A, B, C, moving A to 1 gives
// B, A, C. Too large an index is cut to the end, which SetAsLastSibling uses. Placement is
// unaffected, so no version rises.
void Transform::SetSiblingIndex(size_t index) {
    if (!_parent) return;
    auto& siblings = _parent->_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    index = std::min(index, siblings.size());
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), this);
    _owner->GetEngine().NoteSceneChange(*_owner);
}

void Transform::SetAsLastSibling() {
    if (_parent) SetSiblingIndex(_parent->_children.size());
}

// At each level the first child with the name is followed, without going back: if two children are
// called "a" and only the second holds "b", "a/b" yields null. An empty path also yields null, and
// a trailing slash is ignored.
Transform* Transform::Find(std::string_view path) const {
    const Transform* node = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : node->_children)
            if (child->Name() == part) {
                next = child;
                break;
            }
        if (!next) return nullptr;
        node = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return node == this ? nullptr : const_cast<Transform*>(node);
}

// A child's whole subtree is searched before the next sibling, so a deep match under the first
// child wins over a direct second child.
Transform* Transform::FindDeep(std::string_view name) const {
    for (Transform* child : _children) {
        if (child->Name() == name) return child;
        if (Transform* found = child->FindDeep(name)) return found;
    }
    return nullptr;
}

// The walk starts at this node, so a transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* p = this; p; p = p->_parent)
        if (p == &ancestor) return true;
    return false;
}

Transform* Transform::Root() {
    Transform* node = this;
    while (node->_parent) node = node->_parent;
    return node;
}

}  // namespace Platform
