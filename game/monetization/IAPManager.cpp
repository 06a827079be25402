/*
 * Connects the game to the platform store: registers the products, applies purchases and restores
 * the permanent ones. Init hands the product list to InitIAP, which loads the recorded
 * transactions before it starts the store. A delivery then runs through ProcessPurchase and Grant
 * to OnBuyProduct, where IAPManager raises an event and reports to analytics. The sets _granted
 * and _unconfirmed decide how a repeated delivery is answered, while _held keeps purchases that
 * arrive before GameLoaded. Permanent products can also come back by receipt through
 * RestoreMyProduct, which does not consult those sets.
 */
#include "game/monetization/IAPManager.hpp"

#include "game/monetization/AdsController.hpp"
#include "game/monetization/AttributionEventSender.hpp"
#include "platform/core/Log.hpp"
#include "platform/prefs/PrefsStore.hpp"
#include "platform/scene/SceneFile.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace Morlun::Monetizate::IAP {

using namespace Platform::Sdk;

// The shared cell can outlive the manager: after-commit actions copy _self and read the pointer
// inside it, which the destructor sets to null.
BaseIAPManager::BaseIAPManager() : _self(std::make_shared<BaseIAPManager*>(this)) {}

BaseIAPManager::~BaseIAPManager() {
    *_self = nullptr;
    // _store is set only in InitIAP, so a manager that never got that far has no store to tell.
    if (_store) _store->Forget(*this);
}

void BaseIAPManager::LoadGranted() {
    const std::string text = Platform::PrefsStore::Current().GetString(GrantedKey, "[]");
    // The last argument turns exceptions off: malformed text gives a discarded value, which is not
    // an array and so takes the same branch as valid JSON of another kind.
    const nlohmann::json ids = nlohmann::json::parse(text, nullptr, false);
    if (!ids.is_array()) {
        Platform::Log::Error(std::string("IAP: the stored ") + GrantedKey +
                             " is not a list of transactions and is ignored: " + text);
        return;
    }
    for (const nlohmann::json& id : ids)
        if (id.is_string()) _granted.insert(id.get<std::string>());
}

// The result points into _purchaseItems and holds only until InitIAP replaces that list.
const PurchaseItem* BaseIAPManager::Item(const std::string& productID) const {
    for (const PurchaseItem& item : _purchaseItems)
        if (item.ProductID == productID) return &item;
    return nullptr;
}

void BaseIAPManager::InitIAP(std::vector<PurchaseItem> purchaseItems) {
    _purchaseItems = std::move(purchaseItems);
    _isFirstRunHandler = std::make_unique<GameData::PPSave::BoolPrefsHandler>("IAP.IsFirstStart", true);
    // Must come before Initialize: ProcessPurchase tells a repeated delivery from a new one by
    // _granted, and with an empty set it would grant the purchase a second time.
    LoadGranted();
    ConfigurationBuilder builder;
    for (const PurchaseItem& item : _purchaseItems) builder.AddProduct(item.ProductID, item.ProductType);
    _store = &StoreService::Current();
    _store->Initialize(*this, builder);
}

void BaseIAPManager::BuyProduct(const std::string& productID) {
    if (!m_StoreController) return;
    m_StoreController->InitiatePurchase(productID);
}

// A price of 2.5 gives "2.50 EUR" for EUR, "$2.50" for USD and "2.50" without a currency code. A
// price of zero or less counts as unknown and gives an empty text.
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
    // Stored first because the recovery and restore steps below look products up through it.
    m_StoreController = &controller;
    // Two sources are needed here: consumables come back from the store's finished purchases,
    // permanent products from their receipts.
    if (Platform::PrefsStore::Current().RecoveredFromDamage()) {
        RecoverFinishedPurchases();
        RestoreMyProduct();
    }
    CheckRestoreProducts();
}

void BaseIAPManager::OnInitializeFailed(InitializationFailureReason reason) {
    (void)reason;  // purchases stay impossible for this run
}

PurchaseProcessingResult BaseIAPManager::ProcessPurchase(const Product& purchase) {
    if (purchase.transactionID.empty()) {
        // Nothing to tell one delivery from another by: applied as it comes.
        OnBuyProduct(&purchase, purchase.definitionId);
        return PurchaseProcessingResult::Complete;
    }
    if (_granted.count(purchase.transactionID)) {
        // Applied already: by an earlier run (the store may finish it now), or by this one and
        // waiting for its commit (confirmed then).
        return _unconfirmed.count(purchase.transactionID) ? PurchaseProcessingResult::Pending
                                                          : PurchaseProcessingResult::Complete;
    }
    if (_holding) {
        // One entry per transaction is kept, however often the store delivers it during the hold.
        const bool held = std::any_of(_held.begin(), _held.end(),
                                      [&](const Product& p) { return p.transactionID == purchase.transactionID; });
        if (!held) _held.push_back(purchase);
        return PurchaseProcessingResult::Pending;
    }
    Grant(purchase, true);
    // Still Pending although the effect is applied: the confirmation comes from the action that
    // Grant registers for after the commit.
    return PurchaseProcessingResult::Pending;
}

