/*
 * Holds a scene object's sound settings and passes them to a voice that is created only when
 * playback first needs it. Setters store the value and forward it if the voice exists; Voice()
 * copies all the stored settings into a new one. A new setting therefore has to be handled in both
 * places. Disabling stops the voice but keeps it for the next start, while destruction lets it go.
 */
#include "platform/audio/AudioSource.hpp"

#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioMixer.hpp"
#include "platform/audio/AudioService.hpp"
#include "platform/audio/AudioVoice.hpp"
#include "platform/core/Log.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/SceneFile.hpp"

#include <algorithm>
#include <cmath>

namespace Platform {

AudioSource::~AudioSource() = default;

// An empty result means the value is accepted. NaN fails both comparisons and so yields an error
// text.
std::string AudioSource::RangeError(float value, float low, float high) {
    if (value >= low && value <= high) return "";
    return "must be between " + std::to_string(low) + " and " + std::to_string(high) + ", got " + std::to_string(value);
}

void AudioSource::ClipFormat::Read(const SceneNode& node, std::shared_ptr<const AudioClip>& out) const {
    const std::string name = node.AsString();
    // An empty name leaves the current clip in place and is no error.
    if (name.empty()) return;
    out = source->GetGameObject().GetEngine().Service<AudioService>().Clips().Find(name);
    if (!out) node.Fail("no audio clip named \"" + name + "\"");
}

void AudioSource::OutputFormat::Read(const SceneNode& node, std::shared_ptr<AudioMixerGroup>& out) const {
    const std::string name = node.AsString();
    if (name.empty()) return;
    // The lookup happens while the scene is read, so the group must already be in the mixer by
    // then.
    out = source->GetGameObject().GetEngine().Service<AudioService>().Mixer().FindGroup(name);
    if (!out) node.Fail("no audio mixer group named \"" + name + "\"");
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    _clip = std::move(clip);
    if (_voice) _voice->SetClip(_clip);
}

void AudioSource::SetVolume(float volume) {
    if (std::isnan(volume)) {
        Log::Warning("Audio source on \"" + Name() + "\": volume must be a number, got NaN");
        return;
    }
    _volume = std::clamp(volume, 0.0f, 1.0f);
    if (_voice) _voice->SetVolume(_volume);
}

void AudioSource::SetPitch(float pitch) {
    if (std::isnan(pitch)) {
        Log::Warning("Audio source on \"" + Name() + "\": pitch must be a number, got NaN");
        return;
    }
    // Out-of-range values are clamped here, whereas scene files get an error for them. The lower
    // bound keeps the pitch above zero.
    _pitch = std::clamp(pitch, 0.01f, 3.0f);
    if (_voice) _voice->SetPitch(_pitch);
}

void AudioSource::SetLoop(bool loop) {
    _loop = loop;
    if (_voice) _voice->SetLoop(loop);
}

void AudioSource::SetOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> group) {
    _output = std::move(group);
    if (_voice) _voice->SetOutput(_output);
}

void AudioSource::Play() {
    if (!IsActiveAndEnabled()) {
        Log::Warning("Audio source on \"" + Name() + "\" cannot play while disabled");
        return;
    }
    if (!_clip) {
        Log::Warning("Audio source on \"" + Name() + "\" has no clip to play");
        return;
    }
    Voice().Play();
}

void AudioSource::Stop() {
    if (_voice) _voice->Stop();
}

bool AudioSource::IsPlaying() const {
    return _voice && _voice->IsPlaying();
}

float AudioSource::Time() const {
    return _voice ? _voice->Time() : 0.0f;
}

void AudioSource::SetTime(float time) {
    // Without a voice the position is dropped, not remembered for a later Play.
    if (_voice) _voice->SetTime(time);
}

void AudioSource::OnEnable() {
    // Having no clip is normal here, so unlike Play() this start is skipped without a warning.
    if (_playOnAwake && _clip) Voice().Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    // The audio system lists voices by weak pointer, so this source's reference does not outlive
    // the component there.
    _voice.reset();
}

AudioVoice& AudioSource::Voice() {
    if (!_voice) {
        // Creating the voice late means a source that never plays takes none from the system.
        _voice = GetGameObject().GetEngine().Service<AudioService>().System().CreateVoice();
        _voice->SetClip(_clip);
        _voice->SetVolume(_volume);
        _voice->SetPitch(_pitch);
        _voice->SetLoop(_loop);
        _voice->SetOutput(_output);
    }
    return *_voice;
}

}  // namespace Platform
