/*
 * Holds one source's clip, volume, pitch, loop flag and output group, and drives a single backend
 * voice through its id. The constructor claims that voice and the destructor gives it back.
 * Settings are kept here as well as sent on, so Play can hand over the full set before it starts
 * the clip.
 */
#include "platform/audio/AudioVoice.hpp"

#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioMixer.hpp"
#include "platform/core/Log.hpp"

#include <algorithm>
#include <cmath>

namespace Platform {

AudioVoice::AudioVoice(std::shared_ptr<AudioBackend> backend) : _backend(std::move(backend)) {
    _id = _backend->CreateVoice();
}

AudioVoice::~AudioVoice() {
    _backend->DestroyVoice(_id);
}

void AudioVoice::SetClip(std::shared_ptr<const AudioClip> clip) {
    // Setting the clip already held returns early, so a sound in progress plays on.
    if (clip == _clip) return;
    _clip = std::move(clip);
    _backend->Stop(_id);
}

void AudioVoice::SetVolume(float volume) {
    // The NaN test comes first because std::clamp would let NaN through: its comparisons with NaN
    // are all false.
    if (std::isnan(volume)) {
        Log::Warning("Audio source volume must be a number, got NaN; it stays at " + std::to_string(_volume));
        return;
    }
    _volume = std::clamp(volume, 0.0f, 1.0f);
    RefreshGain();
}

void AudioVoice::SetPitch(float pitch) {
    if (std::isnan(pitch)) {
        Log::Warning("Audio source pitch must be a number, got NaN; it stays at " + std::to_string(_pitch));
        return;
    }
    _pitch = std::clamp(pitch, 0.01f, 3.0f);
    _backend->SetPitch(_id, _pitch);
}

void AudioVoice::SetLoop(bool loop) {
    _loop = loop;
    _backend->SetLooping(_id, loop);
}

void AudioVoice::SetOutput(std::shared_ptr<AudioMixerGroup> output) {
    _output = std::move(output);
    RefreshGain();
}

bool AudioVoice::Play() {
    if (!_clip) return false;
    // The group's gain may have changed since the last refresh, so it is worked out anew before
    // the first sample sounds.
    RefreshGain();
    _backend->SetPitch(_id, _pitch);
    _backend->SetLooping(_id, _loop);
    _backend->Play(_id, _clip);
    return true;
}

void AudioVoice::Stop() {
    _backend->Stop(_id);
}

bool AudioVoice::IsPlaying() const {
    return _backend->IsPlaying(_id);
}

float AudioVoice::Time() const {
    return static_cast<float>(_backend->Time(_id));
}

void AudioVoice::SetTime(float time) {
    if (std::isnan(time)) return;
    _backend->SetTime(_id, time);
}

float AudioVoice::EffectiveGain() const {
    return _volume * (_output ? _output->EffectiveGain() : 1.0f);
}

void AudioVoice::RefreshGain() {
    _backend->SetGain(_id, EffectiveGain());
}

}  // namespace Platform
