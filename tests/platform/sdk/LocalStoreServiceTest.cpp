/*
 * Drives the local store through opening, buying and forgetting, and checks what its listener is
 * told. Open builds a store from a small catalogue whose outcome text decides how the store
 * behaves, then steps the world so that the answer arrives. Listener writes the answers down as
 * lines, and the tests compare the whole list, so a missing, extra or misplaced answer fails. The
 * last test reads a catalogue from text and needs no store.
 */
#include "platform/sdk/LocalStoreService.hpp"

#include "platform/data/BackgroundWriter.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Platform::Sdk;
using Platform::Testing::TestWorld;

// What the store told its listener, one line an answer, in order.
struct Listener : StoreListener {
    std::vector<std::string> heard;
    void OnInitialized(StoreController& controller) override {
        std::string line = "initialised:";
        // The fixed list sets the order of the line, and a product the store left out gives null
        // and is skipped: selling two of the three gives "initialised: p.coins p.noads".
        for (const char* id : {"p.coins", "p.noads", "p.unsold"})
            if (const Product* product = controller.WithID(id)) line += std::string(" ") + product->definitionId;
        heard.push_back(line);
    }
    void OnInitializeFailed(InitializationFailureReason reason) override {
        heard.push_back(reason == InitializationFailureReason::PurchasingUnavailable ? "unavailable" : "no products");
    }
    PurchaseProcessingResult ProcessPurchase(const Product& purchase) override {
        heard.push_back("bought " + purchase.definitionId);
        return PurchaseProcessingResult::Complete;
    }
    void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) override {
        heard.push_back("failed " + product.definitionId + " " + ToString(reason));
    }
};

// Leaves out p.unsold, which the tests ask for when they need a product the store does not sell.
// The outcome "dialog" lets a purchase open a dialogue, "failed" declines it, and "unavailable"
// keeps the store from opening.
StoreCatalogue Catalogue(const std::string& outcome) {
    StoreCatalogue catalogue;
    catalogue.products["p.coins"] = {"Coins", 0.99, "USD"};
    catalogue.products["p.noads"] = {"No ads", 2.99, "USD"};
    catalogue.outcome = outcome;
    return catalogue;
}

ConfigurationBuilder Sold() {
    ConfigurationBuilder builder;
    builder.AddProduct("p.coins", ProductType::Consumable).AddProduct("p.noads", ProductType::NonConsumable);
    return builder;
}

struct LocalStoreServiceTest : ::testing::Test {
    TestWorld world;
    Listener listener;
    std::unique_ptr<LocalStoreService> store;

    // Needs an empty heard list, so a test that opens a second store must clear it first. The new
    // store is built before the assignment destroys the old one.
    void Open(const std::string& outcome, const ConfigurationBuilder& builder) {
        store = std::make_unique<LocalStoreService>(world.GetEngine());
        store->SetCatalogue(Catalogue(outcome));
        store->Initialize(listener, builder);
        EXPECT_TRUE(listener.heard.empty()) << "answered inside Initialize";
        world.Step(2);
    }
    void TearDown() override {
        // Runs before the members are destroyed; the store is null if a test never called Open.
        if (store) store->Forget(listener);
    }
};

// The store answers an initialisation on a later frame: with the products it sells (one it does
// not sell left out and named), or with why it cannot open.
TEST_F(LocalStoreServiceTest, InitialisationIsAnsweredLaterWithWhatTheStoreSells) {
    struct Case {
        const char* outcome;
        std::vector<std::string> asked;
        std::string heard;
    } cases[] = {
        {"dialog", {"p.coins", "p.noads", "p.unsold"}, "initialised: p.coins p.noads"},
        {"dialog", {"p.unsold"}, "no products"},
        {"unavailable", {"p.coins"}, "unavailable"},
    };
    for (const Case& c : cases) {
        listener.heard.clear();
        // The first two cases log the warning about p.unsold and the third must not, so a line
        // left from an earlier case would spoil its check.
        world.ClearLogs();
        ConfigurationBuilder builder;
        for (const std::string& id : c.asked) builder.AddProduct(id, ProductType::Consumable);
        Open(c.outcome, builder);
        EXPECT_EQ(listener.heard, std::vector<std::string>{c.heard}) << c.outcome;
        // Works because the table puts p.unsold last wherever it is asked for.
        const bool unsoldAsked = c.asked.back() == "p.unsold";
        EXPECT_EQ(world.HasLine(Platform::LogLevel::Warning, "store: p.unsold is not sold by this store"), unsoldAsked)
            << c.outcome;
    }
}

// A purchase the store cannot take is refused later with its reason, and opens no dialogue.
TEST_F(LocalStoreServiceTest, APurchaseThatCannotBeTakenIsRefusedWithItsReason) {
    Open("dialog", Sold());
    store->InitiatePurchase("p.unsold");
    store->InitiatePurchase("p.coins");
    store->InitiatePurchase("p.noads");  // the first dialogue is still open
    // The one line is the initialisation; the two refusals arrive with the step below, in the
    // order of the calls, and the purchase follows once it is confirmed.
    EXPECT_EQ(listener.heard.size(), 1u) << "answered inside InitiatePurchase";
    world.Step(2);
    ASSERT_NE(store->DialogueProduct(), nullptr);
    EXPECT_EQ(store->DialogueProduct()->definitionId, "p.coins");
    store->Confirm();
    world.Step(2);
    EXPECT_EQ(listener.heard,
              (std::vector<std::string>{"initialised: p.coins p.noads", "failed p.unsold ProductUnavailable",
                                        "failed p.noads ExistingPurchasePending", "bought p.coins"}));

    // The next store opens on the ledger as this one left it, as after a restart.
    listener.heard.clear();
    store->Forget(listener);
    // The ledger is written in the background, so the writes must finish before another store
    // opens on it.
    Platform::Data::BackgroundWriter::Current().WaitAll();
    Open("failed", Sold());
    // This product was refused and not bought before, so the new store takes the request afresh
    // and declines the payment without a dialogue.
    store->InitiatePurchase("p.noads");
    world.Step(2);
    EXPECT_EQ(store->DialogueProduct(), nullptr);
    EXPECT_EQ(listener.heard,
              (std::vector<std::string>{"initialised: p.coins p.noads", "failed p.noads PaymentDeclined"}));
}

// A listener that was forgotten hears nothing of what was under way.
TEST_F(LocalStoreServiceTest, AForgottenListenerHearsNothingMore) {
    Open("dialog", Sold());
    store->InitiatePurchase("p.unsold");
    store->InitiatePurchase("p.coins");
    store->Confirm();
    // A refusal and a confirmed purchase are both waiting to be told here. TearDown forgets the
    // same listener once more, so a second Forget must do no harm.
    store->Forget(listener);
    world.Step(3);
    EXPECT_EQ(listener.heard, std::vector<std::string>{"initialised: p.coins p.noads"});
}

TEST(StoreCatalogueTest, ABadProductEntryIsRefusedWithItsPath) {
    // "US" has two letters where three are required. The error joins the source name passed in
    // with the path to the faulty value.
    auto result = StoreCatalogue::FromJsonText(
        R"({"products": {"p.one": {"title": "One", "price": 1, "currency": "US"}}})", "StoreProducts.json");
    ASSERT_FALSE(result);
    EXPECT_EQ(result.Error(),
              "StoreProducts.json: $.products.p.one.currency: a three-letter currency code is required");
}

}  // namespace
