#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string>
#include <vector>

namespace Platform {

// The rotation between a and b at t, the short way: a normalised blend of the two, which for
// the small steps between keys and cross-fade ends is indistinguishable from a slerp and needs
// no trigonometry (a thousand models sample several rotations each every frame).
inline glm::quat BlendRotation(const glm::quat& a, const glm::quat& b, float t) {
    const glm::quat end = glm::dot(a, b) < 0.0f ? -b : b;
    return glm::normalize(a * (1.0f - t) + end * t);
}

// Which local property of a model part a track moves.
enum class AnimationProperty { Position, Rotation, Scale };

// One keyed value of a track at a normalised time of its clip (0 = start, 1 = end). Rotations
// are stored as quaternions (authored as Euler degrees) so that they interpolate the short way.
struct AnimationKey {
    float time = 0.0f;
    glm::vec3 value{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// The keys of one property of one part, in time order. The part is named by its path below the
// animated object ("Body/ArmL"); an empty path is the object itself. Between keys the value is
// interpolated (smoothly when `smooth`, so strokes ease in and out; else linearly); before the
// first key and after the last the value holds.
struct AnimationTrack {
    std::string path;
    AnimationProperty property = AnimationProperty::Rotation;
    bool smooth = true;
    std::vector<AnimationKey> keys;

    // Position and scale.
    glm::vec3 SampleVector(float normalizedTime) const;
    glm::quat SampleRotation(float normalizedTime) const;
};

// A call a clip makes at a normalised time of each pass: the name of a function of the model's
// components ("AnimEvent_StartAction").
struct AnimationEvent {
    float time = 0.0f;
    std::string function;
};

// A clip: keyed local transforms of a model's parts over `length` seconds, and named events.
// Immutable once built; shared by every model that plays it.
struct AnimationClip {
    std::string name;
    float length = 1.0f;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;  // in time order
};

}  // namespace Platform
