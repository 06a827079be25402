/*
 * Plays purchases through the local store from the request to the stored grant: bought, cancelled,
 * failed, deferred, delivered twice, restored, or cut off by a restart. Each test builds a
 * MonetizationRig, lets the world run until the store has started, and then compares three
 * records: the events and ad switches of the rig, the ledger in receipts.json, and the analytics
 * lines. Preferences, ledger and analytics are files in the world's data folder and outlast
 * Restart, so a new rig after it acts as the next run of the game. The old rig's pointers must not
 * be used past that point.
 */
#include "game/core/GameManagerState.hpp"
#include "MonetizationFixture.hpp"
#include "platform/data/FileSystem.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#if !defined(__EMSCRIPTEN__)
#include <sqlite3.h>
#endif

#include <fstream>
#include <functional>
#include <sstream>

using namespace MonetizationTesting;
using Platform::Testing::TestWorld;

namespace {

// A missing file reads as an empty string, which Ledger then reports as no ledger.
std::string ReadText(const std::string& path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // No scene is loaded here, so the common buildings level comes from this function and is
        // always 2. It is static state, hence the reset in TearDown.
        GameManagerState::CommonBuildingsLevelSource = [] { return 2; };
        InstallStore();
    }
    void TearDown() override { GameManagerState::CommonBuildingsLevelSource = nullptr; }
    void InstallStore() { Platform::PrefsStore::Install(world.GetEngine(), world.DataDir()); }
    // `between` runs with the game ended and before the next one starts.
    void Restart(const std::function<void()>& between = nullptr) {
        // The order matters: a last frame runs, then the writer is drained so that the files are
        // complete, and only then does the game end. The preference store is opened last, so it
        // sees whatever `between` did to the files.
        world.Step();
        Platform::Data::BackgroundWriter::Current().WaitAll();
        world.Restart();
        if (between) between();
        InstallStore();
    }
    nlohmann::json Ledger() {
        Platform::Data::BackgroundWriter::Current().WaitAll();
        const std::string text = ReadText(world.DataDir() + "/receipts.json");
        // With exceptions off, broken text gives a discarded value, which is not an object. The
        // test is then marked failed with the text shown, and an empty ledger goes back. It holds
        // all three lists because callers index a const json, where a missing key is undefined
        // behaviour.
        nlohmann::json ledger = nlohmann::json::parse(text, nullptr, false);
        if (!ledger.is_object()) {
            ADD_FAILURE() << "receipts.json is no ledger: \"" << text << "\"";
            return nlohmann::json{{"receipts", nlohmann::json::array()},
                                  {"processed", nlohmann::json::array()},
                                  {"deferred", nlohmann::json::array()}};
        }
        return ledger;
    }
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // next line runs. Call this before creating the rig whose store should find the ledger.
    void WriteLedger(const std::string& text) { std::ofstream(world.DataDir() + "/receipts.json") << text; }
    // Needs a store that has already started and an outcome that opens the dialogue. "dialog" and
    // "deferred" do; with "failed" no dialogue is up, so that test calls BuyProduct directly.
    void Buy(MonetizationRig& rig, const std::string& productId) {
        rig.iap->BuyProduct(productId);
        world.Step(2);
        ASSERT_NE(rig.Store().DialogueProduct(), nullptr) << productId;
        TapCentre(world, rig.Store().BuyButton());
        world.Step(2);
    }
    TestWorld world;
};

