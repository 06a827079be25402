/*
 * Flies one coin in two stages and pays its share exactly once. Init places the coin and starts
 * the flight and the spin; the end of the flight calls CompleteMove, and so does OnDestroy if the
 * coin goes early. _completed lets only the first of them through.
 */
#include "game/metagame/PlayerMoneyVisual.hpp"

#include "game/types/Extansions.hpp"
#include "platform/core/Random.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/tween/Tween.hpp"

namespace Game::Metagame {

using namespace Platform;

void PlayerMoneyVisual::Init(Transform& parent, Transform& startLocation, const glm::vec3& startArea, int moneyCount,
                             const glm::vec3& endPosition) {
    _moneyCount = moneyCount;
    Transform& self = GetTransform();
    // The parent comes first: the drift below starts from the local position, which depends on the
    // parent.
    self.SetParent(&parent);
    self.SetPosition(startLocation.Position());
    self.SetLocalScale(glm::vec3(0.0f));

    glm::vec3 drift = Morlun::Types::Extansions::GetRandomPositionInside(self.LocalPosition(), startArea);
    float duration = Random::Range(minFlyTime, maxFlyTime);
    float size = Random::Range(minScale, maxScale);

    // The coin grows while it drifts, then shrinks to nothing on its way to the end. With the
    // default times that takes 1.3 to 2.3 seconds.
    _flight = Tween::Sequence();
    _flight.Append(Tween::LocalMove(self, drift, duration))
        .Join(Tween::Scale(self, size, duration).SetEase(Ease::OutBounce))
        .Append(Tween::LocalMove(self, endPosition, endFlyTime))
        .Join(Tween::Scale(self, 0.0f, endFlyTime).SetEase(Ease::InExpo))
        .SetTarget(&self)
        .OnComplete([this] { CompleteMove(true); });

    // A spin about the screen axis, at its own pace, for as long as the coin lives.
    float angle = static_cast<float>(Random::Range(-180, 180));
    float degreesPerSecond = static_cast<float>(Random::Range(30, 180));
    // Speed-based, so the second number is a rate: 90 degrees at 30 per second makes a loop of 3
    // seconds. The loops have no end, which is why CompleteMove must kill the tween.
    RotateTween = Tween::LocalRotate(self, glm::vec3(0.0f, 0.0f, angle), degreesPerSecond, RotateMode::FastBeyond360)
                      .SetSpeedBased()
                      .SetEase(Ease::Linear)
                      .SetLoops(-1, LoopType::Incremental);
}

void PlayerMoneyVisual::CompleteMove(bool destroyLater) {
    if (_completed) return;
    _completed = true;
    RotateTween.Kill();
    OnComplete.Invoke(this, _moneyCount);
    if (destroyLater) Platform::Destroy(GetGameObject(), 0.5);
}

void PlayerMoneyVisual::OnDestroy() {
    if (_completed) return;
    // The flight's callback captures this, so it must not run once the component is gone.
    _flight.Kill();
    CompleteMove(false);
}

}  // namespace Game::Metagame
