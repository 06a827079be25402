#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Event.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Ref.hpp"

namespace Platform {
class AudioSource;
class Button;
class Image;
class SceneNode;
class Text;
}  // namespace Platform

namespace App {

// The demo scene's behaviour: the button plays a sound and moves the panel to its next colour.
// The number of taps is kept in the preference store, so the panel keeps its colour across runs.
class DemoController final : public Platform::ComponentBase<DemoController> {
public:
    Platform::Ref<Platform::Button> button;
    Platform::Ref<Platform::Image> panel;
    Platform::Ref<Platform::AudioSource> sound;
    Platform::Ref<Platform::Text> counter;
    std::vector<glm::vec4> colors;

    void Load(const Platform::SceneNode& node);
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
};

void RegisterDemoComponents();

}  // namespace App
