#pragma once

#include "game/persistence/IntPrefsHandler.hpp"
#include "game/types/ResourceType.hpp"
#include "platform/core/Event.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Ref.hpp"

#include <memory>
#include <string>
#include <vector>

namespace Platform {
class Button;
class Text;
class Transform;
class UIAnimation;
}  // namespace Platform

// The airdrop panel: keeps the stored count of airdrops the player has bought and spends one per
// call to drop a pile of the chosen resource. The badge on the panel's button is shown exactly
// while airdrops are left.
//
// Created by the scene; Init is called by the resource shop, which passes each call on.
class AirdropController final : public Platform::ComponentBase<AirdropController> {
public:
    static constexpr const char* CountKey = "AwailableAirDropsCount";
    static constexpr const char* LeftPrefix = "Left: ";

    // One per-resource button of the panel; a tap calls CallAirdrop with its type.
    struct ResourceButton {
        Platform::Ref<Platform::Button> button;
        ::ResourceType resourceType = ::ResourceType::Wood;
        template <typename V>
        void Fields(V& v) {
            v("button", button);
            v("resourceType", resourceType);
        }
    };

    Platform::Ref<Platform::UIAnimation> showAnimation;
    Platform::Ref<Platform::Transform> rotatableBacground;
    Platform::Ref<Platform::Text> textCount;
    Platform::Ref<Platform::Text> leftTextCount;
    std::vector<ResourceButton> resourceButtons;
    Platform::Ref<Platform::Button> openButton;   // taps call ShowShopList
    Platform::Ref<Platform::Button> closeButton;  // taps call HideShopList
    template <typename V>
    void Fields(V& v) {
        v("showAnimation", showAnimation);
        v("rotatableBacground", rotatableBacground);
        v("textCount", textCount);
        v("leftTextCount", leftTextCount);
        v("resourceButtons", resourceButtons);
        v("openButton", openButton);
        v("closeButton", closeButton);
    }

    // Raised once per spent airdrop with the chosen type.
    Platform::Event<::ResourceType> OnCallResourcePack;

    bool IsOpen() const { return _isOpen; }
    // The stored count (0 before Init).
    int AwailableAirDrops() const;

    void Init();
    void UpdateCountText(int count);
    void AddAirdropsCount(int addedAirdrops);
    void ShowShopList();
    void CallAirdrop(::ResourceType resourceType);
    void HideShopList();

private:
    void FlashCount();
    void SetBadge(float scale, float time, bool bounce);

    std::unique_ptr<Morlun::GameData::PPSave::IntPrefsHandler> _awailableAirDrops;
    bool _isOpen = false;
    bool _buttonsBound = false;
};
