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
class BaseIAPManager : public Platform::Sdk::StoreListener {
public:
    ~BaseIAPManager() override;

    void InitIAP(std::vector<PurchaseItem> purchaseItems);
    // Dropped before the store has initialised.
    void BuyProduct(const std::string& productID);
    bool StoreReady() const { return m_StoreController != nullptr; }
    // The product's price as the store gives it ("$0.99", "2.49 EUR"); empty before the store
    // has started or for a product it does not sell.
    std::string PriceText(const std::string& productID) const;

    void OnInitialized(Platform::Sdk::StoreController& controller) override;
    void OnInitializeFailed(Platform::Sdk::InitializationFailureReason reason) override;
    Platform::Sdk::PurchaseProcessingResult ProcessPurchase(const Platform::Sdk::Product& purchase) override;
    void OnPurchaseFailed(const Platform::Sdk::Product& product, Platform::Sdk::PurchaseFailureReason reason) override;

protected:
    virtual void OnBuyProduct(const Platform::Sdk::Product* purchase, const std::string& productID) = 0;
    virtual void OnRestoreProduct(const std::string& productID) = 0;

    void CheckRestoreProducts();
    void RestoreMyProduct();

    std::vector<PurchaseItem> _purchaseItems;
    Platform::Sdk::StoreController* m_StoreController = nullptr;
    std::unique_ptr<GameData::PPSave::BoolPrefsHandler> _isFirstRunHandler;
    // Transactions already turned into their effect this run: a result that arrives twice
    // applies once.
    std::set<std::string> _handledTransactions;
    Platform::Sdk::StoreService* _store = nullptr;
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
