#pragma once

#include "platform/animation/AnimationClip.hpp"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// Animation data that cannot be used: the message names the file and the JSON path.
class AnimationDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class AnimatorParameterType { Trigger, Float };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Trigger;
    float defaultValue = 0.0f;
};

// A state plays one clip, looping or once (holding its last frame), at `speed` times the value
// of a float parameter when `speedParameter` names one.
struct AnimatorStateInfo {
    std::string name;
    int clip = 0;
    bool loop = true;
    float speed = 1.0f;
    int speedParameter = -1;
    bool hasExitTime = false;  // some transition leaves this state by exit time
};

// A change of state, cross-fading over `duration` seconds. It starts on the update after its
// trigger is set (the trigger is consumed then) and, with an `exitTime`, not before the state has
// played that many normalised passes; one with only an exit time leaves a state when it has
// played out. `from` < 0 is "any state": such transitions are looked at first, from every state.
// A transition to the state already playing is taken only with `canTransitionToSelf`; otherwise
// its trigger is consumed and the state plays on, so asking twice for the same state is harmless.
struct AnimatorTransition {
    int from = -1;
    int to = 0;
    int trigger = -1;
    float exitTime = -1.0f;
    float duration = 0.1f;
    bool canTransitionToSelf = false;
};

// Where a clip's track writes: a part of the model and one of its properties.
struct AnimatorTrackBinding {
    int part = 0;
    AnimationProperty property = AnimationProperty::Rotation;
};

// An animation state machine with its clips, as authored in a data file; immutable once built
// and shared by every model that uses it. The parts the clips move are collected into one list
// (`parts`) so that a model binds each part once.
class AnimatorController {
public:
    struct Part {
        std::string path;
        bool position = false, rotation = false, scale = false;  // which properties any clip moves
    };

    std::vector<AnimatorParameter> parameters;
    std::vector<AnimationClip> clips;
    std::vector<AnimatorStateInfo> states;
    std::vector<AnimatorTransition> transitions;
    int defaultState = 0;
    std::vector<Part> parts;
    // Per clip, per track.
    std::vector<std::vector<AnimatorTrackBinding>> bindings;

    int FindParameter(std::string_view name) const;
    int FindState(std::string_view name) const;
    int FindClip(std::string_view name) const;

    // From the controller's JSON (see the format in AnimatorController.cpp); `source` names it in
    // errors. Throws AnimationDataError.
    static std::shared_ptr<const AnimatorController> Parse(const nlohmann::json& json, const std::string& source);
    static std::shared_ptr<const AnimatorController> ParseText(const std::string& text, const std::string& source);
    // A controller file, read once per run and shared after that.
    static std::shared_ptr<const AnimatorController> LoadFile(const std::string& path);

    // Fills `parts` and `bindings` from the clips (Parse does this; code that builds a
    // controller by hand calls it once done).
    void BindParts();
};

}  // namespace Platform
