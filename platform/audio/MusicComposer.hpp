#pragma once

#include "platform/audio/AudioSynth.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

class AudioClip;

// What one music track is made of. The melody is written in two-bar cells: `form` has one letter per
// cell, the same letter repeats the same cell over whatever chords lie beneath it (so a tune comes
// back, moved to the new harmony), and '-' leaves the cell to the accompaniment.
struct MusicStyle {
    std::string name;
    float bpm = 100.0f;
    int bars = 8;
    int tonic = 72;                // MIDI note of the melody's home (72 = C5)
    std::vector<int> progression;  // chord root per bar as a degree of the major scale, repeated
    std::string form;              // one letter per two bars
    Waveform lead = Waveform::Sine;
    bool percussion = false;
    bool arpeggio = false;  // broken chords instead of held ones
    uint64_t seed = 1;
};

// Writes and renders music from a style: a melody over bass and chords in a major key, with
// optional soft percussion. All choices come from the style's seed, so a track is the same on
// every run.
class MusicComposer {
public:
    // The track's clip; its samples are rendered the first time they are read.
    static std::shared_ptr<AudioClip> Compose(const MusicStyle& style, int sampleRate);
    // The track's samples, rendered now.
    static std::vector<float> Render(const MusicStyle& style, int sampleRate);

    // Seconds the style lasts: bars × 4 beats at its tempo.
    static float Duration(const MusicStyle& style);
    // Seconds of the clip: the style's and the ring of its last chord.
    static float Seconds(const MusicStyle& style);
};

}  // namespace Platform
