#include "app/DemoController.hpp"

#include <fmt/format.h>

#include "platform/audio/AudioSource.hpp"
#include "platform/prefs/PrefsStore.hpp"
#include "platform/scene/SceneFile.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

namespace App {

namespace {
constexpr const char* kTapsKey = "DemoTaps";
}

void DemoController::Load(const Platform::SceneNode& node) {
    node.GetRef("button", button);
    node.GetRef("panel", panel);
    node.GetRef("sound", sound);
    node.GetRef("counter", counter);
    colors.clear();
    if (node.Has("colors"))
        for (const Platform::SceneNode& item : node.Child("colors").Items()) colors.push_back(item.AsColor());
}

void DemoController::OnEnable() {
    if (!_loaded) {
        _taps = Platform::PrefsStore::Current().GetInt(kTapsKey, 0);
        _loaded = true;
    }
    if (Platform::Button* b = button.Get()) _subscription = b->OnClick.Add([this] { Tap(); });
    Apply();
}

void DemoController::OnDisable() {
    if (Platform::Button* b = button.Get()) b->OnClick.Remove(_subscription);
}

void DemoController::Update() {}

void DemoController::Tap() {
    ++_taps;
    Platform::PrefsStore::Current().SetInt(kTapsKey, _taps);
    if (Platform::AudioSource* s = sound.Get()) s->Play();
    Apply();
}

void DemoController::Apply() {
    if (Platform::Image* p = panel.Get(); p && !colors.empty())
        p->color = colors[static_cast<size_t>(_taps) % colors.size()];
    if (Platform::Text* t = counter.Get()) t->text = fmt::format("Taps: <color=yellow>{}</color>", _taps);
}

void RegisterDemoComponents() { Platform::ComponentRegistry::Register<DemoController>("DemoController"); }

}  // namespace App
