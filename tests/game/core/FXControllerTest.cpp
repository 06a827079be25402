// The weather: rain fades the light and the colour temperature in and out, and clear spells and
// rain take turns at intervals drawn from the seeded random source.
#include "game/core/FXController.hpp"

#include "platform/prefs/PrefsStore.hpp"
#include "platform/render/ColorGrading.hpp"
#include "platform/render/Light.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/SceneFile.hpp"
#include "tests/game/AllComponents.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using Platform::Testing::TestWorld;

namespace {

// A light, a volume and a rain effect, and the weather with the default fields; the light and
// temperature start at their clear values, as the main scene has them.
const char* kWeatherScene = R"({
  "objects": [
    { "name": "Sun", "components": [ { "type": "Light", "intensity": 1.9 } ] },
    { "name": "Volume", "components": [ { "type": "ColorGrading", "temperature": -4 } ] },
    { "name": "Rain", "components": [ { "type": "ParticleSystem", "looping": true, "emissionRate": 50 } ] },
    { "name": "Weather", "components": [ { "type": "FXController", "mainLight": "Sun:Light",
        "fxRain": "Rain:ParticleSystem", "volume": "Volume:ColorGrading" } ] } ] })";

struct Weather {
    FXController* fx = nullptr;
    Platform::Light* light = nullptr;
    Platform::ColorGrading* volume = nullptr;
    Platform::ParticleSystem* rain = nullptr;

    explicit Weather(TestWorld& world, const std::string& scene = kWeatherScene) {
        RegisterAllComponents();
        Platform::LoadSceneText(world.GetEngine(), scene, "weather-test.json");
        Platform::Engine& engine = world.GetEngine();
        fx = engine.Find("Weather")->GetComponent<FXController>();
        if (Platform::GameObject* sun = engine.Find("Sun")) light = sun->GetComponent<Platform::Light>();
        if (Platform::GameObject* object = engine.Find("Volume"))
            volume = object->GetComponent<Platform::ColorGrading>();
        if (Platform::GameObject* object = engine.Find("Rain")) rain = object->GetComponent<Platform::ParticleSystem>();
        world.Step();  // Start
    }
};

TEST(FXControllerTest, RainFadesLightAndTemperatureInAndOut) {
    TestWorld world;
    Weather w(world);
    ASSERT_FALSE(w.fx->isRainy) << "the game starts in clear weather";
    EXPECT_FALSE(w.rain->IsPlaying());

    w.fx->SetRain(true);
    EXPECT_TRUE(w.fx->isRainy);
    EXPECT_TRUE(w.rain->IsEmitting());
    world.RunFor(2.5);
    EXPECT_LT(w.light->Intensity(), 1.9f);
    EXPECT_GT(w.light->Intensity(), 1.7f) << "half way through the light's 5 s fade";
    EXPECT_GT(w.volume->Temperature(), -4.0f);
    EXPECT_LT(w.volume->Temperature(), 4.0f);
    world.RunFor(2.6);
    EXPECT_FLOAT_EQ(w.light->Intensity(), 1.7f);
    EXPECT_LT(w.volume->Temperature(), 4.0f) << "the temperature takes 8 s";
    world.RunFor(3.0);
    EXPECT_FLOAT_EQ(w.volume->Temperature(), 4.0f);
    EXPECT_GT(w.rain->ParticleCount(), 0);

    w.fx->SetRain(false);
    EXPECT_FALSE(w.fx->isRainy);
    EXPECT_FALSE(w.rain->IsEmitting());
    world.RunFor(3.1);
    EXPECT_FLOAT_EQ(w.light->Intensity(), 1.9f);
    EXPECT_LT(w.volume->Temperature(), 4.0f);
    EXPECT_GT(w.volume->Temperature(), -4.0f) << "the temperature takes 5 s";
    world.RunFor(2.0);
    EXPECT_FLOAT_EQ(w.volume->Temperature(), -4.0f);
    EXPECT_EQ(w.rain->ParticleCount(), 0) << "the last drops have fallen";
}

// The same weather again starts no new fade: the rain's fades end 5 and 8 s after the first call.
// A turn of the weather in the middle of a fade starts the new fade from where the old one was.
TEST(FXControllerTest, TheSameWeatherTwiceChangesNothingAndATurnTakesOverTheFade) {
    TestWorld world;
    Weather w(world);
    w.fx->SetWhiteBalance(0.0f, 0.0f);
    world.Step();
    EXPECT_FLOAT_EQ(w.volume->Temperature(), 0.0f);

    w.fx->SetRain(true);
    world.RunFor(3.0);
    const float light = w.light->Intensity();
    w.fx->SetRain(true);
    EXPECT_TRUE(w.fx->isRainy);
    EXPECT_FLOAT_EQ(w.light->Intensity(), light);
    world.RunFor(2.1);
    EXPECT_FLOAT_EQ(w.light->Intensity(), 1.7f);
    world.RunFor(3.0);
    EXPECT_FLOAT_EQ(w.volume->Temperature(), 4.0f);

    w.fx->SetRain(false);
    w.fx->SetRain(false);
    world.RunFor(1.0);
    w.fx->SetRain(true);  // back to rain before the light is clear again
    const float turned = w.light->Intensity();
    EXPECT_GT(turned, 1.7f);
    world.RunFor(5.1);
    EXPECT_FLOAT_EQ(w.light->Intensity(), 1.7f) << "the rain's fade, not the clear one, ends it";
}

