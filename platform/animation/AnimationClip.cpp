#include "platform/animation/AnimationClip.hpp"

#include <algorithm>

namespace Platform {
namespace {

// The segment around t and how far into it t lies (0..1, eased when smooth).
template <typename Keys>
bool FindSegment(const Keys& keys, float t, bool smooth, size_t& index, float& blend) {
    if (keys.size() < 2 || t <= keys.front().time) {
        index = 0;
        blend = 0.0f;
        return false;
    }
    if (t >= keys.back().time) {
        index = keys.size() - 1;
        blend = 0.0f;
        return false;
    }
    // Clips have a handful of keys per track: a linear walk beats a binary search here.
    size_t next = 1;
    while (keys[next].time < t) ++next;
    index = next - 1;
    const float span = keys[next].time - keys[index].time;
    blend = span > 0.0f ? (t - keys[index].time) / span : 1.0f;
    if (smooth) blend = blend * blend * (3.0f - 2.0f * blend);
    return true;
}

}  // namespace

glm::vec3 AnimationTrack::SampleVector(float normalizedTime) const {
    if (keys.empty()) return glm::vec3(0.0f);
    size_t index = 0;
    float blend = 0.0f;
    if (!FindSegment(keys, normalizedTime, smooth, index, blend)) return keys[index].value;
    return glm::mix(keys[index].value, keys[index + 1].value, blend);
}

glm::quat AnimationTrack::SampleRotation(float normalizedTime) const {
    if (keys.empty()) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    size_t index = 0;
    float blend = 0.0f;
    if (!FindSegment(keys, normalizedTime, smooth, index, blend)) return keys[index].rotation;
    return BlendRotation(keys[index].rotation, keys[index + 1].rotation, blend);
}

}  // namespace Platform
