/*
 * Drives the on-screen log and the controller that switches it on, with simulated frames in place
 * of real time. Lines are posted through free functions and read back from one shared list, so the
 * fixture empties that list and sets the enabled flag around each test. The later tests create a
 * controller component in the world, feed it pointer input through the engine's queue and step
 * frames so that it can react, then look at preferences, the quit request and the time scale.
 */
#include "game/ui/ScreenLog.hpp"

#include "game/ui/ScreenMessageController.hpp"
#include "platform/input/InputQueue.hpp"
#include "platform/prefs/PrefsStore.hpp"
#include "platform/render/Screen.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/tween/Tween.hpp"
#include "platform/ui/DebugGui.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace Morlun::Screen;
using Platform::Testing::TestWorld;

namespace {

// The log is reached through free functions and does not belong to the world, so lines or an
// enabled flag left by one test would be seen by the next. Both ends of the fixture clear it, and
// TearDown runs while the world member still exists.
struct ScreenLogTest : ::testing::Test {
    TestWorld world;
    void SetUp() override {
        ClearScreenLog();
        SetScreenLogEnabled(true);
    }
    void TearDown() override {
        ClearScreenLog();
        SetScreenLogEnabled(false);
    }
};

// Gives an empty string for an empty log, so a failed expectation prints a mismatch instead of
// reading the front of an empty list.
std::string FirstMessage() {
    return ScreenLogMessages().empty() ? std::string() : ScreenLogMessages().front().Message;
}

}  // namespace

TEST_F(ScreenLogTest, KeepsThirteenLinesDroppingTheOldestFirst) {
    for (int i = 0; i < 13; ++i) ScreenLog("line " + std::to_string(i));
    ASSERT_EQ(ScreenLogMessages().size(), 13u);
    EXPECT_EQ(FirstMessage(), "line 0");
    ScreenLog("line 13", glm::vec4(1, 0, 0, 1), true);
    ASSERT_EQ(ScreenLogMessages().size(), 13u);
    EXPECT_EQ(FirstMessage(), "line 1");
    EXPECT_EQ(ScreenLogMessages().back().Color, glm::vec4(1, 0, 0, 1));
    EXPECT_TRUE(ScreenLogMessages().back().Bold);
    EXPECT_EQ(ScreenLogMessages().front().Color, glm::vec4(1.0f));  // white when none is given
}

// Traced by the clock: "first" is posted at 0 and "second" at 3. At 5.9 s both remain, at 6.1 s
// only "second", and at 9.1 s neither. The KillAll in between must spare the timers, or the lines
// would never leave.
TEST_F(ScreenLogTest, EachLineGoesSixSecondsAfterItWasPostedAndSurvivesAKillAll) {
    ScreenLog("first");
    world.RunFor(3.0);
    ScreenLog("second");
    Platform::Tween::KillAll(false, {"DontKill"});  // what a scene change does
    world.RunFor(2.9);
    ASSERT_EQ(ScreenLogMessages().size(), 2u);
    world.RunFor(0.2);
    ASSERT_EQ(ScreenLogMessages().size(), 1u);
    EXPECT_EQ(FirstMessage(), "second");
    world.RunFor(3.0);
    EXPECT_TRUE(ScreenLogMessages().empty());
}

// The thirteenth new line pushes "old" out at 1 s. At 6.5 s the removal due for "old" at 6 s has
// passed, while the new lines stay until 7 s, so a removal that simply took the front line would
// leave 12.
TEST_F(ScreenLogTest, ALinePushedOutEarlyDoesNotTakeANewerOneWithItWhenItsTimeComes) {
    ScreenLog("old");
    world.RunFor(1.0);
    for (int i = 0; i < 13; ++i) ScreenLog("new " + std::to_string(i));
    ASSERT_EQ(FirstMessage(), "new 0");
    world.RunFor(5.5);  // "old" would have gone now
    EXPECT_EQ(ScreenLogMessages().size(), 13u);
}

