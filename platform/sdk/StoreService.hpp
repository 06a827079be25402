#pragma once

#include "platform/scene/Engine.hpp"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Platform::Sdk {

enum class ProductType { Consumable, NonConsumable, Subscription };
enum class PurchaseProcessingResult { Complete, Pending };
enum class PurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    UserCancelled,
    PaymentDeclined,
    Unknown
};
enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };

struct ProductMetadata {
    double localizedPrice = 0;
    std::string isoCurrencyCode;
    std::string localizedTitle;
};

struct Product {
    std::string definitionId;
    ProductType type = ProductType::Consumable;
    ProductMetadata metadata;
    bool hasReceipt = false;
    std::string transactionID;  // of the last purchase, or empty
};

// A purchase the store has finished: consumed, or kept as the receipt of a permanent product.
struct FinishedPurchase {
    std::string productId;
    std::string transactionId;
};

// The store as the game's purchase manager uses it once initialised.
class StoreController {
public:
    virtual ~StoreController() = default;
    virtual void InitiatePurchase(const std::string& productId) = 0;
    // The product by id, or none when the store does not sell it.
    virtual const Product* WithID(const std::string& productId) const = 0;
    // Finishes a purchase the listener answered with Pending, once what it grants is durable:
    // `purchase` is the record ProcessPurchase was given (its transaction id says which). Until
    // then the store keeps the purchase and delivers it again at every initialisation.
    virtual void ConfirmPendingPurchase(const Product& purchase) = 0;
    // The purchases finished on this installation, oldest first, from the store's own records:
    // what was paid for, should the game's own record of it be lost.
    virtual std::vector<FinishedPurchase> FinishedPurchases() const = 0;
};

// What the game implements to hear from the store.
class StoreListener {
public:
    virtual ~StoreListener() = default;
    virtual void OnInitialized(StoreController& controller) = 0;
    virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
    virtual PurchaseProcessingResult ProcessPurchase(const Product& purchase) = 0;
    virtual void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) = 0;
    // The player bought `product`, but the payment waits for approval (a parent, a bank); nothing
    // is granted yet, and the store keeps the purchase across restarts.
    virtual void OnPurchaseDeferred(const Product& product) { (void)product; }
    // A deferred purchase was approved, in this run or a later one: answered as ProcessPurchase.
    virtual PurchaseProcessingResult OnDeferredPurchaseCompleted(const Product& purchase) {
        return ProcessPurchase(purchase);
    }
};

struct ConfigurationBuilder {
    struct Entry {
        std::string id;
        ProductType type;
    };
    std::vector<Entry> products;
    ConfigurationBuilder& AddProduct(std::string id, ProductType type) {
        products.push_back({std::move(id), type});
        return *this;
    }
};

// The in-app purchase service. A remote store can be installed in its place with
// Engine::SetService<StoreService>.
class StoreService : public EngineService {
public:
    // Answers the listener later (never inside this call). The listener must outlive the service
    // or call Forget first.
    virtual void Initialize(StoreListener& listener, const ConfigurationBuilder& builder) = 0;
    virtual void Forget(StoreListener& listener) = 0;

    static StoreService& Current();
};

const char* ToString(PurchaseFailureReason reason);

}  // namespace Platform::Sdk
