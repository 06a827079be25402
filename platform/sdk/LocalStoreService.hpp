#pragma once

#include "platform/data/Result.hpp"
#include "platform/sdk/StoreService.hpp"

#include <map>
#include <memory>

namespace Platform::Sdk {

// What the local store sells: localised price, currency and title per product id, an authored data
// asset (assets/data/StoreProducts.json), and how the store answers:
//   { "products": { "com.example.noads": { "title": "No ads", "price": 2.99, "currency": "USD" } },
//     "outcome": "dialog" }
// outcome: "dialog" (the player confirms or cancels), "failed" (payment declined), "deferred"
// (waits for approval, then completes after deferredSeconds of real time), "unavailable" (the
// store cannot initialise).
struct StoreCatalogue {
    struct Entry {
        std::string title;
        double price = 0;
        std::string currency;
    };
    std::map<std::string, Entry> products;
    std::string outcome = "dialog";
    double deferredSeconds = 3;

    static Data::Result<StoreCatalogue> FromJsonText(const std::string& text, const std::string& sourceName);
    static Data::Result<StoreCatalogue> LoadFile(const std::string& path);
};

// A store that runs on this machine. Purchases go through a dialogue drawn over the game (the
// product's title and price, "Buy" and "Cancel"). "receipts.json" in the data folder is its
// ledger: receipts of permanent products (so a restore brings them back), purchases the game
// answered with Pending and has not confirmed (delivered again at the next initialisation),
// the consumables it has finished ("processed", kept with the installation) and purchases
// waiting for approval ("deferred", completed in a later run if need be):
//   { "receipts": [ { "productId": "...", "transactionId": "...", "pending": true } ],
//     "processed": [ { "productId": "...", "transactionId": "..." } ],
//     "deferred": [ { "productId": "...", "transactionId": "...", "completesAtMs": 1767225600000 } ] }
class LocalStoreService : public StoreService, public StoreController {
public:
    static constexpr const char* ReceiptsFileName = "receipts.json";

    explicit LocalStoreService(Engine& engine);
    ~LocalStoreService() override;

    void SetCatalogue(StoreCatalogue catalogue) { _catalogue = std::move(catalogue); }
    const StoreCatalogue& Catalogue() const { return _catalogue; }

    void Initialize(StoreListener& listener, const ConfigurationBuilder& builder) override;
    void Forget(StoreListener& listener) override;
    void InitiatePurchase(const std::string& productId) override;
    const Product* WithID(const std::string& productId) const override;
    void ConfirmPendingPurchase(const Product& purchase) override;
    std::vector<FinishedPurchase> FinishedPurchases() const override;

    // The purchase dialogue: the product it asks about, if one is open; the player's answers.
    const Product* DialogueProduct() const;
    void Confirm();
    void Cancel();
    // Where the dialogue's two buttons are (window pixels), for taps.
    struct DialogueLayout {
        float x, y, width, height;
    };
    DialogueLayout BuyButton() const;
    DialogueLayout CancelButton() const;

    std::string ReceiptsPath() const;
    // Set when receipts.json could not be read: it is left as it is and nothing is written over it.
    const std::string& ReceiptsError() const { return _receiptsError; }

private:
    struct Receipt {
        std::string productId;
        std::string transactionId;
        bool pending = false;  // delivered, not yet finished by the game
    };
    struct Deferred {
        std::string productId;
        std::string transactionId;
        long long completesAtMs = 0;  // UTC
    };
    void LoadReceipts();
    void SaveReceipts();
    void Deliver(const std::string& productId, const std::string& transactionId, bool deferred = false);
    void Finish(const std::string& transactionId);
    void ScheduleDeferred(const Deferred& purchase);
    long long NowMs() const;
    std::string NewTransactionId();
    void Fail(const std::string& productId, PurchaseFailureReason reason);
    void Later(std::function<void()> action, double realSeconds = 0);
    void Draw();
    void RunDue();

    Engine& _engine;
    StoreCatalogue _catalogue;
    StoreListener* _listener = nullptr;
    std::vector<Product> _products;
    std::vector<Receipt> _receipts;
    std::vector<FinishedPurchase> _processed;
    std::vector<Deferred> _deferredPurchases;
    std::string _receiptsError;
    bool _receiptsLoaded = false;
    std::optional<std::string> _dialogue;
    int _nextTransaction = 1;
    struct Timed {
        double at;
        std::function<void()> action;
    };
    std::vector<Timed> _due;
    Engine::PhaseHandlerId _tick = 0;
};

}  // namespace Platform::Sdk
