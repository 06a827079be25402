// What lies over the whole game while it waits for an answer takes every tap, as a real ad network's
// and store's do: two taps on each corner of the screen during a rewarded video and during the
// store's purchase dialogue open nothing, wipe nothing and pay nothing, even with the tester's
// debug overlay (whose wipe button is at the top left) shown.
#include "game/monetization/AdsController.hpp"
#include "game/monetization/IAPManager.hpp"
#include "game/persistence/DataLoader.hpp"
#include "game/ui/ScreenMessageController.hpp"
#include "platform/render/Screen.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/sdk/LocalAdsService.hpp"
#include "platform/sdk/LocalStoreService.hpp"
#include "tests/support/WindowedGame.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using Morlun::GameData::Loader::DataLoader;

class ModalScreens : public App::Testing::WindowedGame {
protected:
    ModalScreens() : WindowedGame("modal") {}
    void Started() override {
        TapAt(Rect("StartScreen/Play").Center());
        Frames(15);
        overlay = Engine().FindObjectOfType<Morlun::Screen::ScreenMessageController>();
        ASSERT_NE(overlay, nullptr);
        overlay->showGUI = true;
        Frames(2);
    }

    // Two taps 400 ms apart on each corner, a few pixels in.
    void TapEveryCornerTwice() {
        const Platform::Screen& screen = Engine().Service<Platform::Screen>();
        const float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height), in = 6.0f;
        for (glm::vec2 corner :
             {glm::vec2(in, in), glm::vec2(w - in, in), glm::vec2(in, h - in), glm::vec2(w - in, h - in)})
            for (int tap = 0; tap < 2; ++tap) {
                TapAt(corner);
                Frames(10);
            }
    }
    // Every screen a tap could open, and whether the wipe was armed.
    std::string WhatIsOpen() {
        std::string open;
        for (const char* path :
             {"Canvas/Settings", "Canvas/BuildingList/Panel", "Canvas/UpgradesList/Panel", "Canvas/CheatMenu",
              "Canvas/NoAdsOffer/Panel", "Canvas/Airdrop/Panel", "Canvas/ResourceShop/Panel"})
            if (Engine().Find(path)->ActiveInHierarchy()) open += std::string(path) + " ";
        if (overlay->ClearArmed()) open += "wipe armed";
        return open;
    }
    void ExpectNothingLost() {
        for (const std::string& file : {DataLoader::SettingFileName, DataLoader::BuildingsFileName})
            EXPECT_TRUE(fs::exists(data.string() + file)) << file;
        EXPECT_NE(DataLoader::SettingDataHandler(), nullptr);
    }

    Morlun::Screen::ScreenMessageController* overlay = nullptr;
};

}  // namespace

TEST_F(ModalScreens, TapsOnTheCornersDuringAVideoReachNothingBeneathIt) {
    AdsController* ads = Engine().FindObjectOfType<AdsController>();
    ASSERT_NE(ads, nullptr);
    for (int i = 0; i < 30 * 10 && !ads->rewards->RewardAwailable(); ++i) Frames(1);
    int paid = 0;
    ads->TryShowReward([&](bool ok) { paid += ok ? 1 : 0; });
    Frames(3);
    auto& network = dynamic_cast<Platform::Sdk::LocalAdsService&>(Platform::Sdk::AdsService::Current());
    ASSERT_TRUE(network.ShowingRewarded());
    const std::string before = WhatIsOpen();
    TapEveryCornerTwice();
    EXPECT_EQ(WhatIsOpen(), before);
    EXPECT_TRUE(network.ShowingRewarded()) << "a corner tap closed the video";
    ExpectNothingLost();
    Frames(static_cast<int>(network.Settings().adSeconds * 30) + 10);
    const auto close = network.CloseButton();
    TapAt(close.x + close.width / 2, close.y + close.height / 2);
    Frames(3);
    EXPECT_EQ(paid, 1);
}

TEST_F(ModalScreens, TapsOnTheCornersDuringThePurchaseDialogueReachNothingBeneathIt) {
    IAPManager* store = Engine().FindObjectOfType<IAPManager>();
    ASSERT_NE(store, nullptr);
    for (int i = 0; i < 30 * 5 && !store->StoreReady(); ++i) Frames(1);
    ASSERT_TRUE(store->StoreReady());
    store->BuyProduct("com.dravol.quillstead.airdrop_12");
    Frames(3);
    auto& local = dynamic_cast<Platform::Sdk::LocalStoreService&>(Platform::Sdk::StoreService::Current());
    ASSERT_NE(local.DialogueProduct(), nullptr);
    const std::string before = WhatIsOpen();
    TapEveryCornerTwice();
    EXPECT_EQ(WhatIsOpen(), before);
    EXPECT_NE(local.DialogueProduct(), nullptr) << "a corner tap answered the dialogue";
    ExpectNothingLost();
}
