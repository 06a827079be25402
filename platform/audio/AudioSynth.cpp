/*
 * Adds tones and noise bursts into one mono buffer of floats, then shapes that buffer as a whole.
 * AddTone and AddNoise turn seconds into sample indexes with ToSample and multiply an oscillator
 * or a filtered random source by an envelope. Filter, Echo, Normalize and the fades rewrite
 * whatever the buffer holds when they are called, so their order relative to the notes matters.
 * The noise generator is shared state: a burst's samples depend on the draws made before it.
 */
#include "platform/audio/AudioSynth.hpp"

#include "platform/audio/AudioClip.hpp"

#include <algorithm>
#include <cmath>

namespace Platform {
namespace {

constexpr float TwoPi = 6.28318530717958647692f;

float Oscillate(Waveform waveform, float phase) {
    switch (waveform) {
        case Waveform::Sine:
            return std::sin(TwoPi * phase);
        case Waveform::Triangle:
            return 1.0f - 4.0f * std::fabs(phase - 0.5f);
        case Waveform::Square:
            return phase < 0.5f ? 1.0f : -1.0f;
        case Waveform::Saw:
            return 2.0f * phase - 1.0f;
    }
    return 0.0f;
}

// A state-variable filter in the trapezoidal form: stable at every cutoff up to Nyquist and while
// the cutoff moves, which the simple textbook form is not.
class StateVariableFilter {
public:
    // The floor of 0.05 keeps the damping finite, at most 20, for a zero or negative resonance.
    StateVariableFilter(FilterKind kind, float resonance) : _kind(kind), _damping(1.0f / std::max(resonance, 0.05f)) {}

    void SetCutoff(float cutoff, int sampleRate) {
        // The tangent below grows without bound towards half the sample rate, so the cutoff stops
        // at 0.45 of the rate: 19845 Hz at 44100.
        float limited = std::clamp(cutoff, 10.0f, 0.45f * static_cast<float>(sampleRate));
        float g = std::tan(3.14159265358979f * limited / static_cast<float>(sampleRate));
        _a1 = 1.0f / (1.0f + g * (g + _damping));
        _a2 = g * _a1;
        _a3 = g * _a2;
    }

    float Process(float input) {
        float v3 = input - _ic2;
        float v1 = _a1 * _ic1 + _a2 * v3;
        float v2 = _ic2 + _a2 * _ic1 + _a3 * v3;
        // Both states move on after v1 and v2 have been computed from the old ones. SetCutoff
        // leaves them alone, so the cutoff can change in mid-burst without restarting the filter.
        _ic1 = 2.0f * v1 - _ic1;
        _ic2 = 2.0f * v2 - _ic2;
        switch (_kind) {
            case FilterKind::LowPass:
                return v2;
            case FilterKind::BandPass:
                return v1;
            case FilterKind::HighPass:
                return input - _damping * v1 - v2;
        }
        return v2;
    }

private:
    FilterKind _kind;
    float _damping;
    float _a1 = 0.0f, _a2 = 0.0f, _a3 = 0.0f;
    float _ic1 = 0.0f, _ic2 = 0.0f;
};

// Exponential glide: equal times give equal musical intervals, which a linear glide does not.
float Glide(float from, float to, float fraction) {
    // The power needs a positive ratio, so otherwise the start value is held. From 100 to 400, the
    // halfway point is 200, not 250.
    if (to <= 0.0f || from <= 0.0f || to == from) return from;
    return from * std::pow(to / from, fraction);
}

// Steps an envelope sample by sample, its exponential fall by one multiplication each; upper
// partials fall faster by `1 + (ratio - 1) * damping`.
class EnvelopeCursor {
public:
    EnvelopeCursor(const Envelope& envelope, float duration, float rate, float ratio, float damping)
        : _envelope(envelope), _duration(duration), _dt(1.0f / rate) {
        // With a decay of 0.5 s and damping 1, the partial at ratio 3 is divided by 1 + 2 * 1 and
        // gets a time constant of about 0.167 s.
        float decay = envelope.decay / (1.0f + (ratio - 1.0f) * damping);
        _fallFactor = decay > 0.0f ? std::exp(-_dt / decay) : 1.0f;
    }

