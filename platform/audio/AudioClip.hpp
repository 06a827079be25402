#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Platform {

// A clip of mono PCM samples kept in memory. Clips are made once (synthesised at start-up, or
// built by tests) and then shared read-only by every source that plays them, so they are held
// through shared_ptr<const AudioClip>. Samples are floats in [-1, 1]; 16-bit input is converted.
class AudioClip {
public:
    // Returns null (and logs an error naming the clip) when the sample rate is not positive.
    static std::shared_ptr<AudioClip> FromFloat(std::string name, std::vector<float> samples, int frequency);
    static std::shared_ptr<AudioClip> FromInt16(std::string name, const std::vector<int16_t>& samples, int frequency);
    // A clip of known length whose samples `make` writes the first time they are read (made to
    // sampleCount if it writes another count): long synthesised clips cost nothing until a
    // device needs them, and a run without one never does. Null as above on a bad sample rate.
    using SampleMaker = std::function<std::vector<float>()>;
    static std::shared_ptr<AudioClip> Deferred(std::string name, std::size_t sampleCount, int frequency,
                                               SampleMaker make);

    const std::string& Name() const { return _name; }
    // Samples per second.
    int Frequency() const { return _frequency; }
    int Channels() const { return 1; }
    std::size_t SampleCount() const { return _sampleCount; }
    // Seconds at pitch 1.
    float Length() const { return static_cast<float>(LengthSeconds()); }
    double LengthSeconds() const { return static_cast<double>(_sampleCount) / _frequency; }
    const std::vector<float>& Samples() const;

    // 16-bit form for devices; values outside [-1, 1] are clipped and NaN becomes silence.
    std::vector<int16_t> ToInt16() const;

    // Unique for the life of the process; devices key their uploaded buffers by it.
    uint64_t Id() const { return _id; }

    AudioClip(std::string name, std::vector<float> samples, int frequency);
    AudioClip(std::string name, std::size_t sampleCount, int frequency, SampleMaker make);

private:
    std::string _name;
    mutable std::vector<float> _samples;
    std::size_t _sampleCount = 0;
    mutable SampleMaker _make;  // read once, under _made
    bool _deferred = false;
    mutable std::once_flag _made;
    int _frequency = 0;
    uint64_t _id = 0;
};

}  // namespace Platform