TEST_F(StoreTest, NoAdsBoughtThroughTheDialogueByTapsStaysBoughtAfterARestart) {
#if defined(__EMSCRIPTEN__)
    // The stored values live in the page's storage in the browser build; node has none, so a
    // restart there starts from nothing.
    GTEST_SKIP() << "needs the page's storage";
#endif
    {
        // The inner scope ends the rig before Restart, so none of its pointers can be used by
        // accident in the second run.
        MonetizationRig rig = MonetizationRig::Create();
        world.RunFor(3);  // the ad network and the store start; the banner shows
        ASSERT_TRUE(rig.iap->StoreReady());
        ASSERT_TRUE(rig.AdNetwork()->BannerShown());
        EXPECT_GT(rig.ads->BannerHeight(), 0);

        std::vector<std::string> order;
        // The listener records the ad state at the moment it is called. The single entry "event,
        // ads on" expected below fixes two things: the event comes once, and it comes before the
        // ads are switched off.
        rig.iap->OnBuyNoAds.Add([&] { order.push_back(rig.ads->AdsIsEnable() ? "event, ads on" : "event, ads off"); });
        rig.iap->BuyProduct(IAPManager::NoAdsId);
        world.Step(2);
        const Platform::Sdk::Product* asked = rig.Store().DialogueProduct();
        ASSERT_NE(asked, nullptr);
        EXPECT_EQ(asked->metadata.localizedTitle, "No ads");
        TapCentre(world, rig.Store().BuyButton());
        world.Step(2);
        EXPECT_EQ(rig.Store().DialogueProduct(), nullptr);
        EXPECT_EQ(order, std::vector<std::string>{"event, ads on"});
        EXPECT_FALSE(rig.ads->AdsIsEnable());
        EXPECT_FALSE(rig.AdNetwork()->BannerShown());
        EXPECT_EQ(rig.ads->BannerHeight(), 0);

        auto purchase = LinesNamed(world, "purchase");
        ASSERT_EQ(purchase.size(), 1u);
        EXPECT_EQ(purchase[0]["parameters"]["productId"], IAPManager::NoAdsId);
        EXPECT_EQ(purchase[0]["parameters"]["revenue"], "3.99");
        EXPECT_EQ(purchase[0]["parameters"]["sku"], "No ads");
        EXPECT_EQ(LinesNamed(world, "first_purchase").size(), 1u);
    }
    Restart();
    MonetizationRig rig = MonetizationRig::Create();
    world.RunFor(5);
    EXPECT_FALSE(rig.ads->AdsIsEnable());
    // AdNetwork() gives null only because no ad service was registered; with ads bought, Init
    // stops short of starting one.
    EXPECT_EQ(rig.AdNetwork(), nullptr) << "the ad network is not even started";
    EXPECT_EQ(rig.ads->BannerHeight(), 0);
    bool granted = false;
    // The callback has to run inside the call, since granted is checked on the next line without a
    // step in between.
    rig.ads->TryShowReward([&](bool ok) { granted = ok; });
    EXPECT_TRUE(granted) << "rewards come without a video";
}

TEST_F(StoreTest, RestoreOnTheFirstStartOnlyAndWithoutADialogue) {
#if defined(__EMSCRIPTEN__)
    // The stored values live in the page's storage in the browser build; node has none, so a
    // restart there starts from nothing.
    GTEST_SKIP() << "needs the page's storage";
#endif
    // A reinstall: the store still has the receipt, the preference store is fresh.
    {
        MonetizationRig rig = MonetizationRig::Create();
        world.RunFor(3);
        Buy(rig, IAPManager::NoForceAdsId);
        EXPECT_FALSE(rig.ads->ForceAdsIsEnable());
    }
    Restart();
    // Restart has just installed the store, so this clears the preferences of the new run. The
    // ledger is a separate file and keeps the receipt, which is what the restore finds.
    Platform::PrefsStore::Current().DeleteAll();
    // Declared outside both runs, so the count carries over: 1 after the restore, and still 1 at
    // the end if the second start does nothing.
    int restored = 0;
    {
        MonetizationRig rig = MonetizationRig::Create();
        rig.iap->OnBuyNoForceAds.Add([&] { ++restored; });
        // Checked before any frame has run: creating the rig restores nothing by itself, the
        // receipt is applied while the world runs.
        EXPECT_TRUE(rig.ads->ForceAdsIsEnable());
        world.RunFor(3);
        EXPECT_EQ(restored, 1);
        EXPECT_EQ(rig.Store().DialogueProduct(), nullptr);
        EXPECT_FALSE(rig.ads->ForceAdsIsEnable());
        EXPECT_TRUE(rig.ads->AdsIsEnable()) << "the other product was not owned";
    }
    Restart();
    // Ads are switched back on by hand so that a second restore would show: it would turn them off
    // again and raise the count to 2.
    Platform::PrefsStore::Current().SetInt("EnableForceAds", 1);
    MonetizationRig rig = MonetizationRig::Create();
    rig.iap->OnBuyNoForceAds.Add([&] { ++restored; });
    world.RunFor(3);
    EXPECT_EQ(restored, 1) << "a second start does not restore again";
    EXPECT_TRUE(rig.ads->ForceAdsIsEnable());
}