    // Moves on by one sample per call, so a caller must call it exactly once per sample and test
    // Faded afterwards.
    float Next() {
        float t = static_cast<float>(_index++) * _dt;
        if (t >= _duration) {
            _faded = true;
            return 0.0f;
        }
        float level = _envelope.attack > 0.0f ? std::min(1.0f, t / _envelope.attack) : 1.0f;
        if (t > _envelope.attack + _envelope.hold) {
            _fall *= _fallFactor;
            // Below a 16-bit step nothing more can be heard.
            if (_fall < 1e-5f) _faded = true;
        }
        level *= _fall;
        // The release multiplies the fall and reaches zero at the end of the duration, whatever
        // level the note has by then.
        if (_envelope.release > 0.0f && t > _duration - _envelope.release) level *= (_duration - t) / _envelope.release;
        return level;
    }
    bool Faded() const { return _faded; }

private:
    Envelope _envelope;
    float _duration;
    float _dt;
    float _fallFactor = 1.0f;
    float _fall = 1.0f;
    uint32_t _index = 0;
    bool _faded = false;
};

}  // namespace

AudioSynth::AudioSynth(int sampleRate, float seconds, uint64_t seed)
    : _sampleRate(sampleRate), _buffer(SampleCountFor(sampleRate, seconds), 0.0f), _noise(seed) {}

std::size_t AudioSynth::SampleCountFor(int sampleRate, float seconds) {
    return static_cast<std::size_t>(std::max(0.0f, seconds) * static_cast<float>(sampleRate) + 0.5f);
}

// Note 69 is 440 Hz and twelve notes double the frequency, so 57 gives 220 Hz.
float AudioSynth::MidiToFrequency(float note) {
    return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f);
}

// The cap at the buffer's size lets a note run past the end: its loop stops there instead of
// writing outside.
std::size_t AudioSynth::ToSample(float seconds) const {
    if (seconds <= 0.0f) return 0;
    return std::min(_buffer.size(), static_cast<std::size_t>(seconds * static_cast<float>(_sampleRate)));
}

void AudioSynth::AddTone(const ToneSpec& tone) {
    std::size_t first = ToSample(tone.start);
    std::size_t last = ToSample(tone.start + tone.duration);
    float rate = static_cast<float>(_sampleRate);
    float nyquist = 0.5f * rate;
    float endFrequency = tone.endFrequency > 0.0f ? tone.endFrequency : tone.frequency;
    bool glides = endFrequency != tone.frequency;
    static const std::vector<std::pair<float, float>> fundamental{{1.0f, 1.0f}};
    for (const auto& [ratio, amplitude] : tone.partials.empty() ? fundamental : tone.partials) {
        // A partial at or above half the sample rate would fold back as a false lower pitch, so it
        // is left out.
        if (tone.frequency * ratio >= nyquist) continue;
        EnvelopeCursor envelope(tone.envelope, tone.duration, rate, ratio, tone.partialDamping);
        float gain = tone.amplitude * amplitude;
        // A steady sine comes from the two-term recurrence instead of sin() per sample: the music
        // is thousands of such notes, and start-up time on a phone is what it costs.
        bool recurrence = !glides && tone.waveform == Waveform::Sine;
        double step = 2.0 * 3.14159265358979323846 * static_cast<double>(tone.frequency * ratio) / rate;
        // The next sine value is 2 cos(step) times the last one minus the one before. Seeding with
        // the sines of -step and -2 step makes the first result sin(0) = 0. Doubles keep the
        // rounding error small, as it is carried from sample to sample.
        double twoCos = 2.0 * std::cos(step), previous = std::sin(-step), beforePrevious = std::sin(-2.0 * step);
        double phase = 0.0;
        for (std::size_t i = first; i < last; ++i) {
            float level = envelope.Next();
            if (envelope.Faded()) break;
            float wave;
            if (recurrence) {
                double current = twoCos * previous - beforePrevious;
                beforePrevious = previous;
                previous = current;
                wave = static_cast<float>(current);
            } else {
                float t = static_cast<float>(i - first) / rate;
                float frequency = Glide(tone.frequency, endFrequency, t / tone.duration) * ratio;
                // The start frequency passed the check above, so a glide that gets here is rising
                // and will not come back under the limit.
                if (frequency >= nyquist) break;
                wave = Oscillate(tone.waveform, static_cast<float>(phase));
                // Summing the phase keeps the wave continuous while the frequency moves; the wrap
                // keeps it in the range Oscillate expects.
                phase += frequency / rate;
                phase -= std::floor(phase);
            }
            _buffer[i] += gain * level * wave;
        }
    }
}

