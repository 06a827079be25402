/*
 * Turns a MusicStyle into the samples of a whole track. Render lays accompaniment, optional
 * percussion and melody over one another in an AudioSynth, then adds echo, level and fades.
 * Pitches travel as scale degrees: ChordOfBar picks the chord, NearRoot places it near the tonic,
 * and Semitones turns root plus step into a distance from style.tonic. Chance comes from
 * generators seeded from style.seed, so changing the number or order of draws changes the result.
 */
#include "platform/audio/MusicComposer.hpp"

#include "platform/audio/AudioClip.hpp"
#include "platform/core/Random.hpp"

#include <algorithm>
#include <map>

namespace Platform {
namespace {

constexpr int BeatsPerBar = 4;
constexpr int BarsPerCell = 2;

// Semitones above the tonic of a major-scale degree; degrees outside 0..6 reach other octaves.
int Semitones(int degree) {
    static const int scale[7] = {0, 2, 4, 5, 7, 9, 11};
    // Rounds down for negative degrees too, which plain division would not, so the index below
    // stays in 0..6. Degree -1 gives octave -1 and scale[6], that is -12 + 11 = -1 semitone.
    int octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
    return 12 * octave + scale[degree - 7 * octave];
}

// Chord roots above the fourth degree are taken from the octave below, so the melody and bass
// follow the harmony by small steps instead of leaping up and down the keyboard.
int NearRoot(int degree) {
    // Degree 4 becomes -3, which Semitones turns into -5 instead of 7.
    return degree > 3 ? degree - 7 : degree;
}

struct Note {
    float beat;    // from the start of the cell
    float length;  // in beats
    int step;      // scale steps above the chord root of the bar it falls in
};

std::vector<Note> WriteCell(Random::Generator& random) {
    // The lengths of a rhythm must add up to four beats. They are multiples of a half, which
    // floats hold exactly, so the comparison of beat with 0 and 2 below is reliable.
    static const std::vector<std::vector<float>> rhythms = {
        {1, 1, 1, 1}, {1.5f, 0.5f, 1, 1}, {2, 1, 1}, {0.5f, 0.5f, 1, 2}, {1, 0.5f, 0.5f, 2}, {1, 1, 2},
    };
    static const int chordTones[] = {0, 2, 4, 7};
    std::vector<Note> notes;
    // The ranges here rely on an upper bound that is left out, as 6 and 4 are used for tables of
    // that size. The opening note is therefore 0, 2 or 4, not 7.
    int step = chordTones[random.Range(0, 3)];
    for (int bar = 0; bar < BarsPerCell; ++bar) {
        const std::vector<float>& rhythm = rhythms[static_cast<std::size_t>(random.Range(0, 6))];
        float beat = 0.0f;
        for (float length : rhythm) {
            bool strong = beat == 0.0f || beat == 2.0f;
            if (strong) {
                // Land on the chord tone nearest to where the line already is.
                int best = chordTones[0];
                for (int tone : chordTones) {
                    // The strict comparison gives a tie to the lower tone: from step 3, both 2 and
                    // 4 are one away and 2 wins.
                    if (std::abs(tone - step) < std::abs(best - step)) best = tone;
                }
                step = best;
                if (random.Value() < 0.3f) step = chordTones[random.Range(0, 4)];
            } else {
                static const int moves[] = {-2, -1, 1, 2};
                // Passing notes may go one step beyond the chord tones 0..7 on either side.
                step = std::clamp(step + moves[random.Range(0, 4)], -1, 8);
            }
            notes.push_back({static_cast<float>(bar * BeatsPerBar) + beat, length, step});
            beat += length;
        }
    }
    return notes;
}

ToneSpec LeadNote(const MusicStyle& style, float start, float seconds, int midi) {
    ToneSpec tone;
    tone.start = start;
    tone.duration = seconds;
    tone.frequency = AudioSynth::MidiToFrequency(static_cast<float>(midi));
    tone.amplitude = 0.22f;
    tone.waveform = style.lead;
    tone.envelope = Envelope{0.012f, 0.03f, 0.5f, 0.06f};
    tone.partials = {{1.0f, 1.0f}, {2.0f, 0.25f}, {3.0f, 0.1f}};
    // With a decay of 0.5 s, the second partial falls with 0.25 s and the third with about 0.167
    // s, so the note starts bright and mellows.
    tone.partialDamping = 1.0f;
    return tone;
}

ToneSpec BassNote(float start, float seconds, int midi) {
    ToneSpec tone;
    tone.start = start;
    tone.duration = seconds;
    tone.frequency = AudioSynth::MidiToFrequency(static_cast<float>(midi));
    tone.amplitude = 0.3f;
    tone.envelope = Envelope{0.01f, 0.05f, 0.5f, 0.05f};
    tone.partials = {{1.0f, 1.0f}, {2.0f, 0.3f}, {3.0f, 0.1f}};
    tone.partialDamping = 0.5f;
    return tone;
}

ToneSpec ChordNote(float start, float seconds, int midi, float amplitude, Envelope envelope) {
    ToneSpec tone;
    tone.start = start;
    tone.duration = seconds;
    tone.frequency = AudioSynth::MidiToFrequency(static_cast<float>(midi));
    tone.amplitude = amplitude;
    tone.waveform = Waveform::Triangle;
    tone.envelope = envelope;
    return tone;
}

int ChordOfBar(const MusicStyle& style, int bar) {
    // The last bar always comes home to the tonic chord, so every track ends at rest.
    if (bar == style.bars - 1 || style.progression.empty()) return 0;
    // The progression repeats: with four chords and eight bars, bar 5 takes entry 1, while bar 7
    // is the last and never gets here.
    return style.progression[static_cast<std::size_t>(bar) % style.progression.size()];
}

void AddAccompaniment(AudioSynth& synth, const MusicStyle& style, float beatSeconds) {
    float barSeconds = beatSeconds * BeatsPerBar;
    for (int bar = 0; bar < style.bars; ++bar) {
        float barStart = barSeconds * static_cast<float>(bar);
        int root = NearRoot(ChordOfBar(style, bar));
        int bass = style.tonic - 24;
        // Root, root, fifth, root: a walking figure that marks the bar without crowding it.
        const float beats[] = {0.0f, 1.5f, 2.0f, 3.5f};
        const float lengths[] = {1.5f, 0.5f, 1.5f, 0.5f};
        const int steps[] = {0, 0, 4, 0};
        for (int i = 0; i < 4; ++i) {
            // Steps are added to the root before the conversion to semitones, so the notes stay in
            // the scale. Steps 0, 2, 4 give 0, 4, 7 (major) on root 0 but 2, 5, 9 (minor) on root
            // 1.
            synth.AddTone(BassNote(barStart + beats[i] * beatSeconds, lengths[i] * beatSeconds * 0.95f,
                                   bass + Semitones(root + steps[i])));
        }
        int chordBase = style.tonic - 12;
        if (style.arpeggio) {
            const int pattern[] = {0, 2, 4, 7, 4, 2, 0, 2};
            for (int i = 0; i < 8; ++i) {
                synth.AddTone(ChordNote(barStart + 0.5f * beatSeconds * static_cast<float>(i), beatSeconds * 1.2f,
                                        chordBase + Semitones(root + pattern[i]), 0.07f,
                                        Envelope{0.008f, 0.0f, 0.35f, 0.1f}));
            }
        } else {
            for (int step : {0, 2, 4}) {
                // The chord lasts 0.3 s into the next bar. Its release of 0.35 s overlaps the next
                // chord's rise of 0.25 s, so the harmony changes without a gap.
                synth.AddTone(ChordNote(barStart, barSeconds + 0.3f, chordBase + Semitones(root + step), 0.07f,
                                        Envelope{0.25f, 0.3f, 3.0f, 0.35f}));
            }
        }
    }
}

void AddPercussion(AudioSynth& synth, const MusicStyle& style, float beatSeconds) {
    int beats = style.bars * BeatsPerBar;
    for (int beat = 0; beat < beats; ++beat) {
        float start = beatSeconds * static_cast<float>(beat);
        if (beat % 2 == 0) {
            // The values follow the order of ToneSpec's fields, so reordering that struct would
            // change this drum.
            synth.AddTone({start,
                           0.18f,
                           100.0f,
                           45.0f,
                           0.35f,
                           Waveform::Sine,
                           Envelope{0.002f, 0.0f, 0.06f, 0.02f},
                           {{1.0f, 1.0f}},
                           0.0f});
        } else {
            synth.AddNoise(
                {start, 0.1f, 0.15f, Envelope{0.002f, 0.0f, 0.03f, 0.02f}, FilterKind::BandPass, 1500.0f, 0.0f, 0.8f});
        }
        // A shaker on the off-beat, never quite the same twice.
        float accent = 0.06f + 0.04f * synth.Noise().Value();
        synth.AddNoise({start + 0.5f * beatSeconds, 0.05f, accent, Envelope{0.005f, 0.0f, 0.015f, 0.01f},
                        FilterKind::HighPass, 6000.0f, 0.0f, 0.7f});
    }
}

void AddMelody(AudioSynth& synth, const MusicStyle& style, float beatSeconds, Random::Generator& random) {
    std::map<char, std::vector<Note>> cells;
    // Rounds up, so seven bars need four cells; the bar check below drops the notes of the eighth
    // bar.
    int cellCount = (style.bars + BarsPerCell - 1) / BarsPerCell;
    for (int cell = 0; cell < cellCount; ++cell) {
        char letter = cell < static_cast<int>(style.form.size()) ? style.form[static_cast<std::size_t>(cell)] : 'A';
        if (letter == '-') continue;
        // A letter's cell is written at its first use and repeated afterwards. The form "AB" over
        // eight bars plays A, B, A, A, as cells beyond the form fall back to A.
        if (!cells.count(letter)) cells[letter] = WriteCell(random);
        const std::vector<Note>& notes = cells[letter];
        bool finalCell = cell == cellCount - 1;
        for (std::size_t i = 0; i < notes.size(); ++i) {
            Note note = notes[i];
            int bar = cell * BarsPerCell + static_cast<int>(note.beat) / BeatsPerBar;
            if (bar >= style.bars) break;
            // note is a copy, so the cell kept for this letter does not change. The last bar's
            // root is 0, so step 0 lands on the tonic.
            if (finalCell && i + 1 == notes.size()) note.step = 0;
            int midi = style.tonic + Semitones(NearRoot(ChordOfBar(style, bar)) + note.step);
            float start = beatSeconds * (static_cast<float>(cell * BarsPerCell * BeatsPerBar) + note.beat);
            float length = note.length * beatSeconds * (finalCell && i + 1 == notes.size() ? 1.6f : 0.95f);
            synth.AddTone(LeadNote(style, start, length, midi));
        }
    }
}

}  // namespace

// At 120 bpm, 16 bars last 0.5 * 64 = 32 seconds. The tempo must not be zero.
float MusicComposer::Duration(const MusicStyle& style) {
    return 60.0f / style.bpm * static_cast<float>(style.bars * BeatsPerBar);
}

// The sample count is fixed here, before rendering, and must match what Render returns; both come
// from SampleCountFor with Seconds(style). The style is captured by value because the caller's may
// be gone by the time the samples are read.
std::shared_ptr<AudioClip> MusicComposer::Compose(const MusicStyle& style, int sampleRate) {
    // A track takes long to render and a run without a sound device never reads it: the samples
    // are written when first read.
    return AudioClip::Deferred(style.name, AudioSynth::SampleCountFor(sampleRate, Seconds(style)), sampleRate,
                               [style, sampleRate] { return Render(style, sampleRate); });
}

float MusicComposer::Seconds(const MusicStyle& style) {
    // A little room after the last bar for the final chord and the echo to ring out.
    return Duration(style) + 1.5f;
}

std::vector<float> MusicComposer::Render(const MusicStyle& style, int sampleRate) {
    float beatSeconds = 60.0f / style.bpm;
    AudioSynth synth(sampleRate, Seconds(style), style.seed);
    // The melody has a generator apart from the synthesiser's, so turning percussion on or off
    // leaves the tune as it is.
    Random::Generator random(style.seed * 7919u + 1u);
    AddAccompaniment(synth, style, beatSeconds);
    if (style.percussion) AddPercussion(synth, style, beatSeconds);
    AddMelody(synth, style, beatSeconds, random);
    synth.Echo(beatSeconds * 0.75f, 0.3f, 0.22f);
    // Echo adds to the level, so the peak is set after it; the fades that follow can only lower
    // samples.
    synth.Normalize(0.8f);
    synth.FadeIn(0.02f);
    // The fade is as long as the room that Seconds adds, so it starts where the last bar ends.
    // Change both together.
    synth.FadeOut(1.5f);
    return synth.TakeSamples();
}

}  // namespace Platform
