/*
 * Creates voices on one backend and does their upkeep once per Update. Ordinary voices belong to
 * whoever asked for them and are listed here by weak pointer, while one-shots are also held here
 * until they finish.
 */
#include "platform/audio/AudioSystem.hpp"

#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioVoice.hpp"

#include <algorithm>
#include <cassert>

namespace Platform {

AudioSystem::AudioSystem(std::shared_ptr<AudioBackend> backend) : _backend(std::move(backend)) {
    assert(_backend && "an audio system needs a backend");
    _clips.RegisterStartupRecipes();
}

// The standard groups are added here and not in the constructor, so code that constructs a system
// directly must add them itself.
std::unique_ptr<AudioSystem> AudioSystem::Create(AudioOutput output) {
    auto system = std::make_unique<AudioSystem>(AudioBackend::Create(output));
    system->Mixer().AddStandardGroups();
    return system;
}

std::shared_ptr<AudioVoice> AudioSystem::CreateVoice() {
    auto voice = std::make_shared<AudioVoice>(_backend);
    _voices.push_back(voice);
    return voice;
}

std::shared_ptr<AudioVoice> AudioSystem::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volume,
                                                     std::shared_ptr<AudioMixerGroup> output) {
    if (!clip) return nullptr;
    auto voice = CreateVoice();
    voice->SetClip(std::move(clip));
    voice->SetVolume(volume);
    voice->SetOutput(std::move(output));
    // Holding the voice lets callers ignore the return value. If Play fails, only the returned
    // pointer keeps it alive.
    if (voice->Play()) _oneShots.push_back(voice);
    return voice;
}

void AudioSystem::Update(float realDelta) {
    // The backend advances first, so one-shots that end in this step are released now. Their weak
    // entries can then be dropped in the same pass.
    _backend->Update(realDelta);
    _oneShots.erase(std::remove_if(_oneShots.begin(), _oneShots.end(),
                                   [](const std::shared_ptr<AudioVoice>& voice) { return !voice->IsPlaying(); }),
                    _oneShots.end());
    _voices.erase(std::remove_if(_voices.begin(), _voices.end(),
                                 [](const std::weak_ptr<AudioVoice>& voice) { return voice.expired(); }),
                  _voices.end());
    for (const auto& weak : _voices) {
        // Mixer groups keep no link to the voices using them, so each live voice is refreshed
        // here.
        if (auto voice = weak.lock()) voice->RefreshGain();
    }
}

std::size_t AudioSystem::VoiceCount() const {
    // Entries that expired since the last Update may still be listed, so they are skipped.
    return static_cast<std::size_t>(std::count_if(
        _voices.begin(), _voices.end(), [](const std::weak_ptr<AudioVoice>& voice) { return !voice.expired(); }));
}

}  // namespace Platform
