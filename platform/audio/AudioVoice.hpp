#pragma once

#include "platform/audio/AudioBackend.hpp"

#include <memory>

namespace Platform {

class AudioClip;
class AudioMixerGroup;

// One sound source: a clip with volume, pitch, looping and an output group, played on the backend.
// Made by AudioSystem::CreateVoice; the scene's audio source component owns one. The voice keeps the
// backend alive, so it may outlive the system that made it.
class AudioVoice {
public:
    explicit AudioVoice(std::shared_ptr<AudioBackend> backend);
    ~AudioVoice();
    AudioVoice(const AudioVoice&) = delete;
    AudioVoice& operator=(const AudioVoice&) = delete;

    const std::shared_ptr<const AudioClip>& Clip() const { return _clip; }
    // A different clip stops what is playing, as a record is lifted before another is put on.
    void SetClip(std::shared_ptr<const AudioClip> clip);

    float Volume() const { return _volume; }
    // Clamped to [0, 1]; NaN is refused with a warning.
    void SetVolume(float volume);
    float Pitch() const { return _pitch; }
    // Clamped to [0.01, 3]; playback time runs `pitch` times as fast as real time.
    void SetPitch(float pitch);
    bool Loop() const { return _loop; }
    void SetLoop(bool loop);

    const std::shared_ptr<AudioMixerGroup>& Output() const { return _output; }
    // Null sends straight to the output, untouched by the mixer.
    void SetOutput(std::shared_ptr<AudioMixerGroup> output);

    // Plays the clip from the start (or restarts it). Returns false when there is no clip.
    bool Play();
    void Stop();
    bool IsPlaying() const;
    // Seconds into the clip; 0 when stopped.
    float Time() const;
    void SetTime(float time);

    AudioBackend::VoiceId Id() const { return _id; }

    // Volume times the output group's gain: what the backend is given.
    float EffectiveGain() const;
    // Hands the effective gain to the backend; the system calls it each frame so that mixer
    // changes reach voices that are already playing.
    void RefreshGain();

private:
    std::shared_ptr<AudioBackend> _backend;
    AudioBackend::VoiceId _id = 0;
    std::shared_ptr<const AudioClip> _clip;
    std::shared_ptr<AudioMixerGroup> _output;
    float _volume = 1.0f;
    float _pitch = 1.0f;
    bool _loop = false;
};

}  // namespace Platform
