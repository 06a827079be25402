#include "platform/audio/OpenAlAudioBackend.hpp"

#include "platform/audio/AudioClip.hpp"
#include "platform/core/Log.hpp"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <filesystem>
#endif

namespace Platform {

// Emscripten's OpenAL ignores AL_SEC_OFFSET (and fails on a stopped source's seek), so in the
// browser a voice that starts part-way through its clip plays a buffer of the remaining samples.
#ifdef __EMSCRIPTEN__
constexpr bool SeekingWorks = false;
#else
constexpr bool SeekingWorks = true;
#endif

struct OpenAlAudioBackend::Native {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
};

namespace {

// OpenAL Soft prints pages of driver errors when it looks for a device on a machine that has none
// (a server, a container). Looking for the device files and sound-server sockets first keeps those
// runs to our one warning line. Anything the user points OpenAL at explicitly is trusted.
bool LooksLikeSoundOutputExists(std::string& reason) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    if (std::getenv("ALSOFT_DRIVERS") || std::getenv("PULSE_SERVER")) return true;
    std::error_code error;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
        std::filesystem::path dir(runtime);
        if (std::filesystem::exists(dir / "pulse" / "native", error) ||
            std::filesystem::exists(dir / "pipewire-0", error)) {
            return true;
        }
    }
    for (std::filesystem::directory_iterator it("/dev/snd", error), end; !error && it != end; it.increment(error)) {
        std::string name = it->path().filename().string();
        // Playback devices are named pcmC<card>D<device>p.
        if (name.rfind("pcmC", 0) == 0 && !name.empty() && name.back() == 'p') return true;
    }
    reason = "no sound card or sound server found";
    return false;
#else
    (void)reason;
    return true;
#endif
}

}  // namespace

std::shared_ptr<OpenAlAudioBackend> OpenAlAudioBackend::Open(std::string& reason) {
    if (!LooksLikeSoundOutputExists(reason)) return nullptr;
    auto native = std::make_unique<Native>();
    native->device = alcOpenDevice(nullptr);
    if (!native->device) {
        reason = "the default sound device did not open";
        return nullptr;
    }
    native->context = alcCreateContext(native->device, nullptr);
    if (!native->context || alcMakeContextCurrent(native->context) != ALC_TRUE) {
        if (native->context) alcDestroyContext(native->context);
        alcCloseDevice(native->device);
        reason = "no playback context on the default sound device";
        return nullptr;
    }
    return std::make_shared<OpenAlAudioBackend>(std::move(native));
}

OpenAlAudioBackend::OpenAlAudioBackend(std::unique_ptr<Native> native) : _native(std::move(native)) {
    const ALCchar* name = alcGetString(_native->device, ALC_DEVICE_SPECIFIER);
    _deviceName = name && *name ? name : "OpenAL";
    _wasSuspended = IsSuspended();
}

OpenAlAudioBackend::~OpenAlAudioBackend() {
    for (auto& [id, source] : _sources) {
        alSourceStop(source);
        alDeleteSources(1, &source);
    }
    for (auto& [id, uploaded] : _buffers) alDeleteBuffers(1, &uploaded.buffer);
    for (auto& [id, tail] : _tails) alDeleteBuffers(1, &tail);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(_native->context);
    alcCloseDevice(_native->device);
}

void OpenAlAudioBackend::Resume() {
#ifdef __EMSCRIPTEN__
    // Called from the first tap's handler: browsers allow resuming only inside a user gesture.
    // clang-format off
    EM_ASM({
        if (typeof AL === 'undefined') return;
        for (var id in AL.contexts) {
            var context = AL.contexts[id];
            if (context && context.audioCtx && context.audioCtx.state === 'suspended') context.audioCtx.resume();
        }
    });
    // clang-format on
#endif
}

bool OpenAlAudioBackend::IsSuspended() const {
#ifdef __EMSCRIPTEN__
    // clang-format off
    return EM_ASM_INT({
               if (typeof AL === 'undefined' || !AL.currentCtx || !AL.currentCtx.audioCtx) return 0;
               return AL.currentCtx.audioCtx.state === 'running' ? 0 : 1;
           }) != 0;
    // clang-format on
#else
    return false;
#endif
}

void OpenAlAudioBackend::OnVoiceCreated(VoiceId id) {
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) {
        // Devices cap their sources; the voice keeps its clock and is simply not heard.
        Log::Warning("The sound device has no free source; a sound will be silent");
        return;
    }
    // Sounds are not placed in space: a source at the listener is heard the same on both sides.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    _sources.emplace(id, source);
}

void OpenAlAudioBackend::OnVoiceDestroyed(VoiceId id) {
    auto it = _sources.find(id);
    if (it == _sources.end()) return;
    alSourceStop(it->second);
    alDeleteSources(1, &it->second);
    _sources.erase(it);
    auto tail = _tails.find(id);
    if (tail != _tails.end()) {
        alDeleteBuffers(1, &tail->second);
        _tails.erase(tail);
    }
}

void OpenAlAudioBackend::OnVoiceStarted(VoiceId id, const Voice& voice) {
    StartSource(id, voice);
}

