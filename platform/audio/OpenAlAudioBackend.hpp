#pragma once

#include "platform/audio/AudioBackend.hpp"

#include <map>
#include <memory>
#include <string>

namespace Platform {

// The sound device through OpenAL (OpenAL Soft natively, Web Audio behind Emscripten's OpenAL in
// the browser). Each voice is one OpenAL source; each clip is uploaded once as a 16-bit buffer and
// shared by every source that plays it. The playback clock stays the base class's, so the device
// only renders: time and is-playing never depend on how far the device has got.
class OpenAlAudioBackend final : public AudioBackend {
public:
    // Opens the default device and a context on it. Returns null with `reason` set when there is no
    // sound device; on Linux a machine without a sound card or sound server is recognised before
    // OpenAL is touched, so no driver noise reaches the terminal.
    static std::shared_ptr<OpenAlAudioBackend> Open(std::string& reason);

    ~OpenAlAudioBackend() override;
    OpenAlAudioBackend(const OpenAlAudioBackend&) = delete;
    OpenAlAudioBackend& operator=(const OpenAlAudioBackend&) = delete;

    std::string_view Name() const override { return _deviceName; }
    bool IsAudible() const override { return true; }
    void Resume() override;
    bool IsSuspended() const override;

    struct Native;
    explicit OpenAlAudioBackend(std::unique_ptr<Native> native);

protected:
    void OnVoiceCreated(VoiceId id) override;
    void OnVoiceDestroyed(VoiceId id) override;
    void OnVoiceStarted(VoiceId id, const Voice& voice) override;
    void OnVoiceStopped(VoiceId id) override;
    void OnVoiceChanged(VoiceId id, const Voice& voice) override;
    void OnVoiceMoved(VoiceId id, const Voice& voice) override;
    void OnUpdate() override;

private:
    struct UploadedClip {
        std::weak_ptr<const AudioClip> clip;
        unsigned int buffer = 0;
    };

    unsigned int BufferFor(const std::shared_ptr<const AudioClip>& clip);
    void StartSource(VoiceId id, const Voice& voice);
    void ApplyParameters(unsigned int source, const Voice& voice);
    void ReleaseUnusedBuffers();
    unsigned int UploadTail(const AudioClip& clip, double fromTime);

    std::unique_ptr<Native> _native;
    std::string _deviceName;
    std::map<VoiceId, unsigned int> _sources;
    std::map<uint64_t, UploadedClip> _buffers;
    // Buffers of a clip's remaining samples, one per voice that started part-way (browser only).
    std::map<VoiceId, unsigned int> _tails;
    bool _wasSuspended = false;
    int _framesSincePrune = 0;
};

}  // namespace Platform
