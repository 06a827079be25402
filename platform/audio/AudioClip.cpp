/*
 * Builds audio clips from float samples, 16-bit samples or a function run on first use, and
 * converts them back to 16 bits. The factories reject a sample rate that is not positive, which
 * LengthSeconds divides by; the constructors do not check it. Readers go through Samples, which
 * fills a deferred clip once.
 */
#include "platform/audio/AudioClip.hpp"

#include "platform/core/Log.hpp"

#include <atomic>
#include <cmath>
#include <string>

namespace Platform {
namespace {

uint64_t NextClipId() {
    // Atomic, so clips made on different threads get different ids; counting starts at 1.
    static std::atomic<uint64_t> next{1};
    return next++;
}

bool CheckFrequency(const std::string& name, int frequency) {
    if (frequency > 0) return true;
    Log::Error("Audio clip \"" + name + "\": sample rate must be positive, got " + std::to_string(frequency));
    return false;
}

}  // namespace

// The count is read from _samples, not from the moved-from parameter, so _samples must stay
// declared before _sampleCount.
AudioClip::AudioClip(std::string name, std::vector<float> samples, int frequency)
    : _name(std::move(name)),
      _samples(std::move(samples)),
      _sampleCount(_samples.size()),
      _frequency(frequency),
      _id(NextClipId()) {}

AudioClip::AudioClip(std::string name, std::size_t sampleCount, int frequency, SampleMaker make)
    : _name(std::move(name)),
      _sampleCount(sampleCount),
      _make(std::move(make)),
      _deferred(true),
      _frequency(frequency),
      _id(NextClipId()) {}

std::shared_ptr<AudioClip> AudioClip::Deferred(std::string name, std::size_t sampleCount, int frequency,
                                               SampleMaker make) {
    if (!CheckFrequency(name, frequency)) return nullptr;
    return std::make_shared<AudioClip>(std::move(name), sampleCount, frequency, std::move(make));
}

const std::vector<float>& AudioClip::Samples() const {
    // Concurrent first readers wait here for one maker call. If the maker throws, the flag stays
    // unset and the next read tries again.
    if (_deferred)
        std::call_once(_made, [this] {
            std::vector<float> samples = _make();
            // Keeps the data in step with SampleCount: for a count of 100, 80 samples gain 20
            // zeros and 120 lose their last 20.
            samples.resize(_sampleCount, 0.0f);
            _samples = std::move(samples);
            _make = nullptr;
        });
    return _samples;
}

std::shared_ptr<AudioClip> AudioClip::FromFloat(std::string name, std::vector<float> samples, int frequency) {
    if (!CheckFrequency(name, frequency)) return nullptr;
    return std::make_shared<AudioClip>(std::move(name), std::move(samples), frequency);
}

std::shared_ptr<AudioClip> AudioClip::FromInt16(std::string name, const std::vector<int16_t>& samples, int frequency) {
    if (!CheckFrequency(name, frequency)) return nullptr;
    std::vector<float> converted(samples.size());
    // Maps -32768 to exactly -1 and 32767 to just below 1. ToInt16 scales by 32767, so -32768
    // comes back as -32767.
    for (std::size_t i = 0; i < samples.size(); ++i) converted[i] = static_cast<float>(samples[i]) / 32768.0f;
    return std::make_shared<AudioClip>(std::move(name), std::move(converted), frequency);
}

std::vector<int16_t> AudioClip::ToInt16() const {
    const std::vector<float>& samples = Samples();
    std::vector<int16_t> result(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        float value = samples[i];
        // Only NaN differs from itself. It must be caught before the clamps, whose comparisons are
        // both false for NaN.
        if (!(value == value)) value = 0.0f;
        if (value > 1.0f) value = 1.0f;
        if (value < -1.0f) value = -1.0f;
        // 32767 on both sides keeps the conversion symmetric, so a clip and its negation sound alike.
        result[i] = static_cast<int16_t>(std::lround(value * 32767.0f));
    }
    return result;
}

}  // namespace Platform
