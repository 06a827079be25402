// Airdrops: the stored count with its badge and labels, the panel that spends one per call, and
// the shop that sells packs through the store's dialogue.
#include "game/metagame/AirdropController.hpp"
#include "game/metagame/ResourceShop.hpp"
#include "platform/prefs/PrefsStore.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/tween/Tween.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UIAnimation.hpp"
#include "tests/game/monetization/MonetizationFixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace Platform;

namespace {

// Makes an animation object with the two clips the tests look for by name, so the airdrop panel
// and the shop panel can share it. Each clip carries one alpha track that ends at 1; the tests ask
// which clip is playing, never what it draws.
UIAnimation& PanelAnimation(const std::string& name) {
    UIAnimation& animation = GameObject::Create(name).AddComponent<UIAnimation>();
    for (const char* clip : {"ShowBuildingList", "HideBuildingList"}) {
        UiAnimationClip c;
        c.name = clip;
        UiAnimationTrack track;
        track.property = UiAnimationTrack::Property::Alpha;
        track.to = glm::vec3(1.0f);
        c.tracks.push_back(track);
        animation.clips.push_back(c);
    }
    return animation;
}

Button& MakeButton(const std::string& name) {
    return GameObject::Create(name).AddComponent<Button>();
}

// Wires a controller by hand to bare objects in the test world, which the raw pointers refer to
// but do not own. Init is left to each test, so a test decides what is stored before the
// controller reads it.
struct AirdropTest : ::testing::Test {
    Testing::TestWorld world;
    AirdropController* airdrops = nullptr;
    UIAnimation* panel = nullptr;
    Transform* badge = nullptr;
    Text* count = nullptr;
    Text* left = nullptr;
    // What the controller announced, in order; a refused call leaves it unchanged.
    std::vector<ResourceType> called;

