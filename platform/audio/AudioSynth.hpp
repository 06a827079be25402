#pragma once

#include "platform/core/Random.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Platform {

class AudioClip;

enum class Waveform { Sine, Triangle, Square, Saw };
enum class FilterKind { LowPass, HighPass, BandPass };

// Loudness over the life of one note: a linear rise over `attack`, full level for `hold`, then an
// exponential fall with time constant `decay` (seconds to fall to about a third), and a linear fade
// to nothing over the last `release` seconds so that no note ends in a click.
struct Envelope {
    float attack = 0.005f;
    float hold = 0.0f;
    float decay = 0.25f;
    float release = 0.01f;
};

// A tone: one or more partials (ratio to the base frequency, amplitude; none means the base
// frequency alone) gliding from `frequency` to `endFrequency` over the note. Upper partials die away faster when
// `partialDamping` > 0, as on a plucked string or a struck bar.
struct ToneSpec {
    float start = 0.0f;
    float duration = 0.2f;
    float frequency = 440.0f;
    float endFrequency = 0.0f;  // 0: no glide
    float amplitude = 0.5f;
    Waveform waveform = Waveform::Sine;
    Envelope envelope;
    std::vector<std::pair<float, float>> partials;
    float partialDamping = 0.0f;
};

// Filtered white noise; the filter's cutoff glides from `cutoff` to `endCutoff` over the burst.
struct NoiseSpec {
    float start = 0.0f;
    float duration = 0.1f;
    float amplitude = 0.5f;
    Envelope envelope;
    FilterKind filter = FilterKind::LowPass;
    float cutoff = 4000.0f;
    float endCutoff = 0.0f;  // 0: no glide
    float resonance = 0.7f;  // the filter's Q
};

// A small additive synthesiser writing into one mono buffer. Its noise comes from its own seeded
// generator, so the same calls give the same samples on every run.
class AudioSynth {
public:
    AudioSynth(int sampleRate, float seconds, uint64_t seed);
    // How many samples a synthesiser of this length holds.
    static std::size_t SampleCountFor(int sampleRate, float seconds);

    int SampleRate() const { return _sampleRate; }
    float Seconds() const { return static_cast<float>(_buffer.size()) / _sampleRate; }
    std::vector<float>& Buffer() { return _buffer; }
    Random::Generator& Noise() { return _noise; }

    void AddTone(const ToneSpec& tone);
    void AddNoise(const NoiseSpec& noise);

    // Filters the whole buffer.
    void Filter(FilterKind kind, float cutoff, float resonance = 0.7f);
    // A feedback delay: a cheap sense of room for music.
    void Echo(float delaySeconds, float feedback, float mix);
    // Scales so the loudest sample reaches `peak`; a silent buffer stays silent.
    void Normalize(float peak);
    void FadeIn(float seconds);
    void FadeOut(float seconds);

    std::shared_ptr<AudioClip> ToClip(std::string name) const;
    // Hands the buffer over (the synthesiser is left empty).
    std::vector<float> TakeSamples() { return std::move(_buffer); }

    static float MidiToFrequency(float note);

private:
    std::size_t ToSample(float seconds) const;

    int _sampleRate;
    std::vector<float> _buffer;
    Random::Generator _noise;
};

}  // namespace Platform
