/*
 * Synthesises the sounds of the workers' strokes and of a worker waking up. Each stroke kind has
 * one builder taking a name, a pitch factor and a noise seed, so variants of a stroke share a
 * structure but do not sound identical. Make maps a clip name to its builder and settings, Names
 * lists the names, and RegisterAll joins the two by registering a recipe for each name that calls
 * Make when run.
 */
#include "game/audio/WorkerSoundRecipes.hpp"

#include "game/audio/GameSounds.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioClipLibrary.hpp"
#include "platform/audio/AudioSynth.hpp"

namespace Game::Audio {
namespace {

using Platform::AudioSynth;
using Platform::Envelope;
using Platform::FilterKind;
using Platform::NoiseSpec;
using Platform::ToneSpec;
using Platform::Waveform;

// Taken from GameSounds so that both sets of clips have the same rate.
constexpr int SampleRate = GameSounds::SampleRate;

// A separate copy of the helper in GameSounds.cpp; both are local to their files, so tuning one
// leaves the other's sounds as they are.
Envelope Strike(float decay, float attack = 0.001f) {
    return Envelope{attack, 0.0f, decay, 0.01f};
}

// An axe biting into a trunk: a dull knock falling in pitch, the crack of the fibres, and the
// short ring of the hollow wood. `pitch` shifts the whole stroke for the variants.
std::shared_ptr<Platform::AudioClip> AxeStroke(const std::string& name, float pitch, uint64_t seed) {
    // The seed varies the noise layers between variants, while `pitch` scales the frequencies: at
    // 0.92 the knock falls from 138 to 64.4 Hz instead of from 150 to 70.
    AudioSynth synth(SampleRate, 0.4f, seed);
    synth.AddTone({0.0f,
                   0.2f,
                   150.0f * pitch,
                   70.0f * pitch,
                   0.65f,
                   Waveform::Sine,
                   Strike(0.055f),
                   {{1.0f, 1.0f}, {2.1f, 0.35f}, {3.3f, 0.12f}},
                   2.0f});
    // Only the start of the sweep follows the pitch; it ends at 800 Hz in each variant. At 1.08 it
    // runs from 2160 to 800 Hz.
    synth.AddNoise({0.0f, 0.07f, 0.8f, Strike(0.02f, 0.0005f), FilterKind::BandPass, 2000.0f * pitch, 800.0f, 1.1f});
    // Starts 10 ms late, so the trunk answers the blow instead of sounding with it.
    synth.AddNoise({0.01f, 0.3f, 0.3f, Strike(0.07f), FilterKind::BandPass, 520.0f * pitch, 0.0f, 3.5f});
    synth.Normalize(0.9f);
    return synth.ToClip(name);
}

// A pickaxe on stone: a bright clink with inharmonic partials, grit, and a low thud.
std::shared_ptr<Platform::AudioClip> PickaxeStroke(const std::string& name, float pitch, uint64_t seed) {
    AudioSynth synth(SampleRate, 0.35f, seed);
    // The contact click is not scaled by pitch. Of the four layers only the clink below is, so
    // variants differ mainly in their ring: 1650 Hz at pitch 1, 1485 Hz at 0.9.
    synth.AddNoise({0.0f, 0.025f, 0.7f, Strike(0.006f, 0.0003f), FilterKind::HighPass, 3000.0f, 0.0f, 0.7f});
    synth.AddTone({0.0f,
                   0.3f,
                   1650.0f * pitch,
                   0.0f,
                   0.45f,
                   Waveform::Sine,
                   Strike(0.05f, 0.0004f),
                   {{1.0f, 1.0f}, {1.47f, 0.55f}, {2.09f, 0.35f}, {2.76f, 0.2f}},
                   1.2f});
    // The grit, 5 ms after the impact, as if chips came loose from the hit.
    synth.AddNoise({0.005f, 0.12f, 0.25f, Strike(0.04f), FilterKind::BandPass, 1200.0f, 0.0f, 0.9f});
    synth.AddTone({0.0f, 0.12f, 95.0f, 60.0f, 0.45f, Waveform::Sine, Strike(0.035f), {{1.0f, 1.0f}}, 0.0f});
    synth.Normalize(0.9f);
    return synth.ToClip(name);
}

// Pulling the catch out: the line whipping up (a rising hiss) and the splash it leaves.
std::shared_ptr<Platform::AudioClip> RodPull(const std::string& name, float pitch, uint64_t seed) {
    AudioSynth synth(SampleRate, 0.8f, seed);
    // A 0.12 s attack within 0.22 s makes the hiss build up like a line gathering speed. At pitch
    // 1.12 its band climbs from 1008 to 3920 Hz.
    synth.AddNoise({0.0f, 0.22f, 0.45f, Envelope{0.12f, 0.0f, 0.05f, 0.04f}, FilterKind::BandPass, 900.0f * pitch,
                    3500.0f * pitch, 1.8f});
    // Begins at 0.18 s, while the hiss is still fading, so the two join without a gap. It ends at
    // 0.73 s, inside the 0.8 s clip.
    synth.AddNoise(
        {0.18f, 0.55f, 0.7f, Envelope{0.006f, 0.02f, 0.15f, 0.1f}, FilterKind::BandPass, 2200.0f, 600.0f, 0.8f});
    for (int i = 0; i < 5; ++i) {
        // Droplets are placed from 0.22 s on, after the splash has begun. Each pass draws the
        // start first and the frequency second; swapping the draws changes the clip for the same
        // seed.
        const float start = 0.22f + 0.35f * synth.Noise().Value();
        // A draw of 0.5 at pitch 1.12 gives 1288 Hz, from which the blip rises by a factor of 1.7.
        const float frequency = (800.0f + 700.0f * synth.Noise().Value()) * pitch;
        synth.AddTone({start,
                       0.05f,
                       frequency,
                       frequency * 1.7f,
                       0.12f,
                       Waveform::Sine,
                       Envelope{0.002f, 0.0f, 0.015f, 0.005f},
                       {{1.0f, 1.0f}},
                       0.0f});
    }
    synth.Normalize(0.85f);
    return synth.ToClip(name);
}

// A berry snapped off its stem: a soft rising pop over the rustle of leaves.
std::shared_ptr<Platform::AudioClip> BerryPluck(const std::string& name, float pitch, uint64_t seed) {
    AudioSynth synth(SampleRate, 0.3f, seed);
    // The rustle starts first and lasts 0.2 s, so leaves are heard before and after the pop at
    // 0.05 s.
    synth.AddNoise(
        {0.0f, 0.2f, 0.22f, Envelope{0.02f, 0.0f, 0.06f, 0.03f}, FilterKind::BandPass, 4500.0f, 3000.0f, 0.7f});
    synth.AddTone({0.05f,
                   0.1f,
                   480.0f * pitch,
                   900.0f * pitch,
                   0.6f,
                   Waveform::Sine,
                   Strike(0.03f, 0.002f),
                   {{1.0f, 1.0f}, {2.0f, 0.15f}},
                   0.0f});
    // Shares the pop's 0.05 s start: the two are heard as one snap, so move them together.
    synth.AddNoise({0.05f, 0.015f, 0.3f, Strike(0.004f, 0.0003f), FilterKind::HighPass, 2800.0f, 0.0f, 0.7f});
    synth.Normalize(0.8f);
    return synth.ToClip(name);
}

// A fist or mallet on timber: a wooden knock with a plank's short resonance.
std::shared_ptr<Platform::AudioClip> MalletStroke(const std::string& name, float pitch, uint64_t seed) {
    AudioSynth synth(SampleRate, 0.35f, seed);
    // At pitch 0.88 the knock glides from 184.8 to 132 Hz. The fall is smaller than the axe's,
    // which keeps it a knock on a surface and not a blade sinking in.
    synth.AddTone({0.0f,
                   0.15f,
                   210.0f * pitch,
                   150.0f * pitch,
                   0.6f,
                   Waveform::Sine,
                   Strike(0.04f),
                   {{1.0f, 1.0f}, {2.4f, 0.5f}, {3.9f, 0.2f}},
                   1.5f});
    synth.AddNoise({0.0f, 0.04f, 0.6f, Strike(0.012f, 0.0004f), FilterKind::BandPass, 1400.0f * pitch, 0.0f, 1.0f});
    // The plank's resonance: a narrow band around 380 Hz times the pitch that outlasts the knock
    // by 0.1 s.
    synth.AddNoise({0.0f, 0.25f, 0.25f, Strike(0.06f), FilterKind::BandPass, 380.0f * pitch, 0.0f, 4.0f});
    synth.Normalize(0.9f);
    return synth.ToClip(name);
}

// A grunt of a worker getting up (a low voiced glide) under a rising two-note chime.
std::shared_ptr<Platform::AudioClip> OrcAwake() {
    AudioSynth synth(SampleRate, 1.1f, 40);
    ToneSpec grunt{0.0f,
                   0.32f,
                   120.0f,
                   165.0f,
                   0.35f,
                   Waveform::Saw,
                   Envelope{0.03f, 0.08f, 0.12f, 0.06f},
                   {{1.0f, 1.0f}, {2.0f, 0.5f}, {3.0f, 0.25f}},
                   0.5f};
    synth.AddTone(grunt);
    // Has to come before the bells: it muffles what has been added so far, which is only the
    // grunt. Run after them, it would dull the chime too.
    synth.Filter(FilterKind::LowPass, 900.0f);
    // Start time and MIDI note of each bell: 74 is about 587 Hz and 81 is 880 Hz, a fifth apart.
    // The first enters before the grunt ends at 0.32 s, and the second ends at 1.1 s, exactly the
    // clip's length.
    for (const auto& [start, note] : {std::pair<float, float>{0.18f, 74.0f}, {0.3f, 81.0f}}) {
        ToneSpec bell{
            start, 0.8f,           AudioSynth::MidiToFrequency(note),   0.0f,
            0.3f,  Waveform::Sine, Envelope{0.003f, 0.0f, 0.35f, 0.2f}, {{1.0f, 1.0f}, {2.0f, 0.3f}, {3.01f, 0.12f}},
            1.0f};
        synth.AddTone(bell);
    }
    synth.Normalize(0.8f);
    // The last bell runs right up to the end of the clip, so the final 0.1 s is faded to avoid a
    // click.
    synth.FadeOut(0.1f);
    return synth.ToClip("OrcAwake");
}

}  // namespace

// Must match the branches in Make: a name listed here without a branch there would be registered
// with a recipe that returns null.
std::vector<std::string> WorkerSoundRecipes::Names() {
    return {"AxeStroke1", "AxeStroke2",  "AxeStroke3",  "PickaxeStroke1", "PickaxeStroke2", "RodPull1",
            "RodPull2",   "BerryPluck1", "BerryPluck2", "MalletStroke1",  "MalletStroke2",  "OrcAwake"};
}

std::shared_ptr<Platform::AudioClip> WorkerSoundRecipes::Make(const std::string& name) {
    // Variants shift the pitch by up to 15 percent, and each clip has its own seed, 31 to 42 with
    // 40 used by OrcAwake. Give a new variant an unused seed, or its noise may repeat another's.
    if (name == "AxeStroke1") return AxeStroke(name, 1.0f, 31);
    if (name == "AxeStroke2") return AxeStroke(name, 0.92f, 32);
    if (name == "AxeStroke3") return AxeStroke(name, 1.08f, 33);
    if (name == "PickaxeStroke1") return PickaxeStroke(name, 1.0f, 34);
    if (name == "PickaxeStroke2") return PickaxeStroke(name, 0.9f, 35);
    if (name == "RodPull1") return RodPull(name, 1.0f, 36);
    if (name == "RodPull2") return RodPull(name, 1.12f, 37);
    if (name == "BerryPluck1") return BerryPluck(name, 1.0f, 38);
    if (name == "BerryPluck2") return BerryPluck(name, 1.15f, 39);
    if (name == "MalletStroke1") return MalletStroke(name, 1.0f, 41);
    if (name == "MalletStroke2") return MalletStroke(name, 0.88f, 42);
    if (name == "OrcAwake") return OrcAwake();
    // An unknown name gives null, so callers have to check the result.
    return nullptr;
}

void WorkerSoundRecipes::RegisterAll(Platform::AudioClipLibrary& library) {
    // The lambda owns a copy of the name, because the list from Names is gone by the time the
    // recipe may run.
    for (const std::string& name : Names())
        library.Register(name, [name]() -> std::shared_ptr<const Platform::AudioClip> { return Make(name); });
}

}  // namespace Game::Audio
