#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace Platform {

class AudioClip;

// How a run wants its sound: `Device` for the windowed game and the browser, `Silent` for headless
// runs and tests, which must never touch a sound device.
enum class AudioOutput { Device, Silent };

// Where sources play. The backend owns the playback clock of every voice: a voice's time advances
// with the real-time delta the frame loop hands to Update (times its pitch), and a voice that is not
// looping stops when its time reaches the clip's length. A device backend renders the same voices
// through the sound device but keeps this clock, so timing is the same with and without a device
// and a headless run with a seed plays out identically every time.
class AudioBackend {
public:
    using VoiceId = uint32_t;
    // Opens the default sound device; returns null and fills the reason when there is none.
    using DeviceOpener = std::function<std::shared_ptr<AudioBackend>(std::string& reason)>;

    virtual ~AudioBackend() = default;

    // `Silent` gives the null backend without a word. `Device` tries `openDevice` (the OpenAL device
    // when none is given) and falls back to the null backend with exactly one warning line.
    static std::shared_ptr<AudioBackend> Create(AudioOutput output, const DeviceOpener& openDevice = nullptr);

    virtual std::string_view Name() const = 0;
    // False for the null backend: nothing is heard.
    virtual bool IsAudible() const = 0;

    // Browsers keep sound suspended until the player first touches the page; the input layer calls
    // Resume on the first tap. Voices keep their clock while suspended, and those still playing are
    // heard from their current time once sound resumes.
    virtual void Resume() {}
    virtual bool IsSuspended() const { return false; }

    VoiceId CreateVoice();
    void DestroyVoice(VoiceId id);

    // Starts the clip from `fromTime` seconds (clamped into the clip). An empty clip does not play.
    void Play(VoiceId id, std::shared_ptr<const AudioClip> clip, double fromTime = 0.0);
    void Stop(VoiceId id);
    void SetGain(VoiceId id, float gain);
    void SetPitch(VoiceId id, float pitch);
    void SetLooping(VoiceId id, bool looping);
    // Moves the playback position of a playing voice; ignored when it is stopped.
    void SetTime(VoiceId id, double time);

    bool IsPlaying(VoiceId id) const;
    // Seconds into the clip; 0 once stopped or finished.
    double Time(VoiceId id) const;
    float Gain(VoiceId id) const;
    std::size_t VoiceCount() const { return _voices.size(); }

    // Called by the frame loop once per frame with the real (unscaled) time since the last frame.
    void Update(float realDelta);

protected:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        float gain = 1.0f;
        float pitch = 1.0f;
        bool looping = false;
        bool playing = false;
        double time = 0.0;
    };

    // Hooks for a device backend, called after the clock has been changed.
    virtual void OnVoiceCreated(VoiceId) {}
    virtual void OnVoiceDestroyed(VoiceId) {}
    virtual void OnVoiceStarted(VoiceId, const Voice&) {}
    virtual void OnVoiceStopped(VoiceId) {}
    virtual void OnVoiceChanged(VoiceId, const Voice&) {}
    virtual void OnVoiceMoved(VoiceId, const Voice&) {}
    virtual void OnUpdate() {}

    const std::map<VoiceId, Voice>& Voices() const { return _voices; }

private:
    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;

    // Ordered so that anything walking the voices does it in the same order on every run.
    std::map<VoiceId, Voice> _voices;
    VoiceId _nextId = 1;
};

}  // namespace Platform