// Every switch of a run: the weather after it and the seconds since the previous one.
std::vector<std::pair<bool, double>> Spells(uint64_t seed, int count) {
    TestWorld world(0.25, seed);  // quarter-second frames: the spells are whole half seconds long
    Weather w(world);
    std::vector<std::pair<bool, double>> spells;
    double last = Platform::Time::Seconds();
    bool rainy = w.fx->isRainy;
    for (int frame = 1; static_cast<int>(spells.size()) < count && frame < 40000; ++frame) {
        world.Step();
        if (w.fx->isRainy == rainy) continue;
        rainy = w.fx->isRainy;
        const double now = Platform::Time::Seconds();
        spells.emplace_back(rainy, now - last);
        last = now;
    }
    return spells;
}

TEST(FXControllerTest, SpellsAlternateAtSeededRandomIntervals) {
    const auto spells = Spells(1, 8);
    ASSERT_EQ(spells.size(), 8u);
    for (size_t i = 0; i < spells.size(); ++i) {
        const bool rainStarts = i % 2 == 0;  // clear first, so the first switch brings rain
        EXPECT_EQ(spells[i].first, rainStarts) << i;
        // A clear spell is 2 × k seconds, a rain spell 0.5 × k, k from 60 to 179.
        const double lo = rainStarts ? 120.0 : 30.0, hi = rainStarts ? 358.0 : 89.5;
        EXPECT_GE(spells[i].second, lo) << i;
        EXPECT_LE(spells[i].second, hi) << i;
        // Measured between two switches (the first spell's start is not one), the spell is a whole k.
        if (i > 0) {
            EXPECT_EQ(std::fmod(spells[i].second, rainStarts ? 2.0 : 0.5), 0.0) << i << ": " << spells[i].second;
        }
    }
    EXPECT_EQ(Spells(1, 8), spells) << "the same seed, the same weather";
    EXPECT_NE(Spells(2, 8), spells) << "another seed, other intervals";
}

TEST(FXControllerTest, AfterARainSpellTheWeatherIsClearAgain) {
    TestWorld world(0.25, 3);
    Weather w(world);
    ASSERT_TRUE(world.RunUntil([&] { return w.fx->isRainy; }, 4 * 360));
    ASSERT_TRUE(world.RunUntil([&] { return !w.fx->isRainy; }, 4 * 90));
    world.RunFor(5.0);
    EXPECT_FLOAT_EQ(w.light->Intensity(), 1.9f);
    EXPECT_FLOAT_EQ(w.volume->Temperature(), -4.0f);
    EXPECT_FALSE(w.rain->IsEmitting());
}

// A scene without a light, a volume or a rain effect gets a warning for each, and the weather
// still turns.
TEST(FXControllerTest, MissingScenePartsAreNamedAndTheRestRuns) {
    TestWorld world;
    Weather w(world, R"({ "objects": [ { "name": "Weather", "components": [ { "type": "FXController" } ] } ] })");
    for (const char* part : {"no volume", "no mainLight", "no fxRain"})
        EXPECT_TRUE(world.HasLineContaining(Platform::LogLevel::Warning, part)) << part;
    w.fx->SetRain(true);
    world.RunFor(1.0);
    EXPECT_TRUE(w.fx->isRainy);
    w.fx->SetRain(false);
    EXPECT_FALSE(w.fx->isRainy);
}

// The main scene rains by itself: its weather is wired to the scene's sun, volume and rain,
// and within the longest clear spell the rain comes, dims the sun and warms the image.
TEST(FXControllerTest, TheMainSceneRainsFromTimeToTime) {
    TestWorld world;
    RegisterAllComponents();
    Platform::PrefsStore::Install(world.GetEngine(), world.DataDir());
    Platform::LoadSceneFile(world.GetEngine(), Platform::Testing::SourcePath("assets/scenes/main.json"));
    auto* fx = world.GetEngine().FindObjectOfType<FXController>();
    ASSERT_NE(fx, nullptr);
    Platform::Light* sun = fx->mainLight.Get();
    Platform::ParticleSystem* rain = fx->fxRain.Get();
    Platform::ColorGrading* volume = fx->volume.Get();
    ASSERT_TRUE(sun && rain && volume);
    EXPECT_EQ(Platform::Light::Main(), sun);
    EXPECT_EQ(Platform::ColorGrading::Main(), volume);
    EXPECT_FLOAT_EQ(sun->Intensity(), fx->cleanIntensity) << "the scene starts clear";
    EXPECT_FLOAT_EQ(volume->Temperature(), fx->cleanWB);
    EXPECT_LT(fx->rainIntensity, fx->cleanIntensity);

    ASSERT_TRUE(world.RunUntil([fx] { return fx->isRainy; }, 30 * 360));
    world.RunFor(8.5);
    EXPECT_FLOAT_EQ(sun->Intensity(), fx->rainIntensity);
    EXPECT_FLOAT_EQ(volume->Temperature(), fx->rainWB);
    EXPECT_GT(rain->ParticleCount(), 100);
}

}  // namespace
