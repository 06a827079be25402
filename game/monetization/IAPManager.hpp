#pragma once

#include "game/persistence/BoolPrefsHandler.hpp"
#include "platform/core/Event.hpp"
#include "platform/scene/Component.hpp"
#include "platform/sdk/LocalStoreService.hpp"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Morlun::Analytics {
class AttributionEventSender;
}
class AdsController;

namespace Morlun::Monetizate::IAP {

struct PurchaseItem {
    std::string ProductID;
    Platform::Sdk::ProductType ProductType = Platform::Sdk::ProductType::Consumable;
};

// The game's listener of the purchase service: registers the products, starts purchases, hears
// their results, and on the first start of an installation restores the permanent products.
//
// A purchase is granted once: its transaction id goes into the preference store
// ("IAP.GrantedTransactions") in the same commit as what it grants, and the store is told to
// finish the purchase only once that commit has succeeded. Until then every purchase is answered
// Pending, so a grant that could not be stored is delivered again at the next start, and one
// that was stored is recognised when it comes again.
class BaseIAPManager : public Platform::Sdk::StoreListener {
public:
    static constexpr const char* GrantedKey = "IAP.GrantedTransactions";

    BaseIAPManager();
    ~BaseIAPManager() override;

    void InitIAP(std::vector<PurchaseItem> purchaseItems);
    // Dropped before the store has initialised.
    void BuyProduct(const std::string& productID);
    bool StoreReady() const { return m_StoreController != nullptr; }
    // The product's price as the store gives it ("$0.99", "2.49 EUR"); empty before the store
    // has started or for a product it does not sell.
    std::string PriceText(const std::string& productID) const;

    // Purchases delivered from now on wait (the store keeps them pending) until GameLoaded: what
    // they grant goes to parts of the game that exist only once it has loaded.
    void HoldPurchasesUntilLoaded() { _holding = true; }
    void GameLoaded();
    // Granted purchases whose grant is not durable yet, so the store has not been told.
    size_t UnconfirmedCount() const { return _unconfirmed.size(); }

    void OnInitialized(Platform::Sdk::StoreController& controller) override;
    void OnInitializeFailed(Platform::Sdk::InitializationFailureReason reason) override;
    Platform::Sdk::PurchaseProcessingResult ProcessPurchase(const Platform::Sdk::Product& purchase) override;
    void OnPurchaseFailed(const Platform::Sdk::Product& product, Platform::Sdk::PurchaseFailureReason reason) override;
    void OnPurchaseDeferred(const Platform::Sdk::Product& product) override;

protected:
    virtual void OnBuyProduct(const Platform::Sdk::Product* purchase, const std::string& productID) = 0;
    virtual void OnRestoreProduct(const std::string& productID) = 0;

    void CheckRestoreProducts();
    void RestoreMyProduct();

    std::vector<PurchaseItem> _purchaseItems;
    Platform::Sdk::StoreController* m_StoreController = nullptr;
    std::unique_ptr<GameData::PPSave::BoolPrefsHandler> _isFirstRunHandler;
    Platform::Sdk::StoreService* _store = nullptr;

private:
    // Applies `purchase` and records it; `confirm`: tell the store once that is durable.
    void Grant(const Platform::Sdk::Product& purchase, bool confirm);
    void LoadGranted();
    // After the preference store was rebuilt from a damaged file: what the store says was paid
    // for and the rebuilt store has no record of is granted again.
    void RecoverFinishedPurchases();
    const PurchaseItem* Item(const std::string& productID) const;

    // Transactions whose effect is in the preference store (durable, or in its next commit).
    std::set<std::string> _granted;
    std::set<std::string> _unconfirmed;
    std::vector<Platform::Sdk::Product> _held;
    bool _holding = false;
    // Read by the preference store's after-commit actions, which may outlive this manager.
    std::shared_ptr<BaseIAPManager*> _self;
};

}  // namespace Morlun::Monetizate::IAP

// Fixes the product list and turns each completed purchase into its effect.
class IAPManager final : public Platform::ComponentBase<IAPManager>, public Morlun::Monetizate::IAP::BaseIAPManager {
public:
    static constexpr const char* NoForceAdsId = "com.dravol.quillstead.noforceads";
    static constexpr const char* NoAdsId = "com.dravol.quillstead.noads";

    // The local store's products and prices (used when no other store is installed).
    std::shared_ptr<const Platform::Sdk::StoreCatalogue> storeProducts;

    struct CatalogueFile {
        static void Read(const Platform::SceneNode& node, std::shared_ptr<const Platform::Sdk::StoreCatalogue>& out);
    };
    template <typename V>
    void Fields(V& v) {
        v("storeProducts", storeProducts, CatalogueFile());
    }

    Platform::Event<> OnBuyNoAds;
    Platform::Event<> OnBuyNoForceAds;
    Platform::Event<int> OnBuyResourceBox;

    static std::vector<Morlun::Monetizate::IAP::PurchaseItem> ProductList();

    void Init(Morlun::Analytics::AttributionEventSender* analytics, AdsController* adsController);
    void CheckPurchase(const std::string& purchaseID);

protected:
    void OnBuyProduct(const Platform::Sdk::Product* purchase, const std::string& productID) override;
    void OnRestoreProduct(const std::string& productID) override;

private:
    void Product_NoAds();
    void Product_NoForceAds();
    void Product_BuyResourceBox(int count);

    Platform::Ref<Morlun::Analytics::AttributionEventSender> _analytics;
    Platform::Ref<AdsController> _adsController;
};
