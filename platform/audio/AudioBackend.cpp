/*
 * Keeps the table of voices and their clocks, and tells a derived backend about changes through
 * hooks. Calls that change a voice update its record first and then call the hook, so the hook
 * sees the new state. Update moves the playing clocks without asking the device. Unknown ids are
 * ignored by the setters and read as stopped or 0.
 */
#include "platform/audio/AudioBackend.hpp"

#include "platform/audio/AudioClip.hpp"
#include "platform/audio/NullAudioBackend.hpp"
#include "platform/audio/OpenAlAudioBackend.hpp"
#include "platform/core/Log.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace Platform {

// A silent run returns before any opener is called. If opening fails without a reason, a general
// one is put into the warning.
std::shared_ptr<AudioBackend> AudioBackend::Create(AudioOutput output, const DeviceOpener& openDevice) {
    if (output == AudioOutput::Silent) return std::make_shared<NullAudioBackend>();
    std::string reason;
    std::shared_ptr<AudioBackend> device = openDevice ? openDevice(reason) : OpenAlAudioBackend::Open(reason);
    if (device) return device;
    if (reason.empty()) reason = "the device did not open";
    Log::Warning("No sound device (" + reason + "); sound is off, playback times still advance");
    return std::make_shared<NullAudioBackend>();
}

// Ids count up from 1 and are not reused when a voice is destroyed, so an old id does not come to
// mean a newer voice.
AudioBackend::VoiceId AudioBackend::CreateVoice() {
    VoiceId id = _nextId++;
    _voices.emplace(id, Voice{});
    OnVoiceCreated(id);
    return id;
}

// The hook runs after the erase, so Voices() no longer holds the id by then.
void AudioBackend::DestroyVoice(VoiceId id) {
    if (_voices.erase(id) == 0) return;
    OnVoiceDestroyed(id);
}

void AudioBackend::Play(VoiceId id, std::shared_ptr<const AudioClip> clip, double fromTime) {
    Voice* voice = Find(id);
    if (!voice) return;
    voice->clip = std::move(clip);
    // A null or empty clip ends whatever the voice was playing; the stop hook runs only if it was
    // in fact playing.
    if (!voice->clip || voice->clip->SampleCount() == 0) {
        bool wasPlaying = voice->playing;
        voice->playing = false;
        voice->time = 0.0;
        if (wasPlaying) OnVoiceStopped(id);
        return;
    }
    double length = voice->clip->LengthSeconds();
    voice->time = std::clamp(fromTime, 0.0, length);
    // Starting a 2 s clip at 5 s clamps to 2: a looping voice then begins at 0, while any other
    // counts as finished and is stopped.
    if (voice->time >= length) voice->time = voice->looping ? 0.0 : length;
    voice->playing = voice->time < length;
    if (voice->playing) {
        OnVoiceStarted(id, *voice);
    } else {
        voice->time = 0.0;
        OnVoiceStopped(id);
    }
}

// Calls the hook even for a voice already marked as stopped. Update ends a voice without that
// hook, so this call is what tells the device to drop a tail it still holds.
void AudioBackend::Stop(VoiceId id) {
    Voice* voice = Find(id);
    if (!voice) return;
    voice->playing = false;
    voice->time = 0.0;
    OnVoiceStopped(id);
}

void AudioBackend::SetGain(VoiceId id, float gain) {
    Voice* voice = Find(id);
    // An equal value returns early, so setting the same gain each frame does not reach the device.
    if (!voice || voice->gain == gain) return;
    voice->gain = gain;
    OnVoiceChanged(id, *voice);
}

void AudioBackend::SetPitch(VoiceId id, float pitch) {
    Voice* voice = Find(id);
    if (!voice || voice->pitch == pitch) return;
    voice->pitch = pitch;
    OnVoiceChanged(id, *voice);
}

void AudioBackend::SetLooping(VoiceId id, bool looping) {
    Voice* voice = Find(id);
    if (!voice || voice->looping == looping) return;
    voice->looping = looping;
    OnVoiceChanged(id, *voice);
}

void AudioBackend::SetTime(VoiceId id, double time) {
    Voice* voice = Find(id);
    if (!voice || !voice->playing) return;
    // `playing` is set only by Play with a non-empty clip, so the clip can be used here without a
    // check.
    double length = voice->clip->LengthSeconds();
    voice->time = std::clamp(time, 0.0, length);
    if (voice->time >= length) {
        if (!voice->looping) {
            Stop(id);
            return;
        }
        voice->time = 0.0;
    }
    OnVoiceMoved(id, *voice);
}

bool AudioBackend::IsPlaying(VoiceId id) const {
    const Voice* voice = Find(id);
    return voice && voice->playing;
}

double AudioBackend::Time(VoiceId id) const {
    const Voice* voice = Find(id);
    return voice ? voice->time : 0.0;
}

float AudioBackend::Gain(VoiceId id) const {
    const Voice* voice = Find(id);
    return voice ? voice->gain : 0.0f;
}

void AudioBackend::Update(float realDelta) {
    assert(realDelta >= 0.0f && "audio time runs forwards only");
    for (auto& [id, voice] : _voices) {
        if (!voice.playing) continue;
        voice.time += static_cast<double>(realDelta) * voice.pitch;
        double length = voice.clip->LengthSeconds();
        if (voice.time < length) continue;
        if (voice.looping) {
            // The remainder keeps the overrun, so loops do not drift: 4.5 s on a 2 s clip
            // continues at 0.5, even when several loops passed in one step.
            voice.time = std::fmod(voice.time, length);
        } else {
            // The device plays out whatever it still holds; a clock a few milliseconds ahead of the
            // device must not cut off the tail of the sound.
            voice.playing = false;
            voice.time = 0.0;
        }
    }
    OnUpdate();
}

AudioBackend::Voice* AudioBackend::Find(VoiceId id) {
    auto it = _voices.find(id);
    return it == _voices.end() ? nullptr : &it->second;
}

const AudioBackend::Voice* AudioBackend::Find(VoiceId id) const {
    auto it = _voices.find(id);
    return it == _voices.end() ? nullptr : &it->second;
}

}  // namespace Platform
