#pragma once

#include "platform/core/Event.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Ref.hpp"

#include <glm/glm.hpp>

#include <vector>

namespace Platform {
class AudioSource;
class Button;
class Image;
class ParticleSystem;
class Slider;
class Text;
class Toggle;
}  // namespace Platform

namespace App {

// The demo scene's behaviour: the button plays a sound and moves the panel to its next colour;
// the toggle starts and stops the rain; the slider sets the sound volume. The number of taps is
// kept in the preference store, so the panel keeps its colour across runs.
class DemoController final : public Platform::ComponentBase<DemoController> {
public:
    Platform::Ref<Platform::Button> button;
    Platform::Ref<Platform::Image> panel;
    Platform::Ref<Platform::AudioSource> sound;
    Platform::Ref<Platform::Text> counter;
    Platform::Ref<Platform::Toggle> rainToggle;
    Platform::Ref<Platform::ParticleSystem> rain;
    Platform::Ref<Platform::Slider> volume;
    std::vector<glm::vec4> colors;

    template <typename V>
    void Fields(V& v) {
        v("button", button);
        v("panel", panel);
        v("sound", sound);
        v("counter", counter);
        v("rainToggle", rainToggle);
        v("rain", rain);
        v("volume", volume);
        v("colors", colors);
    }
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    int Taps() const { return _taps; }
    void Tap();

private:
    void Apply();

    int _taps = 0;
    bool _loaded = false;
    Platform::Event<>::Handle _subscription;
    Platform::Event<bool>::Handle _rainSubscription;
    Platform::Event<float>::Handle _volumeSubscription;
};

// Makes the app's own components ("DemoController", "OrcDemo", "ResourceStackDemo") nameable in
// scene files.
void RegisterComponents();

}  // namespace App
