#pragma once

#include "platform/audio/AudioBackend.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/scene/Engine.hpp"

#include <memory>

namespace Platform {

// The engine's sound: one AudioSystem per engine, reached as engine.Service<AudioService>(). Made on
// first use (silent when the engine is headless, the sound device otherwise) or installed first by
// the app with an explicit output. It advances every playback clock at the end of each frame by
// the frame's real (unscaled) time, so game-speed boosts never change how long a sound lasts.
class AudioService final : public EngineService {
public:
    explicit AudioService(Engine& engine);
    AudioService(Engine& engine, AudioOutput output);
    AudioService(Engine& engine, std::shared_ptr<AudioBackend> backend);
    ~AudioService() override;
    AudioService(const AudioService&) = delete;
    AudioService& operator=(const AudioService&) = delete;

    AudioSystem& System() { return *_system; }
    AudioMixer& Mixer() { return _system->Mixer(); }
    AudioClipLibrary& Clips() { return _system->Clips(); }
    // The input layer calls this on the first tap (browsers hold sound back until then).
    void Resume() { _system->Resume(); }

private:
    void Attach();

    Engine& _engine;
    std::unique_ptr<AudioSystem> _system;
    Engine::PhaseHandlerId _updateHandler = 0;
};

namespace Audio {
// Makes "AudioSource" known to scene files.
void RegisterComponents();
}  // namespace Audio

}  // namespace Platform
