/*
 * Builds each effect by layering tones and filtered noise in an AudioSynth, then normalising the
 * mix and turning it into a clip. Install hands RegisterAll to the clip library as a start-up
 * recipe; RegisterAll in turn binds every name to a function that makes the clip. The music tracks
 * go through the same library, but are composed from the styles in Playlist. Install has to run
 * before a library is created for that library to start with these sounds.
 */
#include "game/audio/GameSounds.hpp"

#include "game/audio/WorkerSoundRecipes.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioClipLibrary.hpp"
#include "platform/audio/AudioSynth.hpp"

namespace Game::Audio {

using Platform::AudioSynth;
using Platform::Envelope;
using Platform::FilterKind;
using Platform::ToneSpec;
using Platform::Waveform;

namespace {

// The envelope of a hit, with no time between attack and decay. The arguments are in the reverse
// order of the Envelope fields: Strike(0.018f, 0.0005f) becomes {0.0005f, 0.0f, 0.018f, 0.01f}.
Envelope Strike(float decay, float attack = 0.001f) {
    return Envelope{attack, 0.0f, decay, 0.01f};
}

// A struck bell: partials slightly off the harmonic series, the upper ones dying first.
ToneSpec Bell(float start, float frequency, float amplitude) {
    // The chimes share this tone and vary only its start, pitch and loudness; the waveform is left
    // as ToneSpec sets it.
    ToneSpec tone;
    tone.start = start;
    tone.duration = 1.1f;
    tone.frequency = frequency;
    tone.amplitude = amplitude;
    tone.envelope = Envelope{0.003f, 0.0f, 0.4f, 0.25f};
    // Each pair is a frequency ratio and a strength: a 440 Hz bell also sounds at 880, about 1324
    // and about 1861 Hz.
    tone.partials = {{1.0f, 1.0f}, {2.0f, 0.35f}, {3.01f, 0.14f}, {4.23f, 0.08f}};
    tone.partialDamping = 1.0f;
    return tone;
}

}  // namespace

std::shared_ptr<Platform::AudioClip> GameSounds::WoodChop() {
    AudioSynth synth(SampleRate, 0.35f, 11);
    // The axe's knock: a low thump that drops in pitch as the blade sinks in.
    synth.AddTone(
        {0.0f, 0.18f, 170.0f, 85.0f, 0.6f, Waveform::Sine, Strike(0.05f), {{1.0f, 1.0f}, {2.3f, 0.4f}}, 2.0f});
    // The bite of the blade: its filter frequency halves, as the knock's pitch does, so both
    // layers fall together.
    synth.AddNoise({0.0f, 0.06f, 0.8f, Strike(0.018f, 0.0005f), FilterKind::BandPass, 1800.0f, 900.0f, 1.2f});
    // The hollow of the trunk ringing briefly.
    synth.AddNoise({0.0f, 0.25f, 0.35f, Strike(0.06f), FilterKind::BandPass, 600.0f, 0.0f, 3.0f});
    // Comes after all layers, so their amplitudes matter only relative to one another; the final
    // level is set here.
    synth.Normalize(0.9f);
    return synth.ToClip("WoodChop");
}

std::shared_ptr<Platform::AudioClip> GameSounds::RockHit() {
    AudioSynth synth(SampleRate, 0.3f, 12);
    // The contact click, over within 0.03 s, gives the hit its edge before the ring is heard.
    synth.AddNoise({0.0f, 0.03f, 0.8f, Strike(0.008f, 0.0003f), FilterKind::HighPass, 2500.0f, 0.0f, 0.7f});
    // Stone rings with inharmonic partials that die within a few tens of milliseconds.
    synth.AddTone({0.0f,
                   0.25f,
                   1150.0f,
                   0.0f,
                   0.5f,
                   Waveform::Sine,
                   Strike(0.035f, 0.0005f),
                   {{1.0f, 1.0f}, {1.58f, 0.6f}, {2.37f, 0.4f}, {3.1f, 0.25f}},
                   1.5f});
    // A low thump gives the stone weight; without it only the click and the high ring remain.
    synth.AddTone({0.0f, 0.12f, 110.0f, 70.0f, 0.4f, Waveform::Sine, Strike(0.03f), {{1.0f, 1.0f}}, 0.0f});
    synth.Normalize(0.9f);
    return synth.ToClip("RockHit");
}

// The ring's highest partial is 620 * 8.93, about 5537 Hz. It has to stay below half the sample
// rate, 11025 Hz, or it would alias, which limits the base pitch to about 1234 Hz.
std::shared_ptr<Platform::AudioClip> GameSounds::HammerStroke() {
    AudioSynth synth(SampleRate, 0.6f, 13);
    // The ratios of a free metal bar, for the ring of the nail head.
    synth.AddTone({0.0f,
                   0.55f,
                   620.0f,
                   0.0f,
                   0.45f,
                   Waveform::Sine,
                   Strike(0.12f, 0.0005f),
                   {{1.0f, 1.0f}, {2.76f, 0.5f}, {5.4f, 0.25f}, {8.93f, 0.12f}},
                   0.8f});
    synth.AddNoise({0.0f, 0.02f, 0.6f, Strike(0.006f, 0.0003f), FilterKind::BandPass, 3000.0f, 0.0f, 0.8f});
    synth.AddTone({0.0f, 0.1f, 140.0f, 90.0f, 0.5f, Waveform::Sine, Strike(0.03f), {{1.0f, 1.0f}}, 0.0f});
    synth.Normalize(0.9f);
    return synth.ToClip("HammerStroke");
}

std::shared_ptr<Platform::AudioClip> GameSounds::Splash() {
    AudioSynth synth(SampleRate, 0.9f, 14);
    // Built without Strike because the body of the splash needs a short hold and a longer tail
    // than a hit has.
    synth.AddNoise(
        {0.0f, 0.8f, 0.7f, Envelope{0.008f, 0.02f, 0.18f, 0.1f}, FilterKind::BandPass, 2500.0f, 700.0f, 0.8f});
    synth.AddNoise({0.0f, 0.4f, 0.4f, Strike(0.1f, 0.005f), FilterKind::LowPass, 500.0f, 0.0f, 0.7f});
    // Droplets falling back: short rising blips at scattered moments.
    for (int i = 0; i < 6; ++i) {
        // The three draws are separate statements because they advance the synth's own noise
        // generator: reordering them, or adding one, changes the droplets. A draw of 0 would give
        // a blip at 0.05 s that rises from 700 to 1260 Hz.
        float start = 0.05f + 0.5f * synth.Noise().Value();
        float frequency = 700.0f + 900.0f * synth.Noise().Value();
        float amplitude = 0.12f + 0.08f * synth.Noise().Value();
        synth.AddTone({start,
                       0.05f,
                       frequency,
                       frequency * 1.8f,
                       amplitude,
                       Waveform::Sine,
                       Envelope{0.002f, 0.0f, 0.015f, 0.005f},
                       {{1.0f, 1.0f}},
                       0.0f});
    }
    synth.Normalize(0.85f);
    return synth.ToClip("Splash");
}

std::shared_ptr<Platform::AudioClip> GameSounds::BerryPick() {
    AudioSynth synth(SampleRate, 0.2f, 15);
    // The upward glide makes the pluck; the short noise burst below adds the snap of the stem.
    synth.AddTone(
        {0.0f, 0.09f, 520.0f, 880.0f, 0.6f, Waveform::Sine, Strike(0.03f, 0.002f), {{1.0f, 1.0f}, {2.0f, 0.2f}}, 0.0f});
    synth.AddNoise({0.0f, 0.015f, 0.3f, Strike(0.004f, 0.0003f), FilterKind::HighPass, 3000.0f, 0.0f, 0.7f});
    // The leaves of the bush.
    synth.AddNoise({0.0f, 0.12f, 0.12f, Strike(0.04f, 0.005f), FilterKind::BandPass, 4000.0f, 0.0f, 0.7f});
    synth.Normalize(0.8f);
    return synth.ToClip("BerryPick");
}

std::shared_ptr<Platform::AudioClip> GameSounds::Whoosh() {
    AudioSynth synth(SampleRate, 0.7f, 16);
    // The slow 0.3 s attack makes this a swell instead of a hit. Both noise layers use it, so they
    // rise and fade as one.
    Envelope swell{0.3f, 0.0f, 0.12f, 0.2f};
    synth.AddNoise({0.0f, 0.65f, 0.8f, swell, FilterKind::BandPass, 400.0f, 1800.0f, 1.5f});
    synth.AddNoise({0.0f, 0.65f, 0.3f, swell, FilterKind::LowPass, 800.0f, 0.0f, 0.7f});
    // The lowest level among the effects, which keeps the whoosh behind the others.
    synth.Normalize(0.7f);
    return synth.ToClip("Whoosh");
}

std::shared_ptr<Platform::AudioClip> GameSounds::BuildCompleteChime() {
    AudioSynth synth(SampleRate, 1.6f, 17);
    // A rising major arpeggio (C, E, G, C) that lands on the octave.
    const float notes[] = {72.0f, 76.0f, 79.0f, 84.0f};
    // Notes start 0.09 s apart and overlap, since each bell lasts 1.1 s. The last starts at 0.27 s
    // and ends at 1.37 s, leaving room for the echo within 1.6 s.
    for (int i = 0; i < 4; ++i) {
        synth.AddTone(
            Bell(0.09f * static_cast<float>(i), AudioSynth::MidiToFrequency(notes[i]), i == 3 ? 0.45f : 0.35f));
    }
    // The echo precedes Normalize so that its added level is counted, and the fade comes last so
    // that it shapes the echo's tail too.
    synth.Echo(0.12f, 0.25f, 0.25f);
    synth.Normalize(0.85f);
    synth.FadeOut(0.1f);
    return synth.ToClip("BuildCompleteChime");
}

std::shared_ptr<Platform::AudioClip> GameSounds::ActivationChime() {
    AudioSynth synth(SampleRate, 1.0f, 18);
    // A rising fifth, G to D, with a soft octave shimmer over the second note.
    synth.AddTone(Bell(0.0f, AudioSynth::MidiToFrequency(79.0f), 0.35f));
    synth.AddTone(Bell(0.12f, AudioSynth::MidiToFrequency(86.0f), 0.4f));
    // Twelve semitones above the second note, about 2349 Hz. Its top partial, near 9938 Hz, is
    // already close to the 11025 Hz limit of the sample rate.
    synth.AddTone(Bell(0.12f, AudioSynth::MidiToFrequency(98.0f), 0.08f));
    synth.Normalize(0.8f);
    synth.FadeOut(0.1f);
    return synth.ToClip("ActivationChime");
}

std::shared_ptr<Platform::AudioClip> GameSounds::LevelFanfare() {
    AudioSynth synth(SampleRate, 1.8f, 19);
    // Two quick pickup notes, then a held major chord with a bright octave on top.
    synth.AddTone(Bell(0.0f, AudioSynth::MidiToFrequency(67.0f), 0.3f));
    synth.AddTone(Bell(0.1f, AudioSynth::MidiToFrequency(72.0f), 0.3f));
    // The four notes start together at 0.22 s. The top one is quieter so that it brightens the
    // chord without covering it.
    for (float note : {72.0f, 76.0f, 79.0f, 84.0f})
        synth.AddTone(Bell(0.22f, AudioSynth::MidiToFrequency(note), note == 84.0f ? 0.2f : 0.3f));
    synth.Echo(0.15f, 0.2f, 0.3f);
    synth.Normalize(0.85f);
    synth.FadeOut(0.2f);
    return synth.ToClip("LevelFanfare");
}

// Kept by hand: a new effect needs its name here and a matching line in RegisterAll.
std::vector<std::string> GameSounds::EffectNames() {
    return {"WoodChop",           "RockHit",         "HammerStroke", "Splash", "BerryPick", "Whoosh",
            "BuildCompleteChime", "ActivationChime", "LevelFanfare"};
}

std::vector<Platform::MusicStyle> GameSounds::Playlist() {
    using Platform::Waveform;
    // MusicNames and RegisterAll both read this list, so a track added here is named and
    // registered without further edits.
    return {
        {"MusicMorning", 108.0f, 16, 72, {0, 4, 5, 3}, "-AABACAB", Waveform::Triangle, true, false, 101},
        {"MusicWorkday", 120.0f, 12, 67, {0, 3, 5, 4}, "AABACA", Waveform::Sine, true, true, 202},
        {"MusicEvening", 80.0f, 10, 65, {5, 3, 0, 4}, "-ABAB", Waveform::Sine, false, true, 303},
    };
}

std::vector<std::string> GameSounds::MusicNames() {
    std::vector<std::string> names;
    for (const Platform::MusicStyle& style : Playlist()) names.push_back(style.name);
    return names;
}

void GameSounds::RegisterAll(Platform::AudioClipLibrary& library) {
    // Passes the recipe's address, so nothing is synthesised during registration.
    library.Register("WoodChop", &GameSounds::WoodChop);
    library.Register("RockHit", &GameSounds::RockHit);
    library.Register("HammerStroke", &GameSounds::HammerStroke);
    library.Register("Splash", &GameSounds::Splash);
    library.Register("BerryPick", &GameSounds::BerryPick);
    library.Register("Whoosh", &GameSounds::Whoosh);
    library.Register("BuildCompleteChime", &GameSounds::BuildCompleteChime);
    library.Register("ActivationChime", &GameSounds::ActivationChime);
    library.Register("LevelFanfare", &GameSounds::LevelFanfare);
    // The style is captured by value because the list is a temporary that is gone by the time the
    // library composes the track.
    for (const Platform::MusicStyle& style : Playlist())
        library.Register(style.name, [style] { return Platform::MusicComposer::Compose(style, SampleRate); });
}

void GameSounds::Install() {
    // Guards only this route; calling RegisterAll directly is not affected by the flag.
    static bool installed = false;
    if (installed) return;
    installed = true;
    Platform::AudioClipLibrary::AddStartupRecipes(&GameSounds::RegisterAll);
    // The workers' stroke sounds, in a file of their own.
    Platform::AudioClipLibrary::AddStartupRecipes(&WorkerSoundRecipes::RegisterAll);
}

}  // namespace Game::Audio
