#pragma once

#include "platform/scene/Component.hpp"

#include <memory>
#include <string>

namespace Platform {

class AudioClip;
class AudioMixerGroup;
class AudioVoice;
class SceneNode;

// A sound source on a scene object: a clip played at a volume and pitch, once or looping, into a
// mixer group. Its voice on the engine's audio service is made when it first plays and let go
// when the component is destroyed; a clone from a template gets its own. Disabling the component
// (or its object) stops it; with playOnAwake it starts whenever it becomes enabled.
//
// Scene settings: "clip" (a clip name of the library), "volume" (0..1), "pitch" (0.01..3),
// "loop", "playOnAwake", "output" (a mixer group name).
class AudioSource final : public ComponentBase<AudioSource> {
public:
    AudioSource() = default;
    ~AudioSource() override;

    // A clone shares the settings, never the voice: two objects must not fight over one sound.
    template <typename V>
    void Fields(V& v) {
        v("clip", _clip, ClipFormat{this});
        v("output", _output, OutputFormat{this});
        v("volume", _volume, Validate([](float volume) { return RangeError(volume, 0.0f, 1.0f); }));
        v("pitch", _pitch, Validate([](float pitch) { return RangeError(pitch, 0.01f, 3.0f); }));
        v("loop", _loop);
        v("playOnAwake", _playOnAwake);
    }

    const std::shared_ptr<const AudioClip>& Clip() const { return _clip; }
    void SetClip(std::shared_ptr<const AudioClip> clip);
    float Volume() const { return _volume; }
    void SetVolume(float volume);
    float Pitch() const { return _pitch; }
    void SetPitch(float pitch);
    bool Loop() const { return _loop; }
    void SetLoop(bool loop);
    bool PlayOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool playOnAwake) { _playOnAwake = playOnAwake; }
    const std::shared_ptr<AudioMixerGroup>& OutputAudioMixerGroup() const { return _output; }
    void SetOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> group);

    // Plays the clip from the start. A source without a clip, or one that is disabled, logs a
    // warning naming its object and stays silent.
    void Play();
    void Stop();
    bool IsPlaying() const;
    // Seconds into the clip; 0 when stopped.
    float Time() const;
    void SetTime(float time);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // A clip or mixer group named in the scene, found in the engine's audio service.
    struct ClipFormat {
        AudioSource* source;
        void Read(const SceneNode& node, std::shared_ptr<const AudioClip>& out) const;
    };
    struct OutputFormat {
        AudioSource* source;
        void Read(const SceneNode& node, std::shared_ptr<AudioMixerGroup>& out) const;
    };
    static std::string RangeError(float value, float low, float high);

    AudioVoice& Voice();

    std::shared_ptr<const AudioClip> _clip;
    std::shared_ptr<AudioMixerGroup> _output;
    float _volume = 1.0f;
    float _pitch = 1.0f;
    bool _loop = false;
    bool _playOnAwake = true;
    std::shared_ptr<AudioVoice> _voice;
};

}  // namespace Platform
