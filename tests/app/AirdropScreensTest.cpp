// The airdrop shop and panel of the main scene in a real window, driven by taps only: buy a pack
// in the store's own dialogue, call in a crate of wood, and watch workers carry its wood into a
// storage. Each state is written as a PNG into QS_SCREENSHOT_DIR when that is set.
#include "game/buildings/BaseBuilding.hpp"
#include "game/buildings/BuildRequiredResourceCountModule.hpp"
#include "game/buildings/ResourceCountModule.hpp"
#include "game/buildings/ResourcePosition.hpp"
#include "game/buildings/ResourceStorage.hpp"
#include "game/buildings/WoodStorage.hpp"
#include "game/metagame/AirdropController.hpp"
#include "game/metagame/ResourceShop.hpp"
#include "game/monetization/IAPManager.hpp"
#include "game/resources/ResourceContainer.hpp"
#include "game/resources/world/GameResourceManager.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/sdk/LocalStoreService.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "tests/game/buildings/BuildingFixtures.hpp"
#include "tests/support/WindowedGame.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace {

using BuildingFixtures::DeliverAll;

class AirdropScreens : public App::Testing::WindowedGame {
protected:
    AirdropScreens() : WindowedGame("airdrop") {}
    void Started() override {
        // The shop is tried by a player past the tutorial: while it leads, the side buttons that
        // would lead away from it take no tap.
        Engine().Find("Canvas/Tutorial")->SetActive(false);
        shop = Engine().FindObjectOfType<ResourceShop>();
        airdrops = Engine().FindObjectOfType<AirdropController>();
        store = Engine().FindObjectOfType<IAPManager>();
        resources = Engine().FindObjectOfType<GameResourceManager>();
        ASSERT_TRUE(shop && airdrops && store && resources);
        ASSERT_EQ(shop->airdropController.Get(), airdrops);
        // The reward controller hands the shop the purchase manager and the resource manager's
        // drop; a scene without one gets the same wiring here.
        if (!shop->Initialized()) {
            shop->Init(*store);
            shop->OnCallResourcePack.Add([this](ResourceType type) { resources->CreateResourceContainers(type); });
        }
    }

    Platform::Sdk::LocalStoreService& Store() {
        return dynamic_cast<Platform::Sdk::LocalStoreService&>(Platform::Sdk::StoreService::Current());
    }
    // A tap by touch where the control is drawn, which must be big enough for a finger.
    void Tap(const std::string& path) {
        Platform::GameObject* object = Engine().Find(path);
        ASSERT_NE(object, nullptr) << path;
        ASSERT_NE(object->GetComponent<Platform::Button>(), nullptr) << path;
        const Platform::UiRect at = object->GetComponent<Platform::RectTransform>()->PixelRect();
        EXPECT_GE(std::min(at.width, at.height), 44.0f) << path << " is too small to tap";
        TapAt(at.x + at.width / 2, at.y + at.height / 2);
    }
    std::string TextOf(const std::string& path) { return Engine().Find(path)->GetComponent<Platform::Text>()->text; }

    ResourceShop* shop = nullptr;
    AirdropController* airdrops = nullptr;
    IAPManager* store = nullptr;
    GameResourceManager* resources = nullptr;
};

}  // namespace

TEST_F(AirdropScreens, BuyAPackInTheStoreDialogueCallInWoodAndWatchItReachAStorage) {
    const std::string side = "Canvas/BaseContent/SideButtons/";
    Tap("StartScreen/Play");
    Frames(15);
    for (int i = 0; i < 30 * 5 && !store->StoreReady(); ++i) Frames(1);
    ASSERT_TRUE(store->StoreReady());
    EXPECT_EQ(Engine().Find(side + "AirdropButton/Badge")->GetTransform().LocalScale(), glm::vec3(0.0f));

    // With none bought, the airdrop button only flashes its count.
    Tap(side + "AirdropButton");
    Frames(12);
    EXPECT_FALSE(airdrops->IsOpen());
    Shoot("main");

    Tap(side + "ShopButton");
    Frames(12);
    ASSERT_TRUE(shop->IsOpen());
    Shoot("shop");
    Tap("Canvas/ResourceShop/Panel/Pack12/Buy");
    Frames(3);
    const Platform::Sdk::Product* asked = Store().DialogueProduct();
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->definitionId, "com.dravol.quillstead.airdrop_12");
    Shoot("store-dialogue");
    const auto buy = Store().BuyButton();
    TapAt(buy.x + buy.width / 2, buy.y + buy.height / 2);
    Frames(25);  // the badge pops in
    EXPECT_EQ(Store().DialogueProduct(), nullptr);
    EXPECT_EQ(airdrops->AwailableAirDrops(), 12);
    EXPECT_FALSE(shop->IsOpen());
    EXPECT_EQ(TextOf(side + "AirdropButton/Badge/Count"), "12");
    EXPECT_NEAR(Engine().Find(side + "AirdropButton/Badge")->GetTransform().LocalScale().x, 1.0f, 1e-3f);

    // A wood storage for the crate's wood, built as workers would build it.
    WoodStorage* storage = Engine().FindObjectOfType<WoodStorage>();
    ASSERT_NE(storage, nullptr);
    if (!storage->IsActiveBuilding()) {
        storage->StartBuild();
        DeliverAll(*storage);
        for (int i = 0; i < 30 * 60 && !storage->IsActiveBuilding(); ++i) Frames(1);
        ASSERT_TRUE(storage->IsActiveBuilding());
    }
    const int storedBefore = storage->CountFacticalResources();

    Tap(side + "AirdropButton");
    Frames(12);
    ASSERT_TRUE(airdrops->IsOpen());
    EXPECT_EQ(TextOf("Canvas/Airdrop/Panel/Left"), "Left: 12");
    Shoot("panel");
    Tap("Canvas/Airdrop/Panel/CallWood");
    EXPECT_FALSE(airdrops->IsOpen());
    EXPECT_EQ(airdrops->AwailableAirDrops(), 11);
    EXPECT_EQ(TextOf("Canvas/Airdrop/Panel/Left"), "Left: 11");

    // The crate lands as a pile of fifty wood; its units end up in the storage.
    for (int i = 0; i < 30 * 10 && resources->CurrentResourceContainers().empty(); ++i) Frames(1);
    ASSERT_EQ(resources->CurrentResourceContainers().size(), 1u);
    ResourceContainer& pile = *resources->CurrentResourceContainers().front();
    std::set<const BaseResource*> crate;
    for (const auto& unit : pile.CreatedResources()) {
        EXPECT_EQ(unit->ResourceType(), ResourceType::Wood);
        crate.insert(unit.Get());
    }
    EXPECT_EQ(crate.size(), 50u);
    Shoot("pile");
    auto storedFromCrate = [&] {
        int count = 0;
        for (const auto& slot : storage->StorageCounter()->Positions())
            if (slot->StoragedResource() && crate.count(slot->StoragedResource())) ++count;
        return count;
    };
    for (int i = 0; i < 30 * 240 && storedFromCrate() == 0; ++i) Frames(1);
    EXPECT_GT(storedFromCrate(), 0) << "no unit of the crate reached the storage";
    EXPECT_GT(storage->CountFacticalResources(), storedBefore);
    Shoot("stored");
}