TEST_F(StoreTest, AirdropPacksAddTheirCountOnceEvenWhenTheResultArrivesTwice) {
    MonetizationRig rig = MonetizationRig::Create();
    std::vector<int> boxes;
    rig.iap->OnBuyResourceBox.Add([&](int count) { boxes.push_back(count); });
    world.RunFor(3);
    Buy(rig, "com.dravol.quillstead.airdrop_200");
    Buy(rig, "com.dravol.quillstead.airdrop_12");
    EXPECT_EQ(boxes, (std::vector<int>{200, 12}));
    const Platform::Sdk::Product* pack = rig.Store().WithID("com.dravol.quillstead.airdrop_12");
    ASSERT_NE(pack, nullptr);
    // The product still carries the transaction id of the purchase just made. The repeat is
    // answered with Complete, so the store can finish it, but the box event does not fire again.
    EXPECT_EQ(rig.iap->ProcessPurchase(*pack), Platform::Sdk::PurchaseProcessingResult::Complete);
    EXPECT_EQ(boxes, (std::vector<int>{200, 12})) << "the same transaction again";
    // The digits of the id are the count.
    rig.iap->CheckPurchase("com.dravol.quillstead.airdrop_75");
    // An id without digits gives a count of 0, and the event still fires, which is why the list
    // ends in 75 and 0.
    rig.iap->CheckPurchase("com.dravol.quillstead.airdrop");
    EXPECT_EQ(boxes, (std::vector<int>{200, 12, 75, 0}));
    // Consumables leave no receipt behind; the ledger lists them as processed.
    const nlohmann::json ledger = Ledger();
    EXPECT_TRUE(ledger["receipts"].empty()) << ledger.dump();
    // Two entries for four boxes: the CheckPurchase calls went past the store and have no
    // transaction, and the repeated one added no second entry.
    ASSERT_EQ(ledger["processed"].size(), 2u) << ledger.dump();
    EXPECT_EQ(ledger["processed"][1]["productId"], "com.dravol.quillstead.airdrop_12");
    EXPECT_EQ(ledger["processed"][1]["transactionId"], pack->transactionID);
}

constexpr const char* Pack30 = "com.dravol.quillstead.airdrop_30";
// The transaction id here must be the same as the one in the stored grant list of the pending
// receipt test, because grants are matched to receipts by it. The receipt is marked pending, so
// the store delivers it again at start.
const std::string PendingPack30 =
    R"({"receipts": [{"productId": "com.dravol.quillstead.airdrop_30", "transactionId": "local-7-1", "pending": true}]})";

