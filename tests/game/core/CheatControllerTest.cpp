// The developer menu: its stored switches (defaults on a fresh install, kept over a restart),
// the hidden button's threshold, the game speed.
#include "game/core/CheatController.hpp"

#include "game/monetization/AdsController.hpp"
#include "game/monetization/AttributionEventSender.hpp"
#include "game/ui/ScreenMessageController.hpp"
#include "platform/prefs/PrefsStore.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/SceneFile.hpp"
#include "platform/ui/Toggle.hpp"
#include "tests/game/AllComponents.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

// The scene's values are the reverse of a fresh install's: the analytics and button toggles are
// off, the overlay toggle and both showGUI fields on. An expected default can therefore only come
// from the controller. The hidden button stands outside the inactive Menu, so it can be clicked
// while the menu is closed.
constexpr const char* kScene = R"({ "objects": [
  { "name": "Analytics", "components": [ { "type": "AttributionEventSender", "sdkSettings": "@SETTINGS@" } ] },
  { "name": "ScreenMessages", "components": [ { "type": "ScreenMessageController", "showGUI": true } ] },
  { "name": "Ads", "components": [ { "type": "AdsController", "showGUI": true, "sdkSettings": "@SETTINGS@" } ] },
  { "name": "Build", "components": [ { "type": "RectTransform" } ] },
  { "name": "Settings", "components": [ { "type": "RectTransform" } ] },
  { "name": "Menu", "active": false, "children": [
    { "name": "Analytics", "components": [ { "type": "Toggle", "isOn": false } ] },
    { "name": "Buttons", "components": [ { "type": "Toggle", "isOn": false } ] },
    { "name": "Overlay", "components": [ { "type": "Toggle", "isOn": true } ] } ] },
  { "name": "Hidden", "components": [
    { "type": "CheatController", "baseObject": "Menu", "analytics": "Analytics",
      "analyticToogle": "Menu/Analytics:Toggle", "buttonsToogle": "Menu/Buttons:Toggle",
      "disabledButtons": [ "Build", "Settings" ], "debugOverlayToogle": "Menu/Overlay:Toggle",
      "screenMessages": "ScreenMessages", "adsController": "Ads" },
    { "type": "CheatMenuButton", "cheatController": "Hidden:CheatController" } ] } ] })";

class CheatControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAllComponents();
        Start();
    }
    // Apart from SetUp so that a test can repeat it after world.Restart(), which needs the scene
    // loaded and the pointers looked up again. A failed ASSERT in here leaves only this function,
    // not the test that called it.
    void Start() {
        Platform::PrefsStore::Install(world.GetEngine(), world.DataDir());
        std::string scene = kScene;
        const std::string marker = "@SETTINGS@";
        // Each search begins again at the front, so both markers are replaced; the loop ends
        // because the inserted path does not contain the marker.
        for (size_t at = scene.find(marker); at != std::string::npos; at = scene.find(marker))
            scene.replace(at, marker.size(), Platform::Testing::SourcePath("assets/data/SdkSettings.json"));
        Platform::LoadSceneText(world.GetEngine(), scene, "cheats.json");
        // One frame lets the components start before they are looked up and Init runs.
        world.Step();
        cheats = world.GetEngine().FindObjectOfType<CheatController>();
        button = world.GetEngine().FindObjectOfType<CheatMenuButton>();
        sender = world.GetEngine().FindObjectOfType<Morlun::Analytics::AttributionEventSender>();
        overlay = world.GetEngine().FindObjectOfType<Morlun::Screen::ScreenMessageController>();
        ads = world.GetEngine().FindObjectOfType<AdsController>();
        ASSERT_TRUE(cheats && button && sender && overlay && ads);
        // No GameManager is in this scene to initialise the menu, so the fixture does it, once the
        // store and the scene are in place.
        cheats->Init();
    }
    // The "Menu/" prefix tells the Analytics toggle from the root object of the same name. The
    // result is not checked for null, so the name must be a child of Menu with a Toggle.
    Platform::Toggle& Switch(const char* name) {
        return *world.GetEngine().Find(std::string("Menu/") + name)->GetComponent<Platform::Toggle>();
    }
    // ActiveSelf is the object's own flag; Build and Settings have no parent that could hide them.
    bool Shown(const char* name) { return world.GetEngine().Find(name)->ActiveSelf(); }

    Platform::Testing::TestWorld world;
    CheatController* cheats = nullptr;
    CheatMenuButton* button = nullptr;
    Morlun::Analytics::AttributionEventSender* sender = nullptr;
    Morlun::Screen::ScreenMessageController* overlay = nullptr;
    AdsController* ads = nullptr;
};

}  // namespace

