/*
 * Plays purchases in a simulated world and checks what each one leaves behind: the event raised,
 * the ad switches, the analytics lines and the files in the data directory. A request goes through
 * the rig's purchase manager, the store answers with a dialogue, and a simulated tap on one of its
 * buttons decides the outcome. The world needs a few seconds after a rig is created before the
 * store accepts requests. Preferences and receipts are kept separately, and several tests change
 * one and leave the other to show which of them a result comes from. The last test needs no world
 * and checks only how the catalogue is parsed.
 */
#include "game/core/GameManagerState.hpp"
#include "MonetizationFixture.hpp"
#include "platform/data/FileSystem.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace MonetizationTesting;
using Platform::Testing::TestWorld;

namespace {

// A file that can't be opened reads as an empty string, so a search for text in it simply finds
// nothing.
std::string ReadText(const std::string& path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // This hook is static and outlives the fixture, so it is set before any rig exists and
        // cleared in TearDown to keep it out of later tests.
        GameManagerState::CommonBuildingsLevelSource = [] { return 2; };
        InstallStore();
    }
    void TearDown() override { GameManagerState::CommonBuildingsLevelSource = nullptr; }
    void InstallStore() { Platform::PrefsStore::Install(world.GetEngine(), world.DataDir()); }
    // Starts a new run over the same data directory. Pending background writes are waited for
    // first, otherwise the new run could read files from before the last purchase. The preference
    // store is installed again for the restarted engine. Callers let their rig go out of scope
    // before calling this.
    void Restart() {
        world.Step();
        Platform::Data::BackgroundWriter::Current().WaitAll();
        world.Restart();
        InstallStore();
    }
    void Buy(MonetizationRig& rig, const std::string& productId) {
        rig.iap->BuyProduct(productId);
        world.Step(2);
        // A fatal assertion leaves only this helper: the tap is skipped, but the calling test goes
        // on.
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
        MonetizationRig rig = MonetizationRig::Create();
        world.RunFor(3);  // the ad network and the store start; the banner shows
        ASSERT_TRUE(rig.iap->StoreReady());
        ASSERT_TRUE(rig.AdNetwork()->BannerShown());
        EXPECT_GT(rig.ads->BannerHeight(), 0);

        std::vector<std::string> order;
        // The handler records the ad state at the moment of the event. The single entry "event,
        // ads on" expected below shows that listeners run before the ads are switched off.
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
    // Nothing is bought in this run, so the ads can be off only because of what the first run
    // stored.
    MonetizationRig rig = MonetizationRig::Create();
    world.RunFor(5);
    EXPECT_FALSE(rig.ads->AdsIsEnable());
    EXPECT_EQ(rig.AdNetwork(), nullptr) << "the ad network is not even started";
    EXPECT_EQ(rig.ads->BannerHeight(), 0);
    bool granted = false;
    rig.ads->TryShowReward([&](bool ok) { granted = ok; });
    // No frame passes between the request and this check, so the callback has to run inside
    // TryShowReward itself.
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
    // Must come after Restart, which installs the store being cleared, and before the rig is
    // created, which would otherwise start with the purchase already applied. The receipts are not
    // touched.
    Platform::PrefsStore::Current().DeleteAll();
    int restored = 0;
    {
        MonetizationRig rig = MonetizationRig::Create();
        rig.iap->OnBuyNoForceAds.Add([&] { ++restored; });
        // The restore needs the store's answer, so right after creation the forced ads are still
        // on; they go off during the three seconds that follow.
        EXPECT_TRUE(rig.ads->ForceAdsIsEnable());
        world.RunFor(3);
        EXPECT_EQ(restored, 1);
        EXPECT_EQ(rig.Store().DialogueProduct(), nullptr);
        EXPECT_FALSE(rig.ads->ForceAdsIsEnable());
        EXPECT_TRUE(rig.ads->AdsIsEnable()) << "the other product was not owned";
    }
    Restart();
    // Turns the forced ads back on by hand, so a second restore would show up as the flag going
    // off again. The other preferences stay as the previous run left them, which is why this start
    // does not count as a first one.
    Platform::PrefsStore::Current().SetInt("EnableForceAds", 1);
    MonetizationRig rig = MonetizationRig::Create();
    rig.iap->OnBuyNoForceAds.Add([&] { ++restored; });
    world.RunFor(3);
    // The counter is shared by both runs: it was 1 after the first restore and has to stay there.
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
    // Hands the finished product in a second time, as a store may do. It is answered with
    // Complete, but no further event is raised, so the list keeps its two entries.
    EXPECT_EQ(rig.iap->ProcessPurchase(*pack), Platform::Sdk::PurchaseProcessingResult::Complete);
    EXPECT_EQ(boxes, (std::vector<int>{200, 12})) << "the same transaction again";
    // The digits of the id are the count.
    rig.iap->CheckPurchase("com.dravol.quillstead.airdrop_75");
    // An id without digits still raises the event, with a count of 0, which gives the last entry
    // below.
    rig.iap->CheckPurchase("com.dravol.quillstead.airdrop");
    EXPECT_EQ(boxes, (std::vector<int>{200, 12, 75, 0}));
    // Consumables leave no receipt behind.
    Platform::Data::BackgroundWriter::Current().WaitAll();
    EXPECT_EQ(ReadText(rig.Store().ReceiptsPath()).find("airdrop"), std::string::npos);
}

TEST_F(StoreTest, CancelledFailedAndEarlyPurchasesHaveNoEffectAndADeferredOneCompletesLater) {
    {
        MonetizationRig rig = MonetizationRig::Create();
        rig.iap->BuyProduct(IAPManager::NoAdsId);  // before the store answered: dropped
        world.RunFor(3);
        // Had the early request been queued, its dialogue would be open by now.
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
        // With this outcome the purchase ends without a tap: after a second no dialogue is open
        // and the ads are unchanged.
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
    // No second tap is made; the approval arrives by itself within this time and the same rig
    // applies it.
    world.RunFor(3.5);
    EXPECT_FALSE(rig.ads->AdsIsEnable());
}

TEST_F(StoreTest, ADamagedReceiptsFileIsNamedAndNeverWrittenOver) {
    const std::string path = world.DataDir() + "/receipts.json";
    {
        std::ofstream file(path);
        // The file has to exist before the rig is created, so that the store meets it on its
        // start. The productId is the number 5, not a string, and is reported as if it were
        // absent.
        file << "{\"receipts\": [ {\"productId\": 5} ]}";
    }
    const std::string before = ReadText(path);
    MonetizationRig rig = MonetizationRig::Create();
    world.RunFor(3);
    EXPECT_TRUE(world.HasLineContaining(Platform::LogLevel::Error, path + ": a receipt without productId"));
    Buy(rig, IAPManager::NoAdsId);
    EXPECT_FALSE(rig.ads->AdsIsEnable()) << "the purchase itself still works";
    // Without this wait a write still in the queue would be missed and the comparison would pass
    // too early.
    Platform::Data::BackgroundWriter::Current().WaitAll();
    EXPECT_EQ(ReadText(path), before);
}

TEST(StoreCatalogueTest, ABadProductEntryIsRefusedWithItsPath) {
    // The currency "US" has two letters where three are required. The error starts with the source
    // name given as the second argument, followed by the path to the field.
    auto result = Platform::Sdk::StoreCatalogue::FromJsonText(
        R"({"products": {"p.one": {"title": "One", "price": 1, "currency": "US"}}})", "StoreProducts.json");
    ASSERT_FALSE(result);
    EXPECT_EQ(result.Error(),
              "StoreProducts.json: $.products.p.one.currency: a three-letter currency code is required");
}

}  // namespace
