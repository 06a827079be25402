/*
 * Plays clips by sampling their tracks at a running time. Play picks a clip, resets the time and
 * samples it once while capturing start values; Update then feeds frame time to Advance, which
 * samples again until the clip ends or wraps. Sample finds each track's target and moves its value
 * through ReadValue and WriteValue, which carry every property as a vec3. _playing is an index
 * into clips, -1 when idle, so clips must not be reordered or shrunk during play.
 */
#include "platform/ui/UIAnimation.hpp"

#include "platform/core/Log.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace Platform {

// The clip ends with its latest track: one of delay 0.2 and duration 0.3 beside one of delay 0 and
// duration 0.4 gives 0.5. Without tracks it is 0.
float UiAnimationClip::Length() const {
    float length = 0;
    for (const UiAnimationTrack& track : tracks) length = std::max(length, track.delay + track.duration);
    return length;
}

const UiAnimationClip* UIAnimation::FindClip(std::string_view clipName) const {
    for (const UiAnimationClip& clip : clips)
        if (clip.name == clipName) return &clip;
    return nullptr;
}

bool UIAnimation::IsPlaying(std::string_view clipName) const {
    return _playing >= 0 && clips[static_cast<size_t>(_playing)].name == clipName;
}

bool UIAnimation::Play(const std::string& clipName) {
    const UiAnimationClip* clip = FindClip(clipName);
    if (!clip) {
        Log::Error("UIAnimation on '" + GetGameObject().Name() + "' has no clip named '" + clipName + "'");
        return false;
    }
    // Set before SetActive below, so that a Start running after the activation finds a clip
    // playing and does not replace it with playOnStart.
    _playing = static_cast<int>(clip - clips.data());
    _time = 0.0f;
    if (clip->activeAtStart.value_or(false)) GetGameObject().SetActive(true);
    Sample(*clip, 0.0f, true);
    return true;
}

void UIAnimation::Stop() {
    _playing = -1;
}

void UIAnimation::Start() {
    // A clip begun through Play before Start is left running.
    if (!playOnStart.empty() && !IsPlaying()) Play(playOnStart);
}

void UIAnimation::Update() {
    Engine& engine = GetGameObject().GetEngine();
    Advance(static_cast<float>(useUnscaledTime ? engine.UnscaledDeltaTime() : engine.DeltaTime()));
}

void UIAnimation::Advance(float seconds) {
    if (_playing < 0) return;
    int index = _playing;
    const UiAnimationClip& clip = clips[static_cast<size_t>(index)];
    float length = clip.Length();
    _time += seconds;
    // Looping keeps the overshoot: at length 0.5 a time of 0.6 wraps to 0.1. A zero length would
    // make fmod return NaN, so such a clip takes the ending path instead.
    if (clip.loop && length > 0) {
        _time = std::fmod(_time, length);
        Sample(clip, _time, false);
        return;
    }
    if (_time < length) {
        Sample(clip, _time, false);
        return;
    }
    // Samples at the exact length rather than the overshot _time, so the latest track lands on u =
    // 1.
    Sample(clip, length, false);
    // Cleared before the handlers run, so a Play called from OnClipEnd is not cancelled here. The
    // name and flag are copied because a handler may change clips, which would leave the clip
    // reference dangling.
    _playing = -1;
    std::string name = clip.name;
    std::optional<bool> activeAtEnd = clip.activeAtEnd;
    // The end handler may start another clip; the deactivation belongs to the one that ended.
    if (activeAtEnd.has_value() && !*activeAtEnd) GetGameObject().SetActive(false);
    OnClipEnd.Invoke(name);
}

