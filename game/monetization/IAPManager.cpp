#include "game/monetization/IAPManager.hpp"

#include "game/monetization/AdsController.hpp"
#include "game/monetization/AttributionEventSender.hpp"
#include "platform/core/Log.hpp"
#include "platform/scene/SceneFile.hpp"

#include <cctype>
#include <cstdio>

namespace Morlun::Monetizate::IAP {

using namespace Platform::Sdk;

BaseIAPManager::~BaseIAPManager() {
    if (_store) _store->Forget(*this);
}

void BaseIAPManager::InitIAP(std::vector<PurchaseItem> purchaseItems) {
    _purchaseItems = std::move(purchaseItems);
    _isFirstRunHandler = std::make_unique<GameData::PPSave::BoolPrefsHandler>("IAP.IsFirstStart", true);
    ConfigurationBuilder builder;
    for (const PurchaseItem& item : _purchaseItems) builder.AddProduct(item.ProductID, item.ProductType);
    _store = &StoreService::Current();
    _store->Initialize(*this, builder);
}

void BaseIAPManager::BuyProduct(const std::string& productID) {
    if (!m_StoreController) return;
    m_StoreController->InitiatePurchase(productID);
}

std::string BaseIAPManager::PriceText(const std::string& productID) const {
    const Product* product = m_StoreController ? m_StoreController->WithID(productID) : nullptr;
    if (!product || product->metadata.localizedPrice <= 0) return {};
    char amount[32];
    std::snprintf(amount, sizeof amount, "%.2f", product->metadata.localizedPrice);
    const std::string& currency = product->metadata.isoCurrencyCode;
    if (currency == "USD") return std::string("$") + amount;
    return currency.empty() ? std::string(amount) : std::string(amount) + " " + currency;
}

void BaseIAPManager::OnInitialized(StoreController& controller) {
    m_StoreController = &controller;
    CheckRestoreProducts();
}

void BaseIAPManager::OnInitializeFailed(InitializationFailureReason reason) {
    (void)reason;  // purchases stay impossible for this run
}

PurchaseProcessingResult BaseIAPManager::ProcessPurchase(const Product& purchase) {
    if (!purchase.transactionID.empty() && !_handledTransactions.insert(purchase.transactionID).second)
        return PurchaseProcessingResult::Complete;  // already applied
    OnBuyProduct(&purchase, purchase.definitionId);
    return PurchaseProcessingResult::Complete;
}

void BaseIAPManager::OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) {
    (void)product;
    (void)reason;
}

void BaseIAPManager::CheckRestoreProducts() {
    if (!_isFirstRunHandler || !_isFirstRunHandler->Value()) return;
    _isFirstRunHandler->Value(false);
    RestoreMyProduct();
}

void BaseIAPManager::RestoreMyProduct() {
    if (!m_StoreController) return;
    for (const PurchaseItem& item : _purchaseItems) {
        if (item.ProductType == ProductType::Consumable) continue;
        const Product* product = m_StoreController->WithID(item.ProductID);
        if (product && product->hasReceipt) OnRestoreProduct(product->definitionId);
    }
}

}  // namespace Morlun::Monetizate::IAP

using Morlun::Monetizate::IAP::PurchaseItem;
using Platform::Sdk::ProductType;

void IAPManager::CatalogueFile::Read(const Platform::SceneNode& node,
                                     std::shared_ptr<const Platform::Sdk::StoreCatalogue>& out) {
    const std::string& source = node.SourceName();
    const std::string folder = source.substr(0, source.find_last_of('/') + 1);
    auto catalogue = Platform::Sdk::StoreCatalogue::LoadFile(folder + node.AsString());
    if (!catalogue) node.Fail(catalogue.Error());
    out = std::make_shared<const Platform::Sdk::StoreCatalogue>(std::move(catalogue).Value());
}

std::vector<PurchaseItem> IAPManager::ProductList() {
    return {
        {NoForceAdsId, ProductType::NonConsumable},
        {NoAdsId, ProductType::NonConsumable},
        {"com.dravol.quillstead.airdrop_1", ProductType::Consumable},
        {"com.dravol.quillstead.airdrop_5", ProductType::Consumable},
        {"com.dravol.quillstead.airdrop_12", ProductType::Consumable},
        {"com.dravol.quillstead.airdrop_30", ProductType::Consumable},
        {"com.dravol.quillstead.airdrop_75", ProductType::Consumable},
        {"com.dravol.quillstead.airdrop_200", ProductType::Consumable},
    };
}

void IAPManager::Init(Morlun::Analytics::AttributionEventSender* analytics, AdsController* adsController) {
    _analytics = analytics;
    _adsController = adsController;
    if (storeProducts)
        if (auto* local = dynamic_cast<Platform::Sdk::LocalStoreService*>(&Platform::Sdk::StoreService::Current()))
            local->SetCatalogue(*storeProducts);
    InitIAP(ProductList());
}

void IAPManager::OnBuyProduct(const Platform::Sdk::Product* purchase, const std::string& productID) {
    CheckPurchase(productID);
    if (!purchase) return;
    if (auto* analytics = _analytics.Get())
        analytics->SendPurchase(purchase->metadata.localizedPrice, purchase->metadata.isoCurrencyCode,
                                purchase->metadata.localizedTitle, productID, purchase->transactionID);
}

void IAPManager::CheckPurchase(const std::string& purchaseID) {
    if (purchaseID == NoForceAdsId) return Product_NoForceAds();
    if (purchaseID == NoAdsId) return Product_NoAds();
    std::string digits;
    for (char c : purchaseID)
        if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
    int count = 0;
    // At most nine digits always fit an int; longer runs count as a failed parse.
    if (!digits.empty() && digits.size() <= 9) count = std::stoi(digits);
    Product_BuyResourceBox(count);
}

void IAPManager::OnRestoreProduct(const std::string& productID) {
    if (productID == NoAdsId)
        Product_NoAds();
    else if (productID == NoForceAdsId)
        Product_NoForceAds();
}

void IAPManager::Product_NoAds() {
    OnBuyNoAds.Invoke();
    if (AdsController* ads = _adsController.Get()) ads->StopAds();
}

void IAPManager::Product_NoForceAds() {
    OnBuyNoForceAds.Invoke();
    if (AdsController* ads = _adsController.Get()) ads->StopForceAds();
}

void IAPManager::Product_BuyResourceBox(int count) {
    OnBuyResourceBox.Invoke(count);
}
