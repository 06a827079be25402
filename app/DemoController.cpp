/*
 * Connects the demo scene's controls to their effects through event subscriptions that last from
 * OnEnable to OnDisable. A tap raises the count, stores it, plays the sound and then calls Apply,
 * which derives the panel colour and the counter text from the count alone. The count goes to two
 * places: the preference store, from which it is restored, and a text file whose number is only
 * announced to the web page.
 */
#include "app/DemoController.hpp"

#include "app/OrcDemo.hpp"

#include <fmt/format.h>

#include <cmath>
#include <fstream>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include "app/ResourceStackDemo.hpp"
#include "game/resources/ResourceContainer.hpp"
#include "platform/audio/AudioService.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/Log.hpp"
#include "platform/prefs/PrefsStore.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/SceneFile.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/Toggle.hpp"

namespace App {

namespace {

constexpr const char* kTapsKey = "DemoTaps";
constexpr const char* kTapsFile = "DemoTaps.txt";

std::string TapsFilePath() {
    return Platform::Engine::Current().DataPath() + "/" + kTapsFile;
}

// The count is also written to the data folder, so the browser build's file storage is exercised
// by the demo as well as its preference storage.
int ReadSavedTaps() {
    // A missing or unreadable file gives 0, the same as no taps yet.
    std::ifstream in(TapsFilePath());
    int taps = 0;
    if (in >> taps) return taps;
    return 0;
}

void AnnounceSavedTaps(int taps) {
#if defined(__EMSCRIPTEN__)
    // clang-format off
    EM_ASM({ Module.qsSavedTaps = $0; }, taps);
    // clang-format on
#else
    (void)taps;
#endif
}

// Writes a temporary file and renames it over the old one, so a failed write leaves the previous
// count in place. The inner scope closes the stream before the rename, and the page hears of the
// new count only once the file is replaced.
void WriteSavedTaps(int taps) {
    std::string path = TapsFilePath();
    std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << taps << "\n";
        if (!out) {
            Platform::Log::Error("Demo: cannot write " + temporary);
            return;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        Platform::Log::Error("Demo: cannot replace " + path);
        return;
    }
    AnnounceSavedTaps(taps);
}

}  // namespace

void DemoController::OnEnable() {
    // The stored count is read on the first enable only; later ones keep the count in memory and
    // just subscribe again.
    if (!_loaded) {
        _taps = Platform::PrefsStore::Current().GetInt(kTapsKey, 0);
        AnnounceSavedTaps(ReadSavedTaps());
        _loaded = true;
    }
    if (Platform::Button* b = button.Get()) _subscription = b->OnClick.Add([this] { Tap(); });
    if (Platform::Toggle* t = rainToggle.Get())
        _rainSubscription = t->OnValueChanged.Add([this](bool on) {
            if (Platform::ParticleSystem* r = rain.Get()) on ? r->Play() : r->Stop();
        });
    // A value of 0.5 becomes 20 * log10(0.5), about -6 dB, and 0.1 becomes -20 dB. The floor at
    // 0.0001 meets the curve at exactly -80 dB and keeps log10 away from zero.
    if (Platform::Slider* v = volume.Get())
        _volumeSubscription = v->OnValueChanged.Add([this](float value) {
            // The slider's 0..1 as decibels: -80 (silent) to 0, even steps to the ear.
            float decibels = value <= 0.0001f ? -80.0f : 20.0f * std::log10(value);
            GetGameObject().GetEngine().Service<Platform::AudioService>().Mixer().SetFloat("SoundVolume", decibels);
        });
    // Shows the restored count and colour before the first tap.
    Apply();
}

void DemoController::OnDisable() {
    if (Platform::Button* b = button.Get()) b->OnClick.Remove(_subscription);
    if (Platform::Toggle* t = rainToggle.Get()) t->OnValueChanged.Remove(_rainSubscription);
    if (Platform::Slider* v = volume.Get()) v->OnValueChanged.Remove(_volumeSubscription);
}

void DemoController::Update() {}

void DemoController::Tap() {
    ++_taps;
    Platform::PrefsStore::Current().SetInt(kTapsKey, _taps);
    WriteSavedTaps(_taps);
    if (Platform::AudioSource* s = sound.Get()) s->Play();
    Apply();
}

void DemoController::Apply() {
    // The colours repeat: with three of them, tap 7 picks index 1. The check for an empty list
    // also prevents a modulo by zero.
    if (Platform::Image* p = panel.Get(); p && !colors.empty())
        p->color = colors[static_cast<size_t>(_taps) % colors.size()];
    if (Platform::Text* t = counter.Get()) t->text = fmt::format("Taps: <color=yellow>{}</color>", _taps);
}

void RegisterComponents() {
    Platform::ComponentRegistry::Register<DemoController>("DemoController");
    Platform::ComponentRegistry::Register<OrcDemo>("OrcDemo");
    Platform::ComponentRegistry::Register<ResourceStackDemo>("ResourceStackDemo");
}

}  // namespace App
