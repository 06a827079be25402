// Every camera point of the main scene frames the village clear of the interface: each building,
// the camp fire and the place where a called orc waits lie whole on screen and under no control
// (the bottom row, the side buttons, the reward buttons, the money counter, the stored-resources
// rows and the ad banner below them all), in the portrait window and on a tall phone. A tower
// level past the last point keeps the camera where it is, so every point is checked, not only
// the first ones.
#include "game/buildings/BaseBuilding.hpp"
#include "game/buildings/BuildingHandler.hpp"
#include "game/buildings/BuildingsManager.hpp"
#include "game/buildings/Camp.hpp"
#include "game/core/CameraController.hpp"
#include "game/core/GameManager.hpp"
#include "game/monetization/AdsController.hpp"
#include "game/people/module/TouchModule.hpp"
#include "game/people/PeopleController.hpp"
#include "game/people/PeoplesManager.hpp"
#include "game/persistence/DataLoader.hpp"
#include "game/ui/AwaitingPeopleMarker.hpp"
#include "platform/prefs/PrefsStore.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Screen.hpp"
#include "platform/scene/SceneFile.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiSystem.hpp"
#include "tests/game/AllComponents.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

using Morlun::GameData::Loader::DataLoader;

namespace {

struct Box {
    float left, top, right, bottom;
    bool Overlaps(const Box& other) const {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
};

std::ostream& operator<<(std::ostream& out, const Box& box) {
    return out << "[" << box.left << ", " << box.top << " .. " << box.right << ", " << box.bottom << "]";
}

struct Named {
    std::string name;
    Box box;
};

// A thing of the world, as its footprint and height around its ground point.
struct WorldThing {
    std::string name;
    glm::vec3 ground;
    float halfSize;
    float height;
};

Box Project(const Platform::Camera& camera, const WorldThing& thing, int width, int height) {
    Box box{1e9f, 1e9f, -1e9f, -1e9f};
    for (float dx : {-thing.halfSize, thing.halfSize})
        for (float dz : {-thing.halfSize, thing.halfSize})
            for (float dy : {0.0f, thing.height}) {
                const glm::vec3 at = camera.WorldToScreenPoint(thing.ground + glm::vec3(dx, dy, dz), width, height);
                box.left = std::min(box.left, at.x);
                box.right = std::max(box.right, at.x);
                box.top = std::min(box.top, at.y);
                box.bottom = std::max(box.bottom, at.y);
            }
    return box;
}

struct ScreenSize {
    int width, height;
};

class CameraFramingTest : public ::testing::TestWithParam<ScreenSize> {
protected:
    void SetUp() override {
        DataLoader::ResetForTests();
        RegisterAllComponents();
    }
    void TearDown() override { DataLoader::ResetForTests(); }
};

// The controls over the world once everything that can show is shown: ads on, the tower built
// (the reward buttons in), every storage built (four rows of stored resources).
std::vector<Named> Controls(Platform::Engine& engine, int screenHeight) {
    std::vector<Named> controls;
    auto add = [&](const std::string& path) {
        Platform::GameObject* object = engine.Find(path);
        EXPECT_NE(object, nullptr) << path;
        if (!object) return;
        const Platform::UiRect r = object->GetComponent<Platform::RectTransform>()->PixelRect();
        controls.push_back({path, {r.x, r.y, r.x + r.width, r.y + r.height}});
    };
    for (const char* path :
         {"Canvas/BaseContent/BottomBar/BuildButton", "Canvas/BaseContent/BottomBar/UpgradesButton",
          "Canvas/BaseContent/BottomBar/SettingsButton", "Canvas/BaseContent/SideButtons/AirdropButton",
          "Canvas/BaseContent/SideButtons/ShopButton", "Canvas/BaseContent/RewardButtons/SpeedBoost",
          "Canvas/BaseContent/RewardButtons/ExtraOrc", "Canvas/BaseContent/RewardButtons/NoAds",
          "Canvas/BaseContent/Money"})
        add(path);
    // The stored-resources rows stack down from the panel's top edge.
    if (Platform::GameObject* panel = engine.Find("Canvas/BaseContent/StoredResources")) {
        const auto* rect = panel->GetComponent<Platform::RectTransform>();
        const Platform::UiRect r = rect->PixelRect();
        const float rows = (4 * 92.0f + 3 * 10.0f) * rect->PixelsPerUnit().y;
        controls.push_back({"stored resources", {r.x, r.y, r.x + r.width, r.y + rows}});
    }
    // The banner as the ad network draws it: 50 window units high at the bottom.
    const float banner = 50.0f * engine.Service<Platform::Screen>().pixelRatio;
    controls.push_back({"banner", {0.0f, screenHeight - banner, 1e6f, static_cast<float>(screenHeight)}});
    return controls;
}

// The main scene on a screen of this size, started, with the banner in and the bottom controls
// moved up over it.
void StartMainScene(Platform::Testing::TestWorld& world, ScreenSize size) {
    Platform::Engine& engine = world.GetEngine();
    engine.Service<Platform::Screen>().width = size.width;
    engine.Service<Platform::Screen>().height = size.height;
    Platform::PrefsStore::Install(engine, world.DataDir());
    Platform::LoadSceneFile(engine, Platform::Testing::SourcePath("assets/scenes/main.json"));
    auto* game = engine.FindObjectOfType<GameManager>();
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(world.RunUntil([game] { return game->Initialized(); }, 30));
    auto* ads = engine.FindObjectOfType<AdsController>();
    ASSERT_NE(ads, nullptr);
    ASSERT_TRUE(world.RunUntil([ads] { return ads->BannerHeight() > 0.0f; }, 30 * 30));
    world.RunFor(1.5);
}

}  // namespace

TEST_P(CameraFramingTest, EveryAuthoredPointShowsTheVillageClearOfTheControls) {
    const ScreenSize size = GetParam();
    Platform::Testing::TestWorld world;
    Platform::Engine& engine = world.GetEngine();
    ASSERT_NO_FATAL_FAILURE(StartMainScene(world, size));
    auto* ads = engine.FindObjectOfType<AdsController>();
    for (const char* path : {"Canvas/BaseContent/RewardButtons/SpeedBoost", "Canvas/BaseContent/RewardButtons/ExtraOrc",
                             "Canvas/BaseContent/RewardButtons/NoAds"}) {
        Platform::GameObject* button = engine.Find(path);
        ASSERT_NE(button, nullptr) << path;
        button->SetActive(true);
        button->GetTransform().SetLocalScale(glm::vec3(1.0f));
    }
    engine.Service<Platform::UiSystem>().Layout();
    ASSERT_GT(ads->BannerHeight(), 0.0f);
    std::vector<Named> controls = Controls(engine, size.height);
    // The line that asks for a called orc's tap stands over the world while one waits.
    if (Platform::GameObject* hint = engine.Find("Canvas/AwaitingPeople/Hint")) {
        hint->SetActive(true);
        engine.Service<Platform::UiSystem>().Layout();
        const Platform::UiRect r = hint->GetComponent<Platform::RectTransform>()->PixelRect();
        controls.push_back({"the tap hint", {r.x, r.y, r.x + r.width, r.y + r.height}});
        hint->SetActive(false);
    }

    std::vector<WorldThing> things;
    auto* buildings = engine.FindObjectOfType<BuildingsManager>();
    ASSERT_NE(buildings, nullptr);
    for (BuildingHandler& handler : buildings->Buildings())
        if (const BaseBuilding* building = handler.Building())
            things.push_back({building->Name(), building->GetTransform().Position(), 1.3f, 2.5f});
    const Camp* camp = buildings->Camp();
    ASSERT_NE(camp, nullptr);
    // The fire with its benches, and the ring where a called orc sits and waits for its tap.
    things.push_back({"camp fire", camp->GetTransform().Position(), 1.8f, 1.0f});
    things.push_back({"waiting orc", camp->GetTransform().Position(), 1.8f, 2.0f});

    auto* cameraController = engine.FindObjectOfType<CameraController>();
    ASSERT_NE(cameraController, nullptr);
    ASSERT_FALSE(cameraController->cameraPositions.empty());
    const Platform::Camera* camera = Platform::Camera::Main();
    ASSERT_NE(camera, nullptr);
    const Box screen{0.0f, 0.0f, static_cast<float>(size.width), static_cast<float>(size.height)};
    for (size_t level = 0; level < cameraController->cameraPositions.size(); ++level) {
        const Platform::Transform* point = cameraController->cameraPositions[level].Get();
        ASSERT_NE(point, nullptr) << level;
        cameraController->GetTransform().SetPosition(point->Position());
        for (const WorldThing& thing : things) {
            const Box box = Project(*camera, thing, size.width, size.height);
            EXPECT_TRUE(box.left >= screen.left && box.right <= screen.right && box.top >= screen.top &&
                        box.bottom <= screen.bottom)
                << "point " << level << ": " << thing.name << " " << box << " is not wholly on screen";
            for (const Named& control : controls)
                EXPECT_FALSE(box.Overlaps(control.box)) << "point " << level << ": " << thing.name << " " << box
                                                        << " lies under " << control.name << " " << control.box;
        }
    }
}

// A tower level calls an orc: an arrow hangs over it wherever it goes and a line says what to do,
// both clear of the controls, until the orc is tapped; a spare orc that nobody called shows
// neither and takes no tap.
TEST_P(CameraFramingTest, TheCalledOrcIsMarkedUntilItIsTapped) {
    const ScreenSize size = GetParam();
    Platform::Testing::TestWorld world;
    Platform::Engine& engine = world.GetEngine();
    ASSERT_NO_FATAL_FAILURE(StartMainScene(world, size));
    auto* marker = engine.FindObjectOfType<Game::UI::AwaitingPeopleMarker>();
    ASSERT_NE(marker, nullptr);
    Platform::GameObject* arrow = engine.Find("Canvas/AwaitingPeople/Marker");
    Platform::GameObject* hint = engine.Find("Canvas/AwaitingPeople/Hint");
    ASSERT_NE(arrow, nullptr);
    ASSERT_NE(hint, nullptr);
    world.Step(2);
    EXPECT_FALSE(arrow->ActiveSelf());
    EXPECT_FALSE(hint->ActiveSelf());

    auto* peoples = engine.FindObjectOfType<PeoplesManager>();
    ASSERT_NE(peoples, nullptr);
    peoples->SetNewPeopleAwailable(1);
    PeopleController* called = marker->Awaiting();
    ASSERT_NE(called, nullptr);
    ASSERT_TRUE(world.RunUntil([called] { return called->HasntWork(); }, 30 * 60)) << "the orc sits by the fire";
    world.Step(2);
    ASSERT_TRUE(arrow->ActiveSelf());
    ASSERT_TRUE(hint->ActiveSelf());
    EXPECT_EQ(hint->GetComponentInChildren<Platform::Text>()->text, "Tap the new orc to let it join");

    engine.Service<Platform::UiSystem>().Layout();
    const Platform::UiRect r = arrow->GetComponent<Platform::RectTransform>()->PixelRect();
    const Box arrowBox{r.x, r.y, r.x + r.width, r.y + r.height};
    const glm::vec3 orc =
        Platform::Camera::Main()->WorldToScreenPoint(called->GetTransform().Position() + glm::vec3(0, 1.0f, 0));
    EXPECT_LE(glm::distance(glm::vec2(orc), r.Center()), 40.0f) << "the marker is " << arrowBox;
    for (const Named& control : Controls(engine, size.height))
        EXPECT_FALSE(arrowBox.Overlaps(control.box)) << "the marker lies under " << control.name;

    // The tap lets it join: marker and line go.
    called->touchModule->OnClickPeople.Invoke();
    world.Step(2);
    EXPECT_TRUE(called->IsActive());
    EXPECT_FALSE(arrow->ActiveSelf());
    EXPECT_FALSE(hint->ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Screens, CameraFramingTest, ::testing::Values(ScreenSize{540, 960}, ScreenSize{360, 800}),
                         [](const ::testing::TestParamInfo<ScreenSize>& screen) {
                             return std::to_string(screen.param.width) + "x" + std::to_string(screen.param.height);
                         });
