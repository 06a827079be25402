#pragma once

#include "platform/core/Event.hpp"
#include "platform/scene/Component.hpp"
#include "platform/tween/TweenHandle.hpp"

#include <glm/glm.hpp>

namespace Platform {
class Transform;
}

namespace Game::Metagame {

// One flying coin: pops out of a point, drifts, flies to the counter and hands over the share
// of money it carries when it gets there.
//
// Cloned from the controller's template by a money instruction; destroys itself half a second
// after arriving. A coin destroyed before it arrives (its parent went, say) hands its share over
// as it goes, so a share is never lost and never given twice.
class PlayerMoneyVisual final : public Platform::ComponentBase<PlayerMoneyVisual> {
public:
    float minFlyTime = 1.0f;
    float maxFlyTime = 2.0f;
    float minScale = 0.8f;
    float maxScale = 1.4f;
    float endFlyTime = 0.3f;
    template <typename V>
    void Fields(V& v) {
        v("minFlyTime", minFlyTime);
        v("maxFlyTime", maxFlyTime);
        v("minScale", minScale);
        v("maxScale", maxScale);
        v("endFlyTime", endFlyTime);
    }

    Platform::Event<PlayerMoneyVisual*, int> OnComplete;
    Platform::TweenHandle RotateTween;

    void Init(Platform::Transform& parent, Platform::Transform& startLocation, const glm::vec3& startArea,
              int moneyCount, const glm::vec3& endPosition);
    int MoneyCount() const { return _moneyCount; }
    bool Arrived() const { return _completed; }

    void OnDestroy() override;

private:
    void CompleteMove(bool destroyLater);

    int _moneyCount = 0;
    bool _completed = false;
    Platform::SequenceHandle _flight;
};

}  // namespace Game::Metagame