void UIAnimation::Sample(const UiAnimationClip& clip, float time, bool captureStart) {
    // One slot per track, in track order; the slot of a target that isn't found stays zero.
    if (captureStart) _startValues.assign(clip.tracks.size(), glm::vec3(0.0f));
    for (size_t i = 0; i < clip.tracks.size(); ++i) {
        const UiAnimationTrack& track = clip.tracks[i];
        // The path is resolved on every sample. A missing target is logged only on the capturing
        // sample from Play, which keeps the log from filling each frame.
        Transform* node = track.target.empty() ? &GetTransform() : GetTransform().Find(track.target);
        if (!node) {
            if (captureStart)
                Log::Error("UIAnimation clip '" + clip.name + "' on '" + GetGameObject().Name() + "': no object at '" +
                           track.target + "'");
            continue;
        }
        GameObject& target = node->GetGameObject();
        // Reading happens in the same pass as writing, so a track on a property that an earlier
        // track has just written captures that new value.
        if (captureStart) _startValues[i] = ReadValue(target, track.property);
        glm::vec3 from = track.hasFrom ? track.from : _startValues[i];
        // Progress within the track: delay 0.1, duration 0.4 and time 0.3 give 0.5. A zero
        // duration avoids the division and steps from 0 to 1 once the delay is reached. Tracks
        // that end before the clip go past 1 here.
        float u = track.duration > 0 ? (time - track.delay) / track.duration : (time >= track.delay ? 1.0f : 0.0f);
        // During its delay a track without a from value writes nothing, leaving the property free
        // for others.
        if (u < 0 && !track.hasFrom) continue;
        WriteValue(target, track.property, glm::mix(from, track.to, EaseEvaluate(track.ease, u)));
    }
}

glm::vec3 UIAnimation::ReadValue(GameObject& target, UiAnimationTrack::Property property) const {
    using P = UiAnimationTrack::Property;
    RectTransform* rect = target.GetComponent<RectTransform>();
    switch (property) {
        case P::AnchoredPosition:
        case P::AnchoredPositionX:
        case P::AnchoredPositionY: {
            glm::vec2 p = rect ? rect->anchoredPosition : glm::vec2(0.0f);
            if (property == P::AnchoredPositionX) return glm::vec3(p.x);
            // Single numbers fill all three components, which is why WriteValue takes even the Y
            // position from value.x.
            if (property == P::AnchoredPositionY) return glm::vec3(p.y);
            return glm::vec3(p, 0.0f);
        }
        case P::Scale:
            return target.GetTransform().LocalScale();
        case P::Alpha: {
            CanvasGroup* group = target.GetComponent<CanvasGroup>();
            // Without a group the object counts as fully opaque, matching the 1 a fade would
            // normally start from.
            return glm::vec3(group ? group->alpha : 1.0f);
        }
        case P::FillAmount: {
            Image* image = target.GetComponent<Image>();
            return glm::vec3(image ? image->fillAmount : 1.0f);
        }
        case P::RotationZ:
            return glm::vec3(target.GetTransform().LocalEulerAngles().z);
        case P::Active:
            return glm::vec3(target.ActiveSelf() ? 1.0f : 0.0f);
    }
    return glm::vec3(0.0f);
}

void UIAnimation::WriteValue(GameObject& target, UiAnimationTrack::Property property, const glm::vec3& value) const {
    using P = UiAnimationTrack::Property;
    RectTransform* rect = target.GetComponent<RectTransform>();
    switch (property) {
        case P::AnchoredPosition:
            if (rect) rect->anchoredPosition = glm::vec2(value);
            break;
        case P::AnchoredPositionX:
            if (rect) rect->anchoredPosition.x = value.x;
            break;
        case P::AnchoredPositionY:
            if (rect) rect->anchoredPosition.y = value.x;
            break;
        case P::Scale:
            target.GetTransform().SetLocalScale(value);
            break;
        case P::Alpha: {
            // Fading needs a canvas group; one is added the first time a clip fades the object.
            CanvasGroup* group = target.GetComponent<CanvasGroup>();
            if (!group) group = &target.AddComponent<CanvasGroup>();
            group->alpha = value.x;
            break;
        }
        case P::FillAmount:
            if (Image* image = target.GetComponent<Image>()) image->fillAmount = value.x;
            break;
        case P::RotationZ: {
            glm::vec3 euler = target.GetTransform().LocalEulerAngles();
            target.GetTransform().SetLocalEulerAngles(glm::vec3(euler.x, euler.y, value.x));
            break;
        }
        case P::Active: {
            const bool active = value.x > 0.5f;
            // Sample runs every frame, so SetActive is called only when the state flips; easing
            // from 0 to 1 flips it once the eased value passes 0.5.
            if (target.ActiveSelf() != active) target.SetActive(active);
            break;
        }
    }
}

}  // namespace Platform
