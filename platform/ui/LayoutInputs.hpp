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

// What one layout of the interface read: the scene's shape (Engine::SceneVersion), the screen
// size, and the fields of the widgets it visited. A layout is a function of these alone, so while
// none of them has changed another layout would compute the same rectangles and can be left out.
// While the scene's shape is unchanged no widget has been destroyed, so every field is still
// where it was read and is compared in place.
//
// Owned by the interface service; filled during a layout, compared at the start of the next.
class LayoutInputs {
public:
    // Starts a new record (the one before is dropped).
    void Begin() {
        _fields.clear();
        _bytes.clear();
        _references.clear();
        _transforms.clear();
        _sealed = false;
    }
    // The record is complete: it stands for a layout at this scene version and screen size.
    void Seal(uint64_t sceneVersion, int width, int height) {
        _sceneVersion = sceneVersion;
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
        _fields.push_back(FieldRead{&field, sizeof(T), _bytes.size()});
        _bytes.insert(_bytes.end(), bytes, bytes + sizeof(T));
    }
    void Reference(const Ref<RectTransform>& reference, const RectTransform* target) {
        _references.push_back(ReferenceRead{&reference, target});
    }
    void Placement(const Transform& transform, const glm::vec3& localScale, const glm::quat& localRotation) {
        _transforms.push_back(TransformRead{&transform, localScale, localRotation});
    }

    // Whether a layout now would read exactly what the sealed record holds.
    bool Unchanged(uint64_t sceneVersion, int width, int height) const;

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
    uint64_t _sceneVersion = 0;
    int _width = 0, _height = 0;
    bool _sealed = false;
};

}  // namespace Platform