void OpenAlAudioBackend::OnVoiceStopped(VoiceId id) {
    auto it = _sources.find(id);
    if (it != _sources.end()) alSourceStop(it->second);
}

void OpenAlAudioBackend::OnVoiceChanged(VoiceId id, const Voice& voice) {
    auto it = _sources.find(id);
    if (it != _sources.end()) ApplyParameters(it->second, voice);
}

void OpenAlAudioBackend::OnVoiceMoved(VoiceId id, const Voice& voice) {
    auto it = _sources.find(id);
    if (it == _sources.end()) return;
    if (SeekingWorks) {
        alSourcef(it->second, AL_SEC_OFFSET, static_cast<float>(voice.time));
    } else {
        StartSource(id, voice);
    }
}

void OpenAlAudioBackend::OnUpdate() {
    bool suspended = IsSuspended();
    if (_wasSuspended && !suspended) {
        // Sounds asked for while the browser held sound back were not handed to the device (they
        // would all have gone off together at the first tap); start the ones still running now.
        for (const auto& [id, voice] : Voices()) {
            if (voice.playing) StartSource(id, voice);
        }
    }
    _wasSuspended = suspended;
    if (++_framesSincePrune >= 300) {
        _framesSincePrune = 0;
        ReleaseUnusedBuffers();
    }
}

void OpenAlAudioBackend::StartSource(VoiceId id, const Voice& voice) {
    auto it = _sources.find(id);
    if (it == _sources.end()) return;
    ALuint source = it->second;
    alSourceStop(source);
    bool partWay = voice.time > 0.0;
    bool usesTail = partWay && !SeekingWorks && !voice.looping;
    // A looping voice that cannot seek starts its loop over: where a loop stands is not heard.
    ALuint buffer = usesTail ? UploadTail(*voice.clip, voice.time) : BufferFor(voice.clip);
    if (buffer == 0) return;
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    // The source has let go of its previous tail, so it can be deleted now.
    auto tail = _tails.find(id);
    if (tail != _tails.end()) {
        alDeleteBuffers(1, &tail->second);
        _tails.erase(tail);
    }
    if (usesTail) _tails[id] = buffer;
    ApplyParameters(source, voice);
    if (partWay && SeekingWorks) alSourcef(source, AL_SEC_OFFSET, static_cast<float>(voice.time));
    if (!IsSuspended()) alSourcePlay(source);
}

unsigned int OpenAlAudioBackend::UploadTail(const AudioClip& clip, double fromTime) {
    auto first = static_cast<std::size_t>(fromTime * clip.Frequency());
    std::vector<int16_t> samples = clip.ToInt16();
    if (first >= samples.size()) return 0;
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, AL_FORMAT_MONO16, samples.data() + first,
                 static_cast<ALsizei>((samples.size() - first) * sizeof(int16_t)), clip.Frequency());
    if (alGetError() != AL_NO_ERROR) {
        if (buffer != 0) alDeleteBuffers(1, &buffer);
        return 0;
    }
    return buffer;
}

void OpenAlAudioBackend::ApplyParameters(unsigned int source, const Voice& voice) {
    alSourcef(source, AL_GAIN, std::max(voice.gain, 0.0f));
    // Both OpenALs refuse a pitch of 0; the smallest step is inaudible as a difference anyway.
    alSourcef(source, AL_PITCH, std::max(voice.pitch, 0.001f));
    alSourcei(source, AL_LOOPING, voice.looping ? AL_TRUE : AL_FALSE);
}

unsigned int OpenAlAudioBackend::BufferFor(const std::shared_ptr<const AudioClip>& clip) {
    auto it = _buffers.find(clip->Id());
    if (it != _buffers.end()) return it->second.buffer;
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    std::vector<int16_t> samples = clip->ToInt16();
    alBufferData(buffer, AL_FORMAT_MONO16, samples.data(), static_cast<ALsizei>(samples.size() * sizeof(int16_t)),
                 clip->Frequency());
    if (alGetError() != AL_NO_ERROR) {
        if (buffer != 0) alDeleteBuffers(1, &buffer);
        Log::Warning("The sound device did not take audio clip \"" + clip->Name() + "\"; it will be silent");
        return 0;
    }
    _buffers.emplace(clip->Id(), UploadedClip{clip, buffer});
    return buffer;
}

void OpenAlAudioBackend::ReleaseUnusedBuffers() {
    for (auto it = _buffers.begin(); it != _buffers.end();) {
        if (!it->second.clip.expired()) {
            ++it;
            continue;
        }
        // A source may still hold the buffer from its last clip; OpenAL refuses to delete it then.
        for (auto& [id, source] : _sources) {
            ALint attached = 0;
            alGetSourcei(source, AL_BUFFER, &attached);
            if (static_cast<ALuint>(attached) == it->second.buffer) {
                alSourceStop(source);
                alSourcei(source, AL_BUFFER, 0);
            }
        }
        alDeleteBuffers(1, &it->second.buffer);
        it = _buffers.erase(it);
    }
}

}  // namespace Platform
