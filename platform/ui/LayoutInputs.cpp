#include "platform/ui/LayoutInputs.hpp"

#include "platform/scene/Transform.hpp"
#include "platform/ui/RectTransform.hpp"

namespace Platform {
namespace {

// The fields are small (a flag, a float, a vector): comparisons of a fixed size compile to a
// load and a compare, where a call per field cost more than the rest of the check.
template <size_t N>
bool SameBytes(const void* a, const void* b) {
    return std::memcmp(a, b, N) == 0;
}

bool Same(const void* at, const unsigned char* kept, size_t size) {
    switch (size) {
        case 1:
            return SameBytes<1>(at, kept);
        case 4:
            return SameBytes<4>(at, kept);
        case 8:
            return SameBytes<8>(at, kept);
        case 12:
            return SameBytes<12>(at, kept);
        case 16:
            return SameBytes<16>(at, kept);
        default:
            return std::memcmp(at, kept, size) == 0;
    }
}

}  // namespace

bool LayoutInputs::Unchanged(const std::vector<Tree>& trees, int width, int height) const {
    // The trees first: only while they hold are the objects read last time all still alive.
    if (!_sealed || trees != _trees || width != _width || height != _height) return false;
    for (const FieldRead& field : _fields)
        if (!Same(field.at, _bytes.data() + field.offset, field.size)) return false;
    for (const ReferenceRead& read : _references)
        if (read.reference->Get() != read.target) return false;
    for (const TransformRead& read : _transforms)
        if (read.transform->LocalScale() != read.localScale || read.transform->LocalRotation() != read.localRotation)
            return false;
    return true;
}

}  // namespace Platform
