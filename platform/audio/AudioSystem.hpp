#pragma once

#include "platform/audio/AudioBackend.hpp"
#include "platform/audio/AudioClipLibrary.hpp"
#include "platform/audio/AudioMixer.hpp"

#include <memory>
#include <vector>

namespace Platform {

class AudioClip;
class AudioVoice;

// The sound of the program: one backend, the mixer, the clip library and the voices. The app (or a
// test) creates one at start-up and the frame loop calls Update once per frame with the real-time
// delta; that advances every playback clock, hands mixer changes to playing voices and lets go of
// finished one-shots.
class AudioSystem {
public:
    explicit AudioSystem(std::shared_ptr<AudioBackend> backend);
    // The backend for `output` (see AudioBackend::Create), the standard mixer groups and the game's
    // synthesised clips (registered, made on first use).
    static std::unique_ptr<AudioSystem> Create(AudioOutput output);

    AudioBackend& Backend() { return *_backend; }
    const std::shared_ptr<AudioBackend>& SharedBackend() const { return _backend; }
    AudioMixer& Mixer() { return _mixer; }
    AudioClipLibrary& Clips() { return _clips; }

    std::shared_ptr<AudioVoice> CreateVoice();
    // Plays a clip on a voice of its own that the system keeps until the clip ends.
    std::shared_ptr<AudioVoice> PlayOneShot(std::shared_ptr<const AudioClip> clip, float volume = 1.0f,
                                            std::shared_ptr<AudioMixerGroup> output = nullptr);

    void Update(float realDelta);
    // The first tap's hook for browsers that hold sound back until the player touches the page.
    void Resume() { _backend->Resume(); }

    // Voices still alive (held by someone), one-shots included.
    std::size_t VoiceCount() const;

private:
    std::shared_ptr<AudioBackend> _backend;
    AudioMixer _mixer;
    AudioClipLibrary _clips;
    std::vector<std::weak_ptr<AudioVoice>> _voices;
    std::vector<std::shared_ptr<AudioVoice>> _oneShots;
};

}  // namespace Platform
