/*
 * Runs the panel that sells airdrop packs. A tap goes through Buy to the store, and the store's
 * purchase event comes back to AddResourceBox, which credits the airdrops and closes the panel.
 * Init must come first, as it supplies the store and connects the events and buttons. Buying and
 * price display both build the product id with ProductId, so they name the same product.
 */
#include "game/metagame/ResourceShop.hpp"

#include "game/metagame/AirdropController.hpp"
#include "game/monetization/IAPManager.hpp"
#include "platform/core/Log.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UIAnimation.hpp"

#include <fmt/format.h>

using namespace Platform;

std::string ResourceShop::ProductId(int count) {
    return fmt::format(ProductIdFormat, count);
}

void ResourceShop::Init(IAPManager& iAPManager) {
    // Init may run again (a second owner, a restart of the screen): every subscription is made
    // once, so a purchase or a call is never handled twice.
    if (IAPManager* previous = _iAPManager.Get())
        previous->OnBuyResourceBox.Remove(this, &ResourceShop::AddResourceBox);
    _iAPManager = Ref<IAPManager>(&iAPManager);
    if (AirdropController* airdrops = airdropController.Get()) {
        airdrops->Init();
        // Removing first leaves exactly one subscription, whether or not an earlier Init made one.
        airdrops->OnCallResourcePack.Remove(this, &ResourceShop::PassCallResourcePack);
        airdrops->OnCallResourcePack.Add(this, &ResourceShop::PassCallResourcePack);
    } else {
        Log::Error("ResourceShop: no airdrop controller, so bought airdrops cannot be kept or called in");
    }
    iAPManager.OnBuyResourceBox.Add(this, &ResourceShop::AddResourceBox);

    // The pack buttons get lambdas, which cannot be removed by object and method like the handlers
    // above, so a flag keeps them from being added twice.
    if (_buttonsBound) return;
    _buttonsBound = true;
    if (Button* open = openButton.Get()) open->OnClick.Add(this, &ResourceShop::ShowShopList);
    if (Button* close = closeButton.Get()) close->OnClick.Add(this, &ResourceShop::HideShopList);
    for (const PackButton& pack : packButtons) {
        if (Button* button = pack.button.Get()) {
            // The count is copied, so the handler does not depend on the list entry later.
            int count = pack.count;
            button->OnClick.Add([this, count] { Buy(count); });
        }
    }
}

// Only asks for the purchase; without a store the tap does nothing.
void ResourceShop::Buy(int count) {
    if (IAPManager* store = _iAPManager.Get()) store->BuyProduct(ProductId(count));
}

void ResourceShop::AddResourceBox(int count) {
    if (AirdropController* airdrops = airdropController.Get()) airdrops->AddAirdropsCount(count);
    HideShopList();
}

void ResourceShop::ShowShopList() {
    // Prices come from the store, which may start after the panel was made: read them on opening.
    const IAPManager* store = _iAPManager.Get();
    for (const PackButton& pack : packButtons)
        if (Text* caption = pack.priceText.Get()) {
            // Without a store, or while it has no price for the product, the caption falls back to
            // a plain word.
            const std::string price = store ? store->PriceText(ProductId(pack.count)) : std::string();
            caption->text = price.empty() ? "Buy" : price;
        }
    if (UIAnimation* animation = showAnimation.Get()) animation->Play("ShowBuildingList");
    // The state follows the call and not the animation, so it is right without an animation too.
    _isOpen = true;
}

void ResourceShop::HideShopList() {
    if (UIAnimation* animation = showAnimation.Get()) animation->Play("HideBuildingList");
    _isOpen = false;
}

void ResourceShop::PassCallResourcePack(::ResourceType resourceType) {
    OnCallResourcePack.Invoke(resourceType);
}