TEST_F(CheatControllerTest, AFreshInstallKeepsAnalyticsBackAndShowsTheButtons) {
    EXPECT_TRUE(sender->isTest);
    EXPECT_TRUE(Shown("Build"));
    EXPECT_TRUE(Shown("Settings"));
    EXPECT_TRUE(Switch("Analytics").isOn);
    EXPECT_TRUE(Switch("Buttons").isOn);
    EXPECT_FALSE(cheats->IsOpen());
    // The fallback of -1 tells a missing key from a stored one: the defaults must have been
    // written, not just applied.
    EXPECT_EQ(Platform::PrefsStore::Current().GetInt(CheatController::kAnalyticsKey, -1), 1);
    EXPECT_EQ(Platform::PrefsStore::Current().GetInt(CheatController::kButtonsKey, -1), 1);
    // The debug overlays are a tester's: off for a player, whatever the scene says.
    EXPECT_FALSE(overlay->showGUI);
    EXPECT_FALSE(ads->showGUI);
    EXPECT_FALSE(Switch("Overlay").isOn);
}

// A tester's choice, made on the toggles, holds after a restart: on the sender, on the buttons
// and on the toggles themselves.
TEST_F(CheatControllerTest, TheSwitchesSurviveARestart) {
#if defined(__EMSCRIPTEN__)
    // The switches are in the page's storage, which node has not.
    GTEST_SKIP() << "needs the page's storage";
#endif
    // SetIsOn, unlike writing isOn, reaches the controller; the effects are expected at once,
    // without a frame in between.
    Switch("Analytics").SetIsOn(false);
    Switch("Buttons").SetIsOn(false);
    Switch("Overlay").SetIsOn(true);
    EXPECT_TRUE(overlay->showGUI);
    EXPECT_TRUE(ads->showGUI);
    EXPECT_FALSE(sender->isTest);
    EXPECT_FALSE(Shown("Build"));
    EXPECT_FALSE(Shown("Settings"));

    // The reloaded scene has the same toggle values as the tester's choices, but without stored
    // switches Init would turn all three round, as on a fresh install.
    world.Restart();
    Start();
    EXPECT_FALSE(sender->isTest);
    EXPECT_FALSE(Shown("Build"));
    EXPECT_FALSE(Shown("Settings"));
    EXPECT_FALSE(Switch("Analytics").isOn);
    EXPECT_FALSE(Switch("Buttons").isOn);
    EXPECT_TRUE(Switch("Overlay").isOn);
    EXPECT_TRUE(overlay->showGUI);
    EXPECT_TRUE(ads->showGUI);

    // The reloaded toggles must still drive the buttons and the store.
    Switch("Buttons").SetIsOn(true);
    EXPECT_TRUE(Shown("Build"));
    EXPECT_EQ(Platform::PrefsStore::Current().GetInt(CheatController::kButtonsKey, -1), 1);
}

// Taps up to the threshold do nothing; every later one opens the menu. The count is not kept
// over a restart.
TEST_F(CheatControllerTest, TheHiddenButtonOpensTheMenuOnlyPastItsThreshold) {
    // The threshold itself is still too few: were it 3, taps 1 to 3 would do nothing and the
    // fourth would open the menu.
    for (int tap = 1; tap <= CheatMenuButton::kTapThreshold; ++tap) {
        button->Click();
        EXPECT_FALSE(cheats->IsOpen()) << "tap " << tap;
    }
    button->Click();
    EXPECT_TRUE(cheats->IsOpen());
    // Closing the menu leaves the count past the threshold, so a single click opens it again.
    cheats->SetActive(false);
    button->Click();
    EXPECT_TRUE(cheats->IsOpen());

    world.Restart();
    Start();
    EXPECT_EQ(button->ClickCount(), 0);
    // A count kept over the restart would open the menu at the first of these taps.
    for (int tap = 1; tap <= CheatMenuButton::kTapThreshold; ++tap) button->Click();
    EXPECT_FALSE(cheats->IsOpen());
}

TEST_F(CheatControllerTest, TheSpeedIsTheEnginesTimeScale) {
    // 3 and 0 are exact as float and as double, so the widened value compares equal; zero must
    // pass through without being raised to a minimum.
    cheats->SetSpeed(3.0f);
    EXPECT_DOUBLE_EQ(world.GetEngine().TimeScale(), 3.0);
    cheats->SetSpeed(0.0f);
    EXPECT_DOUBLE_EQ(world.GetEngine().TimeScale(), 0.0);
}