#if !defined(__EMSCRIPTEN__)
// The grant of a purchase that cannot be stored (another program holds the preference store's
// lock) is not finished in the store: the receipt stays pending and comes again at the next start,
// where it is granted once and finished once the grant is durable.
TEST_F(StoreTest, APurchaseWhoseGrantCannotBeStoredStaysPendingAndIsGrantedOnceItCanBe) {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((world.DataDir() + "/prefs.sqlite").c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock at once and holds it until the rollback, so
    // commits by the game's own connection fail for the whole first run. The game opened the file
    // earlier, in SetUp.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    std::string transaction;
    {
        MonetizationRig rig = MonetizationRig::Create();
        std::vector<int> boxes;
        rig.iap->OnBuyResourceBox.Add([&](int count) { boxes.push_back(count); });
        world.RunFor(3);
        Buy(rig, Pack30);
        world.RunFor(1);
        // The player gets the 30 boxes at once, although the grant is not stored yet;
        // UnconfirmedCount and the pending receipt show what is still open.
        EXPECT_EQ(boxes, std::vector<int>{30});
        EXPECT_EQ(rig.iap->UnconfirmedCount(), 1u);
        const nlohmann::json ledger = Ledger();
        ASSERT_EQ(ledger["receipts"].size(), 1u) << ledger.dump();
        EXPECT_EQ(ledger["receipts"][0]["productId"], Pack30);
        EXPECT_EQ(ledger["receipts"][0]["pending"], true);
        EXPECT_TRUE(ledger["processed"].empty());
        // Kept so that the later runs can prove that this same purchase was finished, not a new
        // one.
        transaction = ledger["receipts"][0]["transactionId"];
    }
    Restart([&] {
        // The lock is released only after the first run has ended. Any earlier and that run could
        // still store its grant, and there would be nothing left to redeliver.
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
    });
    for (int run = 0; run < 2; ++run) {
        MonetizationRig rig = MonetizationRig::Create();
        std::vector<int> boxes;
        rig.iap->OnBuyResourceBox.Add([&](int count) { boxes.push_back(count); });
        world.RunFor(3);
        // Run 0 receives the pending receipt and grants 30. By run 1 the receipt is in the
        // processed list, so the new rig's list stays empty.
        EXPECT_EQ(boxes, run == 0 ? std::vector<int>{30} : std::vector<int>{}) << "run " << run;
        EXPECT_EQ(rig.iap->UnconfirmedCount(), 0u);
        const nlohmann::json ledger = Ledger();
        EXPECT_TRUE(ledger["receipts"].empty()) << ledger.dump();
        ASSERT_EQ(ledger["processed"].size(), 1u) << ledger.dump();
        EXPECT_EQ(ledger["processed"][0]["transactionId"], transaction);
        Restart();
    }
}
#endif

// What a start finds: a receipt still pending, its grant stored or not. It is granted exactly once
// either way and then finished.
TEST_F(StoreTest, APendingReceiptAtStartIsGrantedOnlyIfItsGrantWasNotStored) {
    struct Case {
        const char* what;
        bool grantStored;
        // The boxes expected in the first run; the second expects none. Its size is also the
        // number of purchase lines: 0 for an empty list, 1 for {30}.
        std::vector<int> granted;
    };
    const std::vector<Case> cases = {
        {"grant stored, receipt pending", true, {}},
        {"receipt pending, grant not stored", false, {30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteLedger(PendingPack30);
        // Clears the grants left by the case before, which used the same transaction id and would
        // otherwise make this one look granted.
        Platform::PrefsStore::Current().DeleteAll();
        if (c.grantStored) Platform::PrefsStore::Current().SetString(IAPManager::GrantedKey, R"(["local-7-1"])");
        // The stored grant must be on disk before the rig starts, or the two cases would not
        // differ reliably.
        ASSERT_TRUE(Platform::PrefsStore::Current().Commit());
        // Each case counts its purchase lines from zero. In the first case the file may not exist
        // yet, and the failed removal is ignored.
        std::remove((world.DataDir() + "/analytics.jsonl").c_str());
        for (int run = 0; run < 2; ++run) {
            MonetizationRig rig = MonetizationRig::Create();
            std::vector<int> boxes;
            rig.iap->OnBuyResourceBox.Add([&](int count) { boxes.push_back(count); });
            world.RunFor(3);
            EXPECT_EQ(boxes, run == 0 ? c.granted : std::vector<int>{}) << "run " << run;
            // Holds in both runs because the file keeps the lines of run 0: the case with {30}
            // sees one line each time, the other none.
            EXPECT_EQ(LinesNamed(world, "purchase").size(), c.granted.size());
            const nlohmann::json ledger = Ledger();
            EXPECT_TRUE(ledger["receipts"].empty()) << ledger.dump();
            // The receipt moves to processed even when the grant is skipped, since an already
            // stored grant still has to be finished in the store.
            EXPECT_EQ(ledger["processed"].size(), 1u) << ledger.dump();
            Restart();
        }
    }
}

// A purchase delivered while the game loads (the store redelivers a pending one at start) waits:
// what it grants goes to parts of the game that do not exist yet.
TEST_F(StoreTest, APurchaseDeliveredWhileTheGameLoadsWaitsUntilItHasLoaded) {
    WriteLedger(PendingPack30);
    MonetizationRig::Options loading;
    loading.holdUntilLoaded = true;
    MonetizationRig rig = MonetizationRig::Create(loading);
    std::vector<int> boxes;
    rig.iap->OnBuyResourceBox.Add([&](int count) { boxes.push_back(count); });
    // Long enough for the store to start and deliver the receipt, so the empty list below shows
    // the hold at work and not a slow start.
    world.RunFor(3);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(Ledger()["receipts"].size(), 1u) << "kept by the store meanwhile";
    rig.iap->GameLoaded();
    // GameLoaded hands out the waiting grant inside the call. The ledger is checked only after two
    // more steps, when the receipt has been finished.
    EXPECT_EQ(boxes, std::vector<int>{30});
    world.Step(2);
    EXPECT_TRUE(Ledger()["receipts"].empty());
    EXPECT_EQ(LinesNamed(world, "purchase").size(), 1u);
}

#if !defined(__EMSCRIPTEN__)
// A preference store that had to be started again from a damaged file has lost the record of
// what was granted: what the store's ledger says was paid for is granted again, once.
TEST_F(StoreTest, PurchasesLostWithADamagedPreferenceStoreAreGrantedAgainFromTheLedger) {
    {
        MonetizationRig rig = MonetizationRig::Create();
        world.RunFor(3);
        Buy(rig, Pack30);
        Buy(rig, IAPManager::NoAdsId);
        EXPECT_FALSE(rig.ads->AdsIsEnable());
    }
    // Opening the stream empties the file before the text goes in. This has to happen between the
    // runs, while no preference store has the file open.
    Restart([&] { std::ofstream(world.DataDir() + "/prefs.sqlite") << "damaged beyond reading"; });
    // Makes sure that the recovery path was really taken; without it the first run below would
    // have no reason to grant anything again.
    ASSERT_TRUE(Platform::PrefsStore::Current().RecoveredFromDamage());
    for (int run = 0; run < 2; ++run) {
        MonetizationRig rig = MonetizationRig::Create();
        std::vector<int> boxes;
        rig.iap->OnBuyResourceBox.Add([&](int count) { boxes.push_back(count); });
        world.RunFor(3);
        EXPECT_EQ(boxes, run == 0 ? std::vector<int>{30} : std::vector<int>{}) << "run " << run;
        EXPECT_FALSE(rig.ads->AdsIsEnable()) << "run " << run;
        // Only the pack is listed as processed, because the no-ads product is not a consumable and
        // stays among the receipts. Granting the pack again must not add a second entry.
        EXPECT_EQ(Ledger()["processed"].size(), 1u);
        Restart();
    }
}
#endif

// A purchase waiting for approval is kept by the store across a restart and completes in the next
// run, once.
TEST_F(StoreTest, ADeferredPurchaseSurvivesARestart) {
    MonetizationRig::Options deferred;
    deferred.storeOutcome = "deferred";
    {
        MonetizationRig rig = MonetizationRig::Create(deferred);
        world.RunFor(3);
        Buy(rig, IAPManager::NoAdsId);
        EXPECT_TRUE(rig.ads->AdsIsEnable());
        ASSERT_EQ(Ledger()["deferred"].size(), 1u);
    }
    Restart();
    MonetizationRig rig = MonetizationRig::Create(deferred);
    // Shorter than the approval takes, so the purchase must still be open here; the longer run
    // further down lets it complete.
    world.RunFor(1);
    EXPECT_TRUE(rig.ads->AdsIsEnable()) << "still waiting";
    // A different product is asked for while the first still waits. The store opens no dialogue,
    // and the single receipt at the end shows that the request left nothing behind.
    rig.iap->BuyProduct(IAPManager::NoForceAdsId);
    world.Step(2);
    EXPECT_EQ(rig.Store().DialogueProduct(), nullptr) << "one purchase waits already";
    world.RunFor(4);
    EXPECT_FALSE(rig.ads->AdsIsEnable());
    const nlohmann::json ledger = Ledger();
    EXPECT_TRUE(ledger["deferred"].empty()) << ledger.dump();
    ASSERT_EQ(ledger["receipts"].size(), 1u) << ledger.dump();
    // A finished product of this kind keeps its receipt with pending false, unlike a consumable,
    // whose receipt is removed.
    EXPECT_EQ(ledger["receipts"][0]["pending"], false);
    EXPECT_EQ(LinesNamed(world, "purchase").size(), 1u);
}

TEST_F(StoreTest, CancelledFailedAndEarlyPurchasesHaveNoEffectAndADeferredOneCompletesLater) {
    {
        MonetizationRig rig = MonetizationRig::Create();
        // The request is not queued: three seconds later the store is ready and still no dialogue
        // has opened.
        rig.iap->BuyProduct(IAPManager::NoAdsId);  // before the store answered: dropped
        world.RunFor(3);
        EXPECT_EQ(rig.Store().DialogueProduct(), nullptr);
        rig.iap->BuyProduct(IAPManager::NoAdsId);
        world.Step(2);
        TapCentre(world, rig.Store().CancelButton());
        world.RunFor(1);
        EXPECT_TRUE(rig.ads->AdsIsEnable());
        EXPECT_TRUE(LinesNamed(world, "purchase").empty());
    }
    Restart();
    {
        MonetizationRig::Options failing;
        failing.storeOutcome = "failed";
        MonetizationRig rig = MonetizationRig::Create(failing);
        world.RunFor(3);
        rig.iap->BuyProduct(IAPManager::NoAdsId);
        world.RunFor(1);
        EXPECT_EQ(rig.Store().DialogueProduct(), nullptr);
        EXPECT_TRUE(rig.ads->AdsIsEnable());
    }
    Restart();
    MonetizationRig::Options deferred;
    deferred.storeOutcome = "deferred";
    MonetizationRig rig = MonetizationRig::Create(deferred);
    world.RunFor(3);
    Buy(rig, IAPManager::NoAdsId);
    EXPECT_TRUE(rig.ads->AdsIsEnable()) << "waiting for approval";
    // The approval arrives on its own within this time, with no further tap or call from the test.
    world.RunFor(3.5);
    EXPECT_FALSE(rig.ads->AdsIsEnable());
}

TEST_F(StoreTest, ADamagedReceiptsFileIsNamedAndNeverWrittenOver) {
    const std::string path = world.DataDir() + "/receipts.json";
    {
        std::ofstream file(path);
        // This is valid JSON with a wrong type inside: productId is the number 5, not a string.
        // The file therefore parses and is rejected only when its receipts are read.
        file << "{\"receipts\": [ {\"productId\": 5} ]}";
    }
    // Taken before the rig exists, so it holds the text from before the store could touch the
    // file.
    const std::string before = ReadText(path);
    MonetizationRig rig = MonetizationRig::Create();
    world.RunFor(3);
    EXPECT_TRUE(world.HasLineContaining(Platform::LogLevel::Error, path + ": a receipt without productId"));
    Buy(rig, IAPManager::NoAdsId);
    EXPECT_FALSE(rig.ads->AdsIsEnable()) << "the purchase itself still works";
    // A write queued by the purchase would land only after a while; waiting first makes the
    // comparison below catch it.
    Platform::Data::BackgroundWriter::Current().WaitAll();
    EXPECT_EQ(ReadText(path), before);
}

}  // namespace