    void SetUp() override {
        airdrops = &GameObject::Create("Airdrops").AddComponent<AirdropController>();
        panel = &PanelAnimation("AirdropPanel");
        badge = &GameObject::Create("Badge").GetTransform();
        count = &GameObject::Create("Count").AddComponent<Text>();
        left = &GameObject::Create("Left").AddComponent<Text>();
        airdrops->showAnimation = panel;
        airdrops->rotatableBacground = badge;
        airdrops->textCount = count;
        airdrops->leftTextCount = left;
        airdrops->openButton = &MakeButton("Open");
        // The order here fixes the indexes CallButton takes: 0 is Wood, 1 is Rock, 2 is Eat.
        for (ResourceType type : {ResourceType::Wood, ResourceType::Rock, ResourceType::Eat})
            airdrops->resourceButtons.push_back({&MakeButton(std::string("Call") + ResourceTypeName(type)), type});
        airdrops->OnCallResourcePack.Add([this](ResourceType type) { called.push_back(type); });
    }
    Button& CallButton(size_t index) { return *airdrops->resourceButtons.at(index).button.Get(); }
    // The fallback of -1 tells a key that was never written from a stored 0, so a result of 0
    // proves that the count was saved.
    static int Stored() { return PrefsStore::Current().GetInt(AirdropController::CountKey, -1); }
    // Only a nearly pure red counts. White fails on its green of 1, and a half-way blend with
    // green at 0.5 fails too, so a fade is read as not red until it is almost complete.
    float Red() const { return count->color.g < 0.05f && count->color.r > 0.95f ? 1.0f : 0.0f; }
};

TEST_F(AirdropTest, BuyingWithNoneLeftPopsTheBadgeInAndTheLabelsReadTheCount) {
    airdrops->Init();
    EXPECT_EQ(badge->LocalScale(), glm::vec3(0.0f));
    EXPECT_EQ(left->text, "Left: 0");
    EXPECT_EQ(count->text, "0");

    // A purchase whose id held no count: nothing added, and no badge over a count of 0.
    airdrops->AddAirdropsCount(0);
    // A pop started by mistake would still be at scale 0 right after the call; the wait gives it
    // time to show.
    world.RunFor(0.8);
    EXPECT_EQ(badge->LocalScale(), glm::vec3(0.0f));
    EXPECT_EQ(Stored(), 0);

    airdrops->AddAirdropsCount(12);
    EXPECT_EQ(left->text, "Left: 12");
    EXPECT_EQ(count->text, "12");
    EXPECT_EQ(Stored(), 12) << "stored at once";
    world.RunFor(0.8);
    EXPECT_NEAR(badge->LocalScale().x, 1.0f, 1e-4f);

    airdrops->AddAirdropsCount(5);
    EXPECT_EQ(count->text, "17");
    EXPECT_FALSE(Tween::IsTweening(badge)) << "already shown: no second pop";

    // A later start reads the stored count and leaves the badge as drawn.
    AirdropController& again = GameObject::Create("Again").AddComponent<AirdropController>();
    // A new transform has scale 1, so finding 1 after Init means that a stored count of 17 did not
    // collapse the badge as a count of 0 does.
    Transform& otherBadge = GameObject::Create("OtherBadge").GetTransform();
    again.rotatableBacground = &otherBadge;
    again.Init();
    EXPECT_EQ(again.AwailableAirDrops(), 17);
    EXPECT_EQ(otherBadge.LocalScale(), glm::vec3(1.0f));
}

TEST_F(AirdropTest, OpeningWithNoneLeftFlashesTheCountRedTwiceAndStaysShut) {
    airdrops->Init();
    airdrops->openButton->Press();
    EXPECT_FALSE(airdrops->IsOpen());
    EXPECT_FALSE(panel->IsPlaying());
    std::vector<float> reds;
    // The smallest badge scale seen on a red frame. It starts at 1 and can only fall, so it says
    // something only together with the sequence check below, which proves that red frames
    // occurred.
    float shownWhileRed = 1.0f;
    for (int frame = 0; frame < 45; ++frame) {
        world.Step();
        // Keeps changes only, so the length of a phase does not matter: frames 0 0 1 1 1 0 become
        // 0, 1, 0. The empty test comes first because back() needs an element.
        if (reds.empty() || reds.back() != Red()) reds.push_back(Red());
        // The count sits on the badge, shrunk away with none left: the flash is seen only if the
        // badge comes in for it.
        if (Red() > 0) shownWhileRed = std::min(shownWhileRed, badge->LocalScale().x);
    }
    EXPECT_EQ(reds, (std::vector<float>{0, 1, 0, 1, 0})) << "white, red, white, red, white";
    EXPECT_EQ(count->color, glm::vec4(1.0f));
    EXPECT_GT(shownWhileRed, 0.9f) << "the badge shows while its count is red";
    world.RunFor(0.5);
    EXPECT_EQ(badge->LocalScale(), glm::vec3(0.0f)) << "with none left the badge goes again";
}

// One tap, one airdrop: the panel shuts after each call, and a tap on a shut panel (a second tap
// while it closes) spends nothing.
TEST_F(AirdropTest, EachCallSpendsOneAirdropAndTheLastShrinksTheBadge) {
    airdrops->Init();
    airdrops->AddAirdropsCount(2);
    // Lets the first pop finish, so the scales checked later come from the spending alone.
    world.RunFor(0.8);

    airdrops->openButton->Press();
    EXPECT_TRUE(airdrops->IsOpen());
    EXPECT_TRUE(panel->IsPlaying("ShowBuildingList"));
    // No frame runs between the two presses, so the second meets a panel that has only begun to
    // hide. Two airdrops must become one, not none.
    CallButton(0).Press();
    CallButton(1).Press();  // the panel is already closing
    EXPECT_EQ(called, std::vector<ResourceType>{ResourceType::Wood});
    EXPECT_EQ(Stored(), 1);
    EXPECT_EQ(left->text, "Left: 1");
    EXPECT_FALSE(airdrops->IsOpen());
    EXPECT_TRUE(panel->IsPlaying("HideBuildingList"));
    world.RunFor(0.8);
    EXPECT_NEAR(badge->LocalScale().x, 1.0f, 1e-4f);

    // On the airdrop controller this opens the airdrop panel, by the same rule as the open button;
    // the shop has a method of the same name for its own panel.
    airdrops->ShowShopList();
    CallButton(2).Press();
    EXPECT_EQ(called, (std::vector<ResourceType>{ResourceType::Wood, ResourceType::Eat}));
    EXPECT_EQ(Stored(), 0);
    EXPECT_EQ(left->text, "Left: 0");
    EXPECT_EQ(count->text, "0");
    EXPECT_FALSE(airdrops->IsOpen());
    // The moment falls inside a red phase; with the next wait, 0.8 s pass in all before the badge
    // must be gone.
    world.RunFor(0.3);
    EXPECT_GT(Red(), 0) << "the count flashes";
    world.RunFor(0.5);
    EXPECT_NEAR(badge->LocalScale().x, 0.0f, 1e-4f);

    airdrops->ShowShopList();
    EXPECT_FALSE(airdrops->IsOpen());
    // Calls past the panel and its buttons, so the controller itself has to refuse when the count
    // is 0.
    airdrops->CallAirdrop(ResourceType::Rock);
    EXPECT_EQ(called.size(), 2u);
    EXPECT_EQ(Stored(), 0) << "never below zero";
}

// Adds a shop on top of the airdrop fixture. The inherited list hears the airdrop controller,
// while the new one hears the shop, which passes the controller's calls on.
struct ResourceShopTest : AirdropTest {
    ResourceShop* shop = nullptr;
    UIAnimation* shopPanel = nullptr;
    std::vector<ResourceType> passed;

