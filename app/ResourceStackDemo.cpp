/*
 * Runs one coroutine that drops a pile of wood, moves its units one at a time onto the carrier's
 * back, then walks the carrier to and fro without end. The landing callback and the coroutine meet
 * in _landed: unloading waits until the callback has set it.
 */
#include "app/ResourceStackDemo.hpp"

#include "game/resources/BaseResource.hpp"
#include "game/resources/ResourceContainer.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/tween/Tween.hpp"

using namespace Platform;

namespace App {

void ResourceStackDemo::Start() {
    if (!pileTemplate || !carrier || !back) return;
    StartCoroutine(DemoCorr());
}

Routine ResourceStackDemo::DemoCorr() {
    glm::vec3 ground = GetTransform().Position();
    ResourceContainer& pile =
        Instantiate(*pileTemplate, ground + glm::vec3(0.0f, dropHeight, 0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    _pile = &pile;
    pile.Init(
        [this](ResourceContainer& landed) {
            _landed = true;
            landed.StartInfo();
        },
        {ResourceCapacity(ResourceType::Wood, count)});
    // The fall while the pile is in flight; the pile's own timer says when it has landed.
    Tween::Move(pile.GetTransform(), ground, pile.flyTime).SetEase(Ease::OutBounce);
    co_await WaitUntil([this] { return _landed; });

    BaseResource* top = nullptr;
    // The reference is tested again on each pass, because the coroutine sleeps between units and
    // the pile may be gone when it wakes.
    while (_pile && !_pile->CreatedResources().empty()) {
        BaseResource* unit = _pile->CreatedResources().front().Get();
        _pile->RemoveResource(*unit);
        // `top` is null for the first unit; each later one is given the unit placed before it.
        unit->SetResourcePosition(*back, top, spacing, 1.0f, 0.3f);
        top = unit;
        ++_stackHeight;
        co_await WaitForSeconds(0.35);
    }
    glm::vec3 home = carrier->LocalPosition();
    for (;;) {
        Tween::LocalMove(*carrier, home + glm::vec3(walkDistance, 0.0f, 0.0f), 1.2f).SetEase(Ease::InOutQuad);
        // The move takes 1.2 s, which leaves 1.3 s at rest for the stack to settle.
        co_await WaitForSeconds(2.5);
        Tween::LocalMove(*carrier, home, 1.2f).SetEase(Ease::InOutQuad);
        co_await WaitForSeconds(2.5);
    }
}

}  // namespace App
