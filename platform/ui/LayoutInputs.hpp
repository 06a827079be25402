#pragma once

#include "platform/scene/Ref.hpp"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

namespace Platform {

class RectTransform;
class Transform;

// What one layout of the interface read: the shape of the trees that hold a canvas or a scroll
// view (Engine::TreeVersion), the screen size, and the fields of the widgets it visited. A layout
// is a function of these alone, so while none of them has changed another layout would compute
// the same rectangles and can be left out. Units made and destroyed elsewhere in the scene do
// not count. While those trees keep their shape no widget has been destroyed, so every field is
// still where it was read and is compared in place.
//
// Owned by the interface service; filled during a layout, compared at the start of the next.
class LayoutInputs {
public:
    // A canvas or scroll view of the scene and the version of the tree it is in.
    struct Tree {
        const void* member;
        uint64_t version;
        bool operator==(const Tree& other) const { return member == other.member && version == other.version; }
    };

    // Starts a new record (the one before is dropped).
    void Begin() {
        _fields.clear();
        _bytes.clear();
        _references.clear();
        _transforms.clear();
        _sealed = false;
    }
    // The record is complete: it stands for a layout of these trees at this screen size.
    void Seal(const std::vector<Tree>& trees, int width, int height) {
        _trees = trees;
        _width = width;
        _height = height;
        _sealed = true;
    }
    // The next layout runs in full.
    void Invalidate() { _sealed = false; }

    template <typename T>
    void Field(const T& field) {
        static_assert(std::is_trivially_copyable_v<T>, "fields are compared byte by byte");
        const auto* bytes = reinterpret_cast<const unsigned char*>(&field);
        _bytes.insert(_bytes.end(), bytes, bytes + sizeof(T));
        // A field right after the one before (a widget's anchors, pivot, position, size) joins it.
        if (!_fields.empty()) {
            FieldRead& last = _fields.back();
            if (static_cast<const unsigned char*>(last.at) + last.size == bytes) {
                last.size += sizeof(T);
                return;
            }
        }
        _fields.push_back(FieldRead{&field, sizeof(T), _bytes.size() - sizeof(T)});
    }
    void Reference(const Ref<RectTransform>& reference, const RectTransform* target) {
        _references.push_back(ReferenceRead{&reference, target});
    }
    void Placement(const Transform& transform, const glm::vec3& localScale, const glm::quat& localRotation) {
        _transforms.push_back(TransformRead{&transform, localScale, localRotation});
    }

    // Whether a layout now would read exactly what the sealed record holds.
    bool Unchanged(const std::vector<Tree>& trees, int width, int height) const;

private:
    struct FieldRead {
        const void* at;
        size_t size;
        size_t offset;  // into _bytes
    };
    struct ReferenceRead {
        const Ref<RectTransform>* reference;
        const RectTransform* target;
    };
    struct TransformRead {
        const Transform* transform;
        glm::vec3 localScale;
        glm::quat localRotation;
    };

    std::vector<FieldRead> _fields;
    std::vector<unsigned char> _bytes;
    std::vector<ReferenceRead> _references;
    std::vector<TransformRead> _transforms;
    std::vector<Tree> _trees;
    int _width = 0, _height = 0;
    bool _sealed = false;
};

}  // namespace Platform
