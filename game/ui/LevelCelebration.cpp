/*
 * Shows a short animated line when a building level completes. Start subscribes to the buildings
 * manager, whose event leads to Celebrate; that sets the text, shows the panel and loads the
 * countdown _remaining. Update runs the countdown down and has Apply compute the whole picture
 * from the elapsed time, so no animation state is kept besides _remaining. The panel is hidden
 * when it reaches zero.
 */
#include "game/ui/LevelCelebration.hpp"

#include "game/audio/SoundController.hpp"
#include "game/buildings/BaseBuilding.hpp"
#include "game/buildings/BuildingHandler.hpp"
#include "game/buildings/BuildingsManager.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"

#include <algorithm>
#include <cmath>

namespace Game::UI {

namespace {
// The line pops in over this long, and everything fades over the last FadeTime.
constexpr float PopTime = 0.2f;
// Also sets the length of the sparks' flight, which ends where the fade begins.
constexpr float FadeTime = 0.4f;
}  // namespace

// Without this the manager would keep calling a handler whose owner is gone. The test covers a
// celebration that never subscribed.
LevelCelebration::~LevelCelebration() {
    if (_subscribed) _subscribed->OnBuildComplete.Remove(_subscription);
}

std::string LevelCelebration::LineFor(const std::string& buildingName, int level) {
    return buildingName + " level " + std::to_string(level) + "!";
}

void LevelCelebration::Start() {
    if (Platform::GameObject* shown = panel.Get()) shown->SetActive(false);
    BuildingsManager* buildings = buildingsManager.Get();
    if (!buildings) return;
    // Remembers which manager holds the subscription, so the destructor removes it from that one
    // even if the public field is changed later.
    _subscribed = buildingsManager;
    Platform::Ref<LevelCelebration> self(this);
    _subscription = buildings->OnBuildComplete.Add([self](BuildingHandler& handler) {
        const BaseBuilding* building = handler.Building();
        if (self && building) self->Celebrate(LineFor(handler.BuildingName(), building->BuildingLevel()));
    });
}

// A call during a running celebration replaces its text and sets the countdown back to the full
// duration; nothing is queued.
void LevelCelebration::Celebrate(const std::string& text) {
    if (Platform::Text* label = line.Get()) label->text = text;
    if (Platform::GameObject* shown = panel.Get()) shown->SetActive(true);
    Game::Audio::SoundController::PlaySound(sound, true);
    _remaining = duration;
    // Draws the first frame at once, so the panel does not appear with the scale, alpha and spark
    // positions left by the previous run.
    Apply(0.0f);
}

void LevelCelebration::Update() {
    if (_remaining <= 0.0f) return;
    _remaining -= Platform::Time::UnscaledDeltaTime();
    if (_remaining <= 0.0f) {
        _remaining = 0.0f;
        if (Platform::GameObject* shown = panel.Get()) shown->SetActive(false);
        return;
    }
    Apply(duration - _remaining);
}

void LevelCelebration::Apply(float elapsed) {
    // Depends on the time left, not the time elapsed: 1 until 0.4 s remain, then falling, for
    // example 0.5 with 0.2 s left.
    const float fade = std::clamp(_remaining / FadeTime, 0.0f, 1.0f);
    if (Platform::Text* label = line.Get()) {
        // A pop with a little overshoot, then still.
        const float t = std::clamp(elapsed / PopTime, 0.0f, 1.0f);
        // Starts at 0.6, is 0.95 at t = 0.5, passes 1 slightly (about 1.006 at t = 0.75) and
        // settles at 1, where the sine is back to zero.
        const float scale = 0.6f + 0.4f * t + 0.15f * std::sin(t * 3.14159265f);
        label->GetTransform().SetLocalScale(glm::vec3(scale, scale, 1.0f));
        label->color.a = fade;
    }
    const size_t count = sparks.size();
    // With a duration of 1.8 the flight takes 1.4 s. The 0.01 floor prevents a division by zero or
    // a negative value when the duration is no longer than the fade. At 0.7 s flight is 0.5 and
    // out is 0.75, so a spark is 195 of its 260 units out.
    const float flight = std::clamp(elapsed / std::max(duration - FadeTime, 0.01f), 0.0f, 1.0f);
    // Out fast, then slowing: a burst.
    const float out = 1.0f - (1.0f - flight) * (1.0f - flight);
    for (size_t i = 0; i < count; ++i) {
        Platform::Image* spark = sparks[i].Get();
        if (!spark) continue;
        auto* rect = spark->GetGameObject().GetComponent<Platform::RectTransform>();
        // Spreads the sparks evenly over a full turn: with 8 of them they stand 45 degrees apart.
        // An empty entry leaves its gap, since the angle comes from the index.
        const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
        if (rect) rect->anchoredPosition = glm::vec2(std::cos(angle), std::sin(angle)) * (sparkDistance * out);
        spark->color.a = fade * (1.0f - 0.5f * flight);
    }
}

}  // namespace Game::UI