TEST_F(ScreenLogTest, NothingIsKeptUntilAControllerWakesWithShowDebug) {
    SetScreenLogEnabled(false);
    // A line posted while the log is off is dropped, not held back: after the controller enables
    // the log, "kept" is the only entry.
    ScreenLog("lost");
    EXPECT_TRUE(ScreenLogMessages().empty());

    auto& quiet = Platform::GameObject::Create("Quiet").AddComponent<ScreenMessageController>();
    (void)quiet;
    // A component added in code wakes at once with its defaults: showDebug is on.
    EXPECT_TRUE(ScreenLogEnabled());
    ScreenLog("kept");
    EXPECT_EQ(ScreenLogMessages().size(), 1u);
}

TEST_F(ScreenLogTest, TheControllerAppliesTheScreenSettingsAndCountsFrames) {
    Platform::Screen& screen = Platform::Screen::Get();
    // Both settings start at values the controller does not use, so the expectations below can
    // only pass if waking it changed them.
    screen.keepAwake = false;
    screen.targetFrameRate = 60;
    auto& controller = Platform::GameObject::Create("Messages").AddComponent<ScreenMessageController>();
    EXPECT_TRUE(screen.keepAwake);
    EXPECT_EQ(screen.targetFrameRate, 30);
    world.RunFor(1.05);  // 1/30 s frames
    EXPECT_NEAR(controller.FramesPerSecond(), 30, 1);
}

// The wipe button at (10, 10)-(170, 50): one tap only arms it; a second tap wipes and quits.
TEST_F(ScreenLogTest, WipingAllDataAsksForASecondTap) {
    auto& controller = Platform::GameObject::Create("Messages").AddComponent<ScreenMessageController>();
    Platform::PrefsStore::Current().SetInt("WoodCount", 5);
    Platform::InputQueue& input = world.GetEngine().Service<Platform::InputQueue>();
    world.Step(2);

    input.Tap(60, 30);
    world.Step(2);
    EXPECT_TRUE(controller.ClearArmed());
    EXPECT_TRUE(Platform::PrefsStore::Current().HasKey("WoodCount"));
    EXPECT_FALSE(world.GetEngine().QuitRequested());

    // Left alone, the question goes away and a single tap again only asks.
    world.RunFor(ScreenMessageController::kConfirmSeconds + 0.5);
    EXPECT_FALSE(controller.ClearArmed());
    input.Tap(60, 30);
    world.Step(2);
    EXPECT_TRUE(Platform::PrefsStore::Current().HasKey("WoodCount"));

    input.Tap(60, 30);
    world.Step(2);
    EXPECT_FALSE(Platform::PrefsStore::Current().HasKey("WoodCount"));
    EXPECT_TRUE(world.GetEngine().QuitRequested());
}

TEST_F(ScreenLogTest, TheTimeSliderChangesTheTimeScaleOnlyByMoreThanATenth) {
    auto& controller = Platform::GameObject::Create("Messages").AddComponent<ScreenMessageController>();
    controller.showTimeSlider = true;
    Platform::InputQueue& input = world.GetEngine().Service<Platform::InputQueue>();
    world.Step(2);
    EXPECT_FLOAT_EQ(Platform::Time::TimeScale(), 1.0f);
    // The slider spans y 80..880 from 4 down to 0, at x 480: y 672 is 1.04, y 600 is 1.4.
    input.PointerDown(500, 672);
    world.Step(2);
    // From y 672 to 670 the slider reads 1.04 and then (880 - 670) / 800 * 4 = 1.05. Both are
    // within a tenth of the current 1.0, so the scale stays and the slider's value is held at 1.0.
    // At y 600 the difference is 0.4, which is applied.
    input.PointerMove(500, 670);
    world.Step(2);
    EXPECT_FLOAT_EQ(Platform::Time::TimeScale(), 1.0f);
    EXPECT_FLOAT_EQ(controller.TimescaleSliderValue(), 1.0f);
    input.PointerMove(500, 600);
    world.Step(2);
    EXPECT_NEAR(Platform::Time::TimeScale(), 1.4f, 0.01f);
    input.PointerUp(500, 600);
    world.Step();
    // The time scale is set through a static call, not on this world, so it is put back before the
    // test ends.
    Platform::Time::SetTimeScale(1.0f);
}
