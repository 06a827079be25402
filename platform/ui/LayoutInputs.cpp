#include "platform/ui/LayoutInputs.hpp"

#include "platform/scene/Transform.hpp"
#include "platform/ui/RectTransform.hpp"

namespace Platform {

bool LayoutInputs::Unchanged(uint64_t sceneVersion, int width, int height) const {
    // The version first: only while it holds are the objects read last time all still alive.
    if (!_sealed || sceneVersion != _sceneVersion || width != _width || height != _height) return false;
    for (const FieldRead& field : _fields)
        if (std::memcmp(field.at, _bytes.data() + field.offset, field.size) != 0) return false;
    for (const ReferenceRead& read : _references)
        if (read.reference->Get() != read.target) return false;
    for (const TransformRead& read : _transforms)
        if (read.transform->LocalScale() != read.localScale || read.transform->LocalRotation() != read.localRotation)
            return false;
    return true;
}

}  // namespace Platform