    void SetUp() override {
        // Must run first: the shop is given the controller created there.
        AirdropTest::SetUp();
        PrefsStore::Install(world.GetEngine(), world.DataDir());
        shop = &GameObject::Create("Shop").AddComponent<ResourceShop>();
        shopPanel = &PanelAnimation("ShopPanel");
        shop->showAnimation = shopPanel;
        shop->airdropController = airdrops;
        shop->openButton = &MakeButton("OpenShop");
        // The tests pick packs by position: index 2 is the pack of 12 and index 3 the pack of 30.
        // The price label stays unset here.
        for (int pack : {1, 5, 12, 30, 75, 200})
            shop->packButtons.push_back({&MakeButton("Pack" + std::to_string(pack)), pack, {}});
        shop->OnCallResourcePack.Add([this](ResourceType type) { passed.push_back(type); });
    }
};

// A pack is paid in the store's own dialogue; its airdrops arrive when the store reports the
// purchase, and the shop closes then. A cancelled dialogue adds nothing.
TEST_F(ResourceShopTest, APackBoughtInTheStoreDialogueAddsItsAirdrops) {
    MonetizationTesting::MonetizationRig rig = MonetizationTesting::MonetizationRig::Create();
    world.RunFor(3);
    ASSERT_TRUE(rig.iap->StoreReady());
    shop->Init(*rig.iap);
    shop->Init(*rig.iap);  // a second Init must not double what a purchase or a call does
    EXPECT_EQ(badge->LocalScale(), glm::vec3(0.0f));

    shop->openButton->Press();
    EXPECT_TRUE(shop->IsOpen());
    shop->packButtons[3].button->Press();
    world.Step(2);
    const Sdk::Product* asked = rig.Store().DialogueProduct();
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->definitionId, "com.dravol.quillstead.airdrop_30");
    EXPECT_EQ(airdrops->AwailableAirDrops(), 0) << "nothing before the store says so";
    MonetizationTesting::TapCentre(world, rig.Store().CancelButton());
    EXPECT_EQ(rig.Store().DialogueProduct(), nullptr);
    EXPECT_EQ(airdrops->AwailableAirDrops(), 0);
    EXPECT_TRUE(shop->IsOpen());

    // Buying after the cancelled attempt also shows that the cancel left nothing behind to block
    // or add to the next purchase.
    shop->packButtons[2].button->Press();
    world.Step(2);
    ASSERT_NE(rig.Store().DialogueProduct(), nullptr);
    MonetizationTesting::TapCentre(world, rig.Store().BuyButton());
    world.Step(2);
    // Had the second Init subscribed again, this would be 24.
    EXPECT_EQ(airdrops->AwailableAirDrops(), 12);
    EXPECT_EQ(left->text, "Left: 12");
    EXPECT_FALSE(shop->IsOpen());
    EXPECT_TRUE(shopPanel->IsPlaying("HideBuildingList"));

    airdrops->ShowShopList();
    CallButton(1).Press();
    EXPECT_EQ(passed, std::vector<ResourceType>{ResourceType::Rock}) << "passed on once";
    EXPECT_EQ(airdrops->AwailableAirDrops(), 11);
}

// Each pack's button reads its price from the store when the shop opens; before the store has
// started there is no price to show and the button just says Buy.
TEST_F(ResourceShopTest, PackButtonsShowTheStorePrices) {
    // Taken by reference, so the label goes into the shop's own entry and not into a copy.
    for (ResourceShop::PackButton& pack : shop->packButtons)
        pack.priceText = &GameObject::Create("Price" + std::to_string(pack.count)).AddComponent<Text>();
    MonetizationTesting::MonetizationRig rig = MonetizationTesting::MonetizationRig::Create();
    shop->Init(*rig.iap);
    // The store may be ready at once, and then there is no priceless moment to check.
    if (!rig.iap->StoreReady()) {
        shop->ShowShopList();
        EXPECT_EQ(shop->packButtons[0].priceText->text, "Buy");
        // Closed again so that the next call is a real opening, which is when the prices are read.
        shop->HideShopList();
    }
    world.RunFor(3);
    ASSERT_TRUE(rig.iap->StoreReady());
    shop->ShowShopList();
    EXPECT_EQ(shop->packButtons[0].priceText->text, "$0.99");
    EXPECT_EQ(shop->packButtons[2].priceText->text, "$7.99");
    EXPECT_EQ(rig.iap->PriceText("com.dravol.quillstead.noads"), "$3.99");
    EXPECT_EQ(rig.iap->PriceText("no.such.product"), "");
}

// Needs no world, as both functions are static. It ties the pack sizes to the store's list: a size
// added to the shop needs a product there as well.
TEST(ResourceShop, EveryPackIdIsAStoreProduct) {
    for (int pack : {1, 5, 12, 30, 75, 200}) {
        std::string id = ResourceShop::ProductId(pack);
        bool listed = false;
        for (const auto& item : IAPManager::ProductList()) listed = listed || item.ProductID == id;
        EXPECT_TRUE(listed) << id;
    }
    EXPECT_EQ(ResourceShop::ProductId(200), "com.dravol.quillstead.airdrop_200");
}

}  // namespace
