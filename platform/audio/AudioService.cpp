#include "platform/audio/AudioService.hpp"

#include "platform/audio/AudioSource.hpp"
#include "platform/scene/SceneFile.hpp"

namespace Platform {

AudioService::AudioService(Engine& engine)
    : AudioService(engine, engine.Headless() ? AudioOutput::Silent : AudioOutput::Device) {}

AudioService::AudioService(Engine& engine, AudioOutput output) : _engine(engine), _system(AudioSystem::Create(output)) {
    Attach();
}

AudioService::AudioService(Engine& engine, std::shared_ptr<AudioBackend> backend)
    : _engine(engine), _system(std::make_unique<AudioSystem>(std::move(backend))) {
    _system->Mixer().AddStandardGroups();
    Attach();
}

AudioService::~AudioService() {
    _engine.RemovePhaseHandler(_updateHandler);
}

void AudioService::Attach() {
    // At the end of the frame, after the frame's sources have been started, changed and destroyed:
    // a sound started in a frame's Update reports, one frame later, the time that has really passed.
    _updateHandler = _engine.AddPhaseHandler(
        FramePhase::EndOfFrame, [this] { _system->Update(static_cast<float>(_engine.UnscaledDeltaTime())); });
}

void Audio::RegisterComponents() {
    ComponentRegistry::Register<AudioSource>("AudioSource");
}

}  // namespace Platform