void AudioSynth::AddNoise(const NoiseSpec& noise) {
    std::size_t first = ToSample(noise.start);
    std::size_t last = ToSample(noise.start + noise.duration);
    float rate = static_cast<float>(_sampleRate);
    float endCutoff = noise.endCutoff > 0.0f ? noise.endCutoff : noise.cutoff;
    StateVariableFilter filter(noise.filter, noise.resonance);
    filter.SetCutoff(noise.cutoff, _sampleRate);
    EnvelopeCursor envelope(noise.envelope, noise.duration, rate, 1.0f, 0.0f);
    for (std::size_t i = first; i < last; ++i) {
        float t = static_cast<float>(i - first) / rate;
        // Coefficients every 16 samples: a moving cutoff sounds just as smooth and costs a sixteenth.
        if (endCutoff != noise.cutoff && (i - first) % 16 == 0) {
            filter.SetCutoff(Glide(noise.cutoff, endCutoff, t / noise.duration), _sampleRate);
        }
        float white = 2.0f * _noise.Value() - 1.0f;
        float level = envelope.Next();
        if (envelope.Faded()) break;
        _buffer[i] += noise.amplitude * level * filter.Process(white);
    }
}

void AudioSynth::Filter(FilterKind kind, float cutoff, float resonance) {
    StateVariableFilter filter(kind, resonance);
    filter.SetCutoff(cutoff, _sampleRate);
    for (float& sample : _buffer) sample = filter.Process(sample);
}

void AudioSynth::Echo(float delaySeconds, float feedback, float mix) {
    std::size_t delay = ToSample(delaySeconds);
    if (delay == 0 || delay >= _buffer.size()) return;
    std::vector<float> wet(_buffer.size(), 0.0f);
    // The separate buffer keeps the dry signal intact while it is read. With feedback 0.3 and mix
    // 0.22, a single click of 1 returns as 0.22, 0.066 and 0.0198.
    for (std::size_t i = delay; i < _buffer.size(); ++i) wet[i] = _buffer[i - delay] + feedback * wet[i - delay];
    for (std::size_t i = 0; i < _buffer.size(); ++i) _buffer[i] += mix * wet[i];
}

void AudioSynth::Normalize(float peak) {
    float loudest = 0.0f;
    for (float sample : _buffer) loudest = std::max(loudest, std::fabs(sample));
    if (loudest <= 0.0f) return;
    float scale = peak / loudest;
    for (float& sample : _buffer) sample *= scale;
}

void AudioSynth::FadeIn(float seconds) {
    std::size_t count = ToSample(seconds);
    for (std::size_t i = 0; i < count; ++i) _buffer[i] *= static_cast<float>(i) / static_cast<float>(count);
}

void AudioSynth::FadeOut(float seconds) {
    std::size_t count = ToSample(seconds);
    std::size_t size = _buffer.size();
    // Counting back from the end makes the very last sample exactly 0. ToSample cuts a longer fade
    // to the buffer's size, so the index cannot go below zero.
    for (std::size_t i = 0; i < count; ++i) _buffer[size - 1 - i] *= static_cast<float>(i) / static_cast<float>(count);
}

std::shared_ptr<AudioClip> AudioSynth::ToClip(std::string name) const {
    return AudioClip::FromFloat(std::move(name), _buffer, _sampleRate);
}

}  // namespace Platform
