#include "platform/sdk/SocialService.hpp"

#include "platform/data/BackgroundWriter.hpp"
#include "platform/sdk/AttributionService.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using namespace Platform::Sdk;
using Platform::Testing::TestWorld;

std::string Logged(TestWorld& world) {
    Platform::Data::BackgroundWriter::Current().WaitAll();
    std::ifstream in(LocalAttributionService::FilePath(world.GetEngine()));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Like a service that answers later: every Init asked before the end of the frame is answered
// there, once; one asked afterwards at once. An activation counts only once it is initialised.
TEST(SocialServiceTest, InitialisesAtTheEndOfTheFrameAndReportsActivationsOnlyThen) {
    TestWorld world;
    SocialService& social = SocialService::Current();
    social.ActivateApp();
    EXPECT_TRUE(
        world.HasLine(Platform::LogLevel::Warning, "social: an activation before initialisation is not reported"));
    int first = 0, second = 0, late = 0;
    social.Init([&] { ++first; });
    social.Init([&] { ++second; });
    EXPECT_FALSE(social.IsInitialized());
    EXPECT_EQ(first + second, 0) << "answered inside Init";
    world.Step(1);
    EXPECT_TRUE(social.IsInitialized());
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    social.Init([&] { ++late; });
    EXPECT_EQ(late, 1);
    world.Step(2);
    EXPECT_EQ(first + second + late, 3);
    EXPECT_EQ(Logged(world), "");

    social.ActivateApp();
    const std::string time = LocalAttributionService::UtcText(world.GetEngine().GetClock().UtcNow());
    EXPECT_EQ(Logged(world), "{\"name\":\"activate_app\",\"service\":\"social\",\"time\":\"" + time + "\"}\n");
}

// A service that goes before its answer leaves nothing behind for the frame to call.
TEST(SocialServiceTest, AServiceDestroyedBeforeItsAnswerIsNotCalledBack) {
    TestWorld world;
    int answered = 0;
    {
        LocalSocialService social(world.GetEngine());
        social.Init([&] { ++answered; });
    }
    world.Step(2);
    EXPECT_EQ(answered, 0);
}

}  // namespace
