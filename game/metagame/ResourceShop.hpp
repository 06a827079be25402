#pragma once

#include "game/types/ResourceType.hpp"
#include "platform/core/Event.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Ref.hpp"

#include <string>
#include <vector>

class AirdropController;
class IAPManager;

namespace Platform {
class Button;
class Text;
class UIAnimation;
}  // namespace Platform

// The purchase panel of airdrop packs. A pack is bought through the store's own dialogue; the
// airdrops arrive when the store reports the purchase, not when the button is tapped. It also
// passes on each airdrop the airdrop panel calls in, so one listener hears both.
//
// Created by the scene; Init is called once by the reward controller.
class ResourceShop final : public Platform::ComponentBase<ResourceShop> {
public:
    static constexpr const char* ProductIdFormat = "com.dravol.quillstead.airdrop_{0}";

    // One pack button of the panel; a tap calls Buy with its count.
    struct PackButton {
        Platform::Ref<Platform::Button> button;
        int count = 1;
        Platform::Ref<Platform::Text> priceText;  // the button's caption: the pack's price once known
        template <typename V>
        void Fields(V& v) {
            v("button", button);
            v("count", count);
            v("priceText", priceText);
        }
    };

    Platform::Ref<Platform::UIAnimation> showAnimation;
    Platform::Ref<AirdropController> airdropController;
    std::vector<PackButton> packButtons;
    Platform::Ref<Platform::Button> openButton;   // taps call ShowShopList
    Platform::Ref<Platform::Button> closeButton;  // taps call HideShopList
    template <typename V>
    void Fields(V& v) {
        v("showAnimation", showAnimation);
        v("airdropController", airdropController);
        v("packButtons", packButtons);
        v("openButton", openButton);
        v("closeButton", closeButton);
    }

    // Raised with the chosen type for every airdrop the airdrop panel calls in.
    Platform::Event<::ResourceType> OnCallResourcePack;

    bool IsOpen() const { return _isOpen; }
    bool Initialized() const { return static_cast<bool>(_iAPManager); }

    void Init(IAPManager& iAPManager);
    void Buy(int count);
    void AddResourceBox(int count);
    void ShowShopList();
    void HideShopList();

    // "com.dravol.quillstead.airdrop_12" for 12.
    static std::string ProductId(int count);

private:
    void PassCallResourcePack(::ResourceType resourceType);

    Platform::Ref<IAPManager> _iAPManager;
    bool _isOpen = false;
    bool _buttonsBound = false;
};
