/*
 * Builds mono clips from float or 16-bit samples and converts them back to 16-bit for devices.
 * Both factories check the sample rate before constructing, and each constructed clip takes a
 * fresh id from one process-wide counter.
 */
#include "platform/audio/AudioClip.hpp"

#include "platform/core/Log.hpp"

#include <atomic>
#include <cmath>
#include <string>

namespace Platform {
namespace {

// The counter is atomic, so clips made on different threads still get different ids.
uint64_t NextClipId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

bool CheckFrequency(const std::string& name, int frequency) {
    if (frequency > 0) return true;
    Log::Error("Audio clip \"" + name + "\": sample rate must be positive, got " + std::to_string(frequency));
    return false;
}

}  // namespace

// Does not check the rate itself. Code that calls it directly must pass a positive one, since
// LengthSeconds divides by it.
AudioClip::AudioClip(std::string name, std::vector<float> samples, int frequency)
    : _name(std::move(name)), _samples(std::move(samples)), _frequency(frequency), _id(NextClipId()) {}

std::shared_ptr<AudioClip> AudioClip::FromFloat(std::string name, std::vector<float> samples, int frequency) {
    if (!CheckFrequency(name, frequency)) return nullptr;
    return std::make_shared<AudioClip>(std::move(name), std::move(samples), frequency);
}

std::shared_ptr<AudioClip> AudioClip::FromInt16(std::string name, const std::vector<int16_t>& samples, int frequency) {
    if (!CheckFrequency(name, frequency)) return nullptr;
    std::vector<float> converted(samples.size());
    // Maps -32768 to exactly -1 and 32767 to just under 1, so input stays within range.
    for (std::size_t i = 0; i < samples.size(); ++i) converted[i] = static_cast<float>(samples[i]) / 32768.0f;
    return std::make_shared<AudioClip>(std::move(name), std::move(converted), frequency);
}

std::vector<int16_t> AudioClip::ToInt16() const {
    std::vector<int16_t> result(_samples.size());
    for (std::size_t i = 0; i < _samples.size(); ++i) {
        float value = _samples[i];
        // NaN is the one value unequal to itself. It must be replaced here, because both range
        // checks below are false for it and it would reach the rounding.
        if (!(value == value)) value = 0.0f;
        if (value > 1.0f) value = 1.0f;
        if (value < -1.0f) value = -1.0f;
        // 32767 on both sides keeps the conversion symmetric, so a clip and its negation sound alike.
        result[i] = static_cast<int16_t>(std::lround(value * 32767.0f));
    }
    return result;
}

}  // namespace Platform
