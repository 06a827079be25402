#include "game/metagame/AirdropController.hpp"

#include "platform/core/Log.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/tween/Tween.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UIAnimation.hpp"

#include <glm/glm.hpp>

using namespace Platform;

namespace {
constexpr float BadgeTime = 0.7f;
// Four yoyo halves of 0.3 s: red twice, ending white.
constexpr float FlashTime = 1.2f;
}  // namespace

int AirdropController::AwailableAirDrops() const {
    return _awailableAirDrops ? _awailableAirDrops->Value() : 0;
}

void AirdropController::Init() {
    _awailableAirDrops = std::make_unique<Morlun::GameData::PPSave::IntPrefsHandler>(CountKey, 0);
    int count = _awailableAirDrops->Value();
    UpdateCountText(count);
    if (count == 0)
        if (Transform* badge = rotatableBacground.Get()) badge->SetLocalScale(glm::vec3(0.0f));

    // The buttons are bound once, also if Init runs again after a data reset.
    if (_buttonsBound) return;
    _buttonsBound = true;
    if (Button* open = openButton.Get()) open->OnClick.Add(this, &AirdropController::ShowShopList);
    if (Button* close = closeButton.Get()) close->OnClick.Add(this, &AirdropController::HideShopList);
    for (const ResourceButton& entry : resourceButtons) {
        if (Button* button = entry.button.Get()) {
            ::ResourceType type = entry.resourceType;
            button->OnClick.Add([this, type] { CallAirdrop(type); });
        }
    }
}

void AirdropController::UpdateCountText(int count) {
    std::string number = std::to_string(count);
    if (Text* left = leftTextCount.Get()) left->text = LeftPrefix + number;
    if (Text* label = textCount.Get()) label->text = number;
}

void AirdropController::AddAirdropsCount(int addedAirdrops) {
    if (!_awailableAirDrops) {
        Log::Error("AirdropController: airdrops added before Init are lost: " + std::to_string(addedAirdrops));
        return;
    }
    // A purchase whose product id held no count adds nothing; it must not pop the badge in over
    // a count of 0 (the badge shows exactly while airdrops are left).
    if (addedAirdrops <= 0) {
        Log::Error("AirdropController: no airdrops to add: " + std::to_string(addedAirdrops));
        return;
    }
    int count = _awailableAirDrops->Value();
    if (count == 0) SetBadge(1.0f, BadgeTime, true);
    count += addedAirdrops;
    _awailableAirDrops->Value(count);
    UpdateCountText(count);
}

void AirdropController::ShowShopList() {
    if (AwailableAirDrops() > 0) {
        if (UIAnimation* animation = showAnimation.Get()) animation->Play("ShowBuildingList");
        _isOpen = true;
    } else {
        // The count lives on the badge, which is shrunk away with none left: a flash there alone
        // is never seen. The badge pops in for the flash and shrinks away after it.
        if (Transform* badge = rotatableBacground.Get()) {
            Tween::Kill(badge);
            Tween::Sequence()
                .Append(Tween::Scale(*badge, 1.0f, 0.15f).SetEase(Ease::OutBack))
                .AppendInterval(FlashTime - 0.15f)
                .Append(Tween::Scale(*badge, 0.0f, 0.2f).SetEase(Ease::Linear))
                .SetTarget(badge);
        }
        FlashCount();
    }
}

void AirdropController::CallAirdrop(::ResourceType resourceType) {
    // One call per opening: the panel shuts at the end of a call, and a second tap on a closing
    // panel (or a call with nothing left) would otherwise drop a pile the player has not paid for
    // and take the count below zero.
    if (!_isOpen || AwailableAirDrops() <= 0) return;

    OnCallResourcePack.Invoke(resourceType);
    int count = _awailableAirDrops->Value() - 1;
    _awailableAirDrops->Value(count);
    UpdateCountText(count);
    if (count == 0) {
        SetBadge(0.0f, BadgeTime, false);
        FlashCount();
    }
    HideShopList();
}

void AirdropController::HideShopList() {
    if (UIAnimation* animation = showAnimation.Get()) animation->Play("HideBuildingList");
    _isOpen = false;
}

void AirdropController::SetBadge(float scale, float time, bool bounce) {
    Transform* badge = rotatableBacground.Get();
    if (!badge) return;
    // A grow still running when the last airdrop goes must not win over the shrink.
    Tween::Kill(badge);
    Tween::Scale(*badge, scale, time).SetEase(bounce ? Ease::OutBounce : Ease::Linear);
}

void AirdropController::FlashCount() {
    Text* label = textCount.Get();
    if (!label) return;
    Tween::Kill(label);
    label->color = glm::vec4(1.0f);
    Tween::To<glm::vec4>([label] { return label->color; }, [label](glm::vec4 colour) { label->color = colour; },
                         glm::vec4(1.0f, 0.0f, 0.0f, 1.0f), 0.3f)
        .SetTarget(label)
        .SetEase(Ease::Linear)
        .SetLoops(4, LoopType::Yoyo);
}
