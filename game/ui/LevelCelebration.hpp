#pragma once

#include "platform/core/Event.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Fields.hpp"
#include "platform/scene/Ref.hpp"

#include <string>
#include <vector>

class BuildingHandler;
class BuildingsManager;

namespace Game::Audio {
class AudioLink;
}
namespace Platform {
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace Platform

namespace Game::UI {

// A short moment for every finished building level: a chime, a burst of sparks and a line such
// as "Tower level 3!", gone again within two seconds. Nothing of it takes a tap, so a tap during
// it reaches the control below. It runs on the real clock: a speed boost does not hurry it.
//
// Scene settings: "buildingsManager", "panel" (shown while it plays), "line", "sparks" (images
// flown out from the panel's centre), "sound", "duration" (seconds, at most 2).
class LevelCelebration final : public Platform::ComponentBase<LevelCelebration> {
public:
    Platform::Ref<BuildingsManager> buildingsManager;
    Platform::Ref<Platform::GameObject> panel;
    Platform::Ref<Platform::Text> line;
    std::vector<Platform::Ref<Platform::Image>> sparks;
    Platform::Ref<Game::Audio::AudioLink> sound;
    float duration = 1.8f;
    float sparkDistance = 260.0f;  // layout units the sparks fly out

    template <typename V>
    void Fields(V& v) {
        v("buildingsManager", buildingsManager);
        v("panel", panel);
        v("line", line);
        v("sparks", sparks);
        v("sound", sound);
        v("duration", duration, Platform::NotNegative());
        v.Check(duration <= 2.0f, "duration must be at most 2 seconds");
        v("sparkDistance", sparkDistance);
    }

    ~LevelCelebration() override;

    void Start() override;
    void Update() override;

    // Starts the moment for this text ("Tower level 3!"); a new one restarts it.
    void Celebrate(const std::string& text);
    bool Playing() const { return _remaining > 0.0f; }
    // "Tower level 3!" for the tower's third level.
    static std::string LineFor(const std::string& buildingName, int level);

private:
    void Apply(float elapsed);

    Platform::Ref<BuildingsManager> _subscribed;
    Platform::Event<BuildingHandler&>::Handle _subscription;
    float _remaining = 0.0f;
};

}  // namespace Game::UI