void BaseIAPManager::Grant(const Product& purchase, bool confirm) {
    Platform::PrefsStore& prefs = Platform::PrefsStore::Current();
    // The whole set is written out again on each grant: with T1 recorded and T2 bought, the stored
    // value becomes ["T1","T2"].
    _granted.insert(purchase.transactionID);
    nlohmann::json ids = nlohmann::json::array();
    for (const std::string& id : _granted) ids.push_back(id);
    // The record goes into the same commit as what the purchase grants (both are written now).
    prefs.SetString(GrantedKey, ids.dump());
    OnBuyProduct(&purchase, purchase.definitionId);
    if (!confirm) return;
    // Entered before the action is registered, because that action erases it. In between, a
    // repeated delivery finds the id here and is answered Pending.
    _unconfirmed.insert(purchase.transactionID);
    // Captures the purchase by value and the shared cell instead of this, since both the caller's
    // reference and the manager may be gone when the commit succeeds.
    prefs.WhenDurable([self = _self, purchase] {
        BaseIAPManager* manager = *self;
        if (!manager) return;  // the next start recognises it and lets the store finish it
        manager->_unconfirmed.erase(purchase.transactionID);
        if (manager->m_StoreController) manager->m_StoreController->ConfirmPendingPurchase(purchase);
    });
}

void BaseIAPManager::GameLoaded() {
    // Cleared first, so a purchase delivered while the loop runs is granted directly instead of
    // joining a list that nobody empties again.
    _holding = false;
    std::vector<Product> held;
    // The loop works on its own list, so nothing that OnBuyProduct sets off can change it during
    // the iteration.
    held.swap(_held);
    // The same transaction may have been held twice, by recovery and by a delivery; once the first
    // is granted, the second is skipped here.
    for (const Product& purchase : held)
        if (!_granted.count(purchase.transactionID)) Grant(purchase, !purchase.transactionID.empty());
}

void BaseIAPManager::RecoverFinishedPurchases() {
    for (const FinishedPurchase& finished : m_StoreController->FinishedPurchases()) {
        const PurchaseItem* item = Item(finished.productId);
        // Permanent products come back through their receipts (RestoreMyProduct).
        if (!item || item->ProductType != ProductType::Consumable || _granted.count(finished.transactionId)) continue;
        const Product* product = m_StoreController->WithID(finished.productId);
        if (!product) continue;
        // The catalogue product is copied and given the finished transaction's id, so that Grant
        // records this very purchase.
        Product purchase = *product;
        purchase.transactionID = finished.transactionId;
        Platform::Log::Warning("IAP: " + finished.productId + " (" + finished.transactionId +
                               ") was paid for but its grant was lost with the damaged preference store; "
                               "it is granted again");
        if (_holding) {
            _held.push_back(purchase);
            continue;
        }
        // No confirmation is requested, because the store already lists this purchase as finished.
        Grant(purchase, false);
    }
}

void BaseIAPManager::OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) {
    (void)product;
    (void)reason;
}

void BaseIAPManager::OnPurchaseDeferred(const Product& product) {
    Platform::Log::Info("IAP: the purchase of " + product.definitionId + " waits for approval");
}

void BaseIAPManager::CheckRestoreProducts() {
    if (!_isFirstRunHandler || !_isFirstRunHandler->Value()) return;
    // Cleared before restoring, so later starts return above and do not repeat the restore.
    _isFirstRunHandler->Value(false);
    RestoreMyProduct();
}

void BaseIAPManager::RestoreMyProduct() {
    if (!m_StoreController) return;
    for (const PurchaseItem& item : _purchaseItems) {
        // A consumable's effect is a one-time delivery, so a receipt must not bring it back.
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
    // "scenes/main.json" gives "scenes/". Without a slash, find_last_of returns npos, adding 1
    // wraps it to 0, and the folder is empty.
    const std::string folder = source.substr(0, source.find_last_of('/') + 1);
    auto catalogue = Platform::Sdk::StoreCatalogue::LoadFile(folder + node.AsString());
    if (!catalogue) node.Fail(catalogue.Error());
    out = std::make_shared<const Platform::Sdk::StoreCatalogue>(std::move(catalogue).Value());
}

// The digits in a consumable's id are its box count, as CheckPurchase reads them: airdrop_12 gives
// 12. A digit anywhere else in such an id would change the amount.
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
    // Only the local store takes a catalogue, and it must have it before InitIAP initialises the
    // service.
    if (storeProducts)
        if (auto* local = dynamic_cast<Platform::Sdk::LocalStoreService*>(&Platform::Sdk::StoreService::Current()))
            local->SetCatalogue(*storeProducts);
    InitIAP(ProductList());
}

void IAPManager::OnBuyProduct(const Platform::Sdk::Product* purchase, const std::string& productID) {
    // The effect comes first and does not depend on analytics: a null purchase still gets it and
    // is merely not reported.
    CheckPurchase(productID);
    if (!purchase) return;
    if (auto* analytics = _analytics.Get())
        analytics->SendPurchase(purchase->metadata.localizedPrice, purchase->metadata.isoCurrencyCode,
                                purchase->metadata.localizedTitle, productID, purchase->transactionID);
}

// Any id other than the two ad products counts as a resource box. airdrop_200 collects "200" and
// raises OnBuyResourceBox with 200; an id without digits raises it with 0.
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

// Restores raise the same events as a purchase but send nothing to analytics, as no new payment
// was made. Other ids are ignored.
void IAPManager::OnRestoreProduct(const std::string& productID) {
    if (productID == NoAdsId)
        Product_NoAds();
    else if (productID == NoForceAdsId)
        Product_NoForceAds();
}

void IAPManager::Product_NoAds() {
    OnBuyNoAds.Invoke();
    // The controller is optional: listeners of the event are told even when there is none.
    if (AdsController* ads = _adsController.Get()) ads->StopAds();
}

void IAPManager::Product_NoForceAds() {
    OnBuyNoForceAds.Invoke();
    if (AdsController* ads = _adsController.Get()) ads->StopForceAds();
}

void IAPManager::Product_BuyResourceBox(int count) {
    OnBuyResourceBox.Invoke(count);
}
