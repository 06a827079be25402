#pragma once

#include "platform/core/Event.hpp"
#include "platform/scene/Component.hpp"
#include "platform/tween/Ease.hpp"

#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class SceneNode;

// One animated property of one object of a clip.
struct UiAnimationTrack {
    // Active switches the target on (a value above 0.5) or off, as an overlay that must stop
    // taking taps needs.
    enum class Property {
        AnchoredPosition,
        AnchoredPositionX,
        AnchoredPositionY,
        Scale,
        Alpha,
        FillAmount,
        RotationZ,
        Active
    };

    std::string target;  // path below the animation's object; empty: the object itself
    Property property = Property::Scale;
    glm::vec3 from{0.0f}, to{0.0f};
    bool hasFrom = true;  // without it the track starts from the value it finds
    float delay = 0.0f;
    float duration = 0.25f;
    Ease ease = Ease::OutQuad;
};

// A named interface clip ("ShowTable", "HideBuildingList", ...): tracks that run together.
// activeAtStart / activeAtEnd switch the animation's own object on when the clip starts or off
// when it ends, so a hide clip can put its panel away.
struct UiAnimationClip {
    std::string name;
    std::vector<UiAnimationTrack> tracks;
    bool loop = false;
    std::optional<bool> activeAtStart, activeAtEnd;

    float Length() const;
};

// Plays named interface clips on its object. Play starts a clip from its beginning (replacing
// the one playing) and shows its first frame at once; a clip that ends leaves every property at
// its end value, then raises OnClipEnd with the clip's name. Game time by default, real time
// with useUnscaledTime.
class UIAnimation final : public ComponentBase<UIAnimation> {
public:
    std::vector<UiAnimationClip> clips;
    bool useUnscaledTime = false;
    std::string playOnStart;
    template <typename V>
    void Fields(V& v) {
        v("useUnscaledTime", useUnscaledTime);
        v("playOnStart", playOnStart);
        v("clips", clips, ClipsFormat());
        v.Check(playOnStart.empty() || FindClip(playOnStart), "playOnStart names no clip: '" + playOnStart + "'");
    }
    // Clips with their tracks; a one-track clip may give the track's settings on the clip itself.
    struct ClipsFormat {
        static void Read(const SceneNode& node, std::vector<UiAnimationClip>& out);
    };
    Event<const std::string&> OnClipEnd;

    // False (and an error naming the clip and the object) when there is no such clip.
    bool Play(const std::string& clipName);
    void Stop();
    bool IsPlaying() const { return _playing >= 0; }
    bool IsPlaying(std::string_view clipName) const;
    const UiAnimationClip* FindClip(std::string_view clipName) const;
    // Moves a playing clip on by this many seconds (the frame loop does this in Update).
    void Advance(float seconds);

    void Start() override;
    void Update() override;

private:
    void Sample(const UiAnimationClip& clip, float time, bool captureStart);
    glm::vec3 ReadValue(GameObject& target, UiAnimationTrack::Property property) const;
    void WriteValue(GameObject& target, UiAnimationTrack::Property property, const glm::vec3& value) const;

    int _playing = -1;
    float _time = 0.0f;
    std::vector<glm::vec3> _startValues;
};

}  // namespace Platform
