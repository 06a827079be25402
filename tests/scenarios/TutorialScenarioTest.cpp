// A new player's first game, played the way a player plays it: every action is a tap fed to the
// input queue at the spot where the control is drawn. The title screen, the developer menu (its
// hidden button, the analytics switch), then the tutorial from its first goal to its end; the
// stored progress, the switches, the analytics events and the save files are checked afterwards,
// and a restart on the same data folder shows the same village with the tutorial over. A quit in
// the middle of a goal resumes that goal with what was built before it, and the tutorial then plays
// on to its end.
#include "game/buildings/BaseBuilding.hpp"
#include "game/buildings/BuildingHandler.hpp"
#include "game/buildings/BuildingsManager.hpp"
#include "game/core/CheatController.hpp"
#include "game/core/GameManager.hpp"
#include "game/people/PeopleController.hpp"
#include "game/persistence/DataLoader.hpp"
#include "game/persistence/SaveFileWriter.hpp"
#include "game/persistence/SaveFormat.hpp"
#include "game/resources/world/GameResourceManager.hpp"
#include "game/resources/world/WorldLevelResources.hpp"
#include "game/ui/GameTutorial.hpp"
#include "game/ui/TutorialHighlight.hpp"
#include "platform/data/BackgroundWriter.hpp"
#include "platform/data/FileSystem.hpp"
#include "platform/input/InputQueue.hpp"
#include "platform/prefs/PrefsStore.hpp"
#include "platform/render/Camera.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/SceneFile.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UIAnimation.hpp"
#include "platform/ui/UiSystem.hpp"
#include "tests/game/AllComponents.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Game::UI::GameTutorial;
using Game::UI::TutorialHighlight;
using Morlun::GameData::Loader::DataLoader;
using Platform::Testing::TestWorld;

constexpr int kFps = 30;

class TutorialScenarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        DataLoader::ResetForTests();
        RegisterAllComponents();
        Start();
    }
    void TearDown() override {
        DataLoader::ResetForTests();
        Morlun::GameData::Loader::SaveFileWriter::BeforeRename = nullptr;
    }

    void Start() {
        Platform::PrefsStore::Install(world.GetEngine(), world.DataDir());
        Platform::LoadSceneFile(world.GetEngine(), Platform::Testing::SourcePath("assets/scenes/main.json"));
        GameManager* game = Engine().FindObjectOfType<GameManager>();
        ASSERT_NE(game, nullptr);
        ASSERT_TRUE(world.RunUntil([game] { return game->Initialized(); }, 30));
        tutorial = Engine().FindObjectOfType<GameTutorial>();
        buildings = Engine().FindObjectOfType<BuildingsManager>();
        ASSERT_TRUE(tutorial && buildings);
    }
    Platform::Engine& Engine() { return world.GetEngine(); }

    glm::vec2 Centre(const std::string& path) {
        Platform::GameObject* object = Engine().Find(path);
        EXPECT_NE(object, nullptr) << path;
        Engine().Service<Platform::UiSystem>().Layout();
        return object ? object->GetComponent<Platform::RectTransform>()->PixelRect().Center() : glm::vec2(0.0f);
    }
    void TapAt(glm::vec2 at, int frames = 2) {
        Engine().Service<Platform::InputQueue>().PointerDown(at.x, at.y, 0, true);
        Engine().Service<Platform::InputQueue>().PointerUp(at.x, at.y, 0, true);
        world.Step(frames);
    }
    void Tap(const std::string& path, int frames = 2) { TapAt(Centre(path), frames); }

    // The pointer of the tutorial's overlay that is shown now, if any.
    TutorialHighlight* ShownPointer() {
        for (TutorialHighlight* piece : Engine().FindObjectsOfType<TutorialHighlight>())
            if (piece->Showing() && piece->GetGameObject().Name().rfind("Point", 0) == 0) return piece;
        return nullptr;
    }
    // A worker who waits to join the tribe is tapped where the camera shows it.
    void TapWaitingWorkers() {
        Platform::Camera* camera = Platform::Camera::Main();
        if (!camera) return;
        for (PeopleController* people : Engine().FindObjectsOfType<PeopleController>()) {
            if (!people->IsAwaitActivate() || !people->HasntWork()) continue;
            const glm::vec3 at = camera->WorldToScreenPoint(people->GetTransform().Position() + glm::vec3(0, 0.9f, 0));
            if (at.z == 0) continue;
            TapAt(glm::vec2(at), 1);
        }
    }
    // Taps whatever the tutorial points at, once it has stopped moving, and workers who wait to
    // join; otherwise lets the tribe work. Ends when done() holds; gives the frames played.
    int PlayUntil(const std::function<bool()>& done, int maxFrames = 20 * 60 * kFps) {
        glm::vec2 last{-1.0f};
        int frame = 0;
        for (; frame < maxFrames && !done(); ++frame) {
            if (frame % kFps == 0) TapWaitingWorkers();
            if (TutorialHighlight* pointer = ShownPointer()) {
                const glm::vec2 at = pointer->Target()->PixelRect().Center();
                if (at == last) {
                    TapAt(at, 10);
                    last = glm::vec2(-1.0f);
                    continue;
                }
                last = at;
            }
            world.Step();
        }
        return frame;
    }
    int Level(const std::string& name) {
        for (BuildingHandler& handler : buildings->Buildings())
            if (handler.Building()->Name() == name) return handler.Building()->BuildingLevel();
        ADD_FAILURE() << "no building " << name;
        return -1;
    }
    std::vector<std::string> TutorialEvents() {
        Platform::Data::BackgroundWriter::Current().WaitAll();
        std::ifstream in(fs::path(world.DataDir()) / "analytics.jsonl");
        std::vector<std::string> events;
        for (std::string line; std::getline(in, line);) {
            const nlohmann::json event = nlohmann::json::parse(line);
            if (event.value("name", "") != "tutorial") continue;
            const nlohmann::json& parameters = event.at("parameters");
            events.push_back(parameters.value("step", "") + " " + parameters.value("step_name", ""));
        }
        return events;
    }

    TestWorld world{1.0 / kFps, 7};
    GameTutorial* tutorial = nullptr;
    BuildingsManager* buildings = nullptr;
};

}  // namespace

TEST_F(TutorialScenarioTest, ANewPlayerPlaysTheWholeTutorialByTaps) {
    EXPECT_EQ(tutorial->Progress(), 0);
    EXPECT_EQ(tutorial->CurrentStepName(), "craft_axe");
    ASSERT_TRUE(Engine().Find("StartScreen")->ActiveInHierarchy());
    Tap("StartScreen/Play", 20);
    ASSERT_FALSE(Engine().Find("StartScreen")->ActiveInHierarchy());

    // The developer menu: five taps on the hidden spot do nothing, the sixth opens it; a tester
    // lets analytics events out, so that this run's events can be read back.
    CheatController* cheats = Engine().FindObjectOfType<CheatController>();
    ASSERT_NE(cheats, nullptr);
    for (int i = 0; i < CheatMenuButton::kTapThreshold; ++i) Tap("Canvas/CheatButton");
    EXPECT_FALSE(cheats->IsOpen());
    Tap("Canvas/CheatButton");
    ASSERT_TRUE(cheats->IsOpen());
    Tap("Canvas/CheatMenu/Panel/Analytics");
    Tap("Canvas/CheatMenu/Panel/Close");
    EXPECT_FALSE(cheats->IsOpen());

    std::vector<int> goalsSeen{tutorial->Progress()};
    bool sawFoodHint = false;
    const int frame = PlayUntil([&] {
        if (tutorial->Progress() != goalsSeen.back()) goalsSeen.push_back(tutorial->Progress());
        sawFoodHint = sawFoodHint || Engine().Find("Canvas/Tutorial/AwaitSummary")->ActiveSelf();
        return tutorial->IsComplete();
    });
    ASSERT_TRUE(tutorial->IsComplete()) << "stuck at goal " << tutorial->Progress() << " after " << frame << " frames";
    EXPECT_EQ(goalsSeen, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 100}));
    EXPECT_TRUE(sawFoodHint);
    EXPECT_TRUE(world.HasLine(Platform::LogLevel::Error, "TutorialComplete"));
    world.Step(5);
    EXPECT_EQ(ShownPointer(), nullptr);
    EXPECT_FALSE(Engine().Find("Canvas/Tutorial/Dim")->ActiveSelf());

    // What was built: each goal's building, the tower twice.
    const std::map<std::string, int> expected = {{"Axe", 1},          {"Tower", 2},   {"Workbench", 1},
                                                 {"WoodStorage", 1},  {"Pickaxe", 1}, {"FoodHut", 1},
                                                 {"BackpackMaker", 1}};
    for (const auto& [name, level] : expected) EXPECT_EQ(Level(name), level) << name;

    // One tutorial event per goal, each naming the goal just finished.
    EXPECT_EQ(TutorialEvents(),
              (std::vector<std::string>{"001 craft_axe", "002 build_tower", "003 build_workbench",
                                        "004 build_wood_storage", "005 craft_pickaxe", "006 build_house",
                                        "007 upgrade_people", "008 Upgrade_inventory", "009 Upgrade_tower"}));
    // The stored values.
    Platform::PrefsStore& prefs = Platform::PrefsStore::Current();
    EXPECT_EQ(prefs.GetInt(GameTutorial::kProgressKey, -1), GameTutorial::kCompleteProgress);
    EXPECT_EQ(prefs.GetInt(CheatController::kAnalyticsKey, -1), 0);
    EXPECT_EQ(prefs.GetInt(CheatController::kButtonsKey, -1), 1);

    // The save files carry the village into the next start; the tutorial stays over.
    Platform::Data::BackgroundWriter::Current().WaitAll();
    for (const char* file : {"SettingData.dat", "BuildingsData.dat", "WorldData.dat", "PeoplesData.dat"})
        EXPECT_TRUE(fs::is_regular_file(fs::path(world.DataDir()) / file)) << file;
#if !defined(__EMSCRIPTEN__)
    // The stored values live in the preference store, which in the browser build is the page's
    // storage; node has none, so a restart there would start from nothing.
    world.Restart();
    DataLoader::ResetForTests();
    Start();
    EXPECT_TRUE(tutorial->IsComplete());
    for (const auto& [name, level] : expected) EXPECT_EQ(Level(name), level) << name << " after a restart";
    world.Step(kFps);
    EXPECT_EQ(ShownPointer(), nullptr);
    EXPECT_FALSE(Engine().FindObjectOfType<CheatController>()->IsOpen());
#endif
}

TEST_F(TutorialScenarioTest, AQuitInTheMiddleOfAGoalResumesItWithTheSameBuildings) {
#if defined(__EMSCRIPTEN__)
    // The stored goal is in the page's storage, which node has not; web/tests reloads a real page.
    GTEST_SKIP() << "needs the page's storage";
#endif
    Tap("StartScreen/Play", 20);
    // Play until the pickaxe (goal 4) is under construction, a few seconds into it.
    const Platform::GameObject& dim = *Engine().Find("Canvas/Tutorial/Dim");
    PlayUntil([&] { return tutorial->Progress() == 4 && dim.ActiveSelf(); });
    ASSERT_EQ(tutorial->Progress(), 4);
    world.Step(3 * kFps);
    ASSERT_EQ(Level("Pickaxe"), 0);

    Platform::Data::BackgroundWriter::Current().WaitAll();
    world.Restart();
    DataLoader::ResetForTests();
    Start();
    EXPECT_EQ(tutorial->Progress(), 4);
    EXPECT_EQ(tutorial->CurrentStepName(), "craft_pickaxe");
    EXPECT_TRUE(tutorial->tutorialAnimation->IsPlaying("ClickBuildings"));
    for (const char* name : {"Axe", "Tower", "Workbench", "WoodStorage"}) EXPECT_EQ(Level(name), 1) << name;
    EXPECT_EQ(Level("Pickaxe"), 0);

    // The goal is played again from its start, by taps, and completes.
    Tap("StartScreen/Play", 20);
    PlayUntil([&] { return tutorial->Progress() == 5; }, 5 * 60 * kFps);
    EXPECT_EQ(tutorial->Progress(), 5);
    EXPECT_EQ(Level("Pickaxe"), 1);
    EXPECT_EQ(tutorial->CurrentStepName(), "build_house");

    // The rest plays on as without the restart: the workers, picking berries by then, leave the
    // bushes for each order, the tower's second level last.
    const int frame = PlayUntil([&] { return tutorial->IsComplete(); });
    ASSERT_TRUE(tutorial->IsComplete()) << "stuck at goal " << tutorial->Progress() << " after " << frame << " frames";
    for (const char* name : {"FoodHut", "BackpackMaker"}) EXPECT_EQ(Level(name), 1) << name;
    EXPECT_EQ(Level("Tower"), 2);
}

// The goal is stored at the end of the frame in which its level completes; the buildings file is
// written a moment later. A game that ends between the two (here no write of the buildings file
// reaches its rename, as when the process is killed) resumes with goals stored for buildings that
// the file does not hold: the tutorial goes back to the first missing one and plays on from there.
TEST_F(TutorialScenarioTest, AStoredGoalAheadOfTheBuildingsFileGoesBackToTheMissingBuilding) {
#if defined(__EMSCRIPTEN__)
    GTEST_SKIP() << "needs the page's storage";
#endif
    Platform::Data::BackgroundWriter::Current().WaitAll();
    Morlun::GameData::Loader::SaveFileWriter::BeforeRename = [](const std::string& path) {
        return path.find("BuildingsData.dat") == std::string::npos;
    };
    Tap("StartScreen/Play", 20);
    PlayUntil([&] { return tutorial->Progress() == 2; });
    ASSERT_EQ(tutorial->Progress(), 2);
    ASSERT_EQ(Level("Axe"), 1);
    ASSERT_EQ(Level("Tower"), 1);
    world.Step(2);
    Platform::Data::BackgroundWriter::Current().WaitAll();

    world.Restart();
    DataLoader::ResetForTests();
    Start();
    ASSERT_EQ(Level("Axe"), 0) << "the buildings file kept its old levels";
    EXPECT_EQ(tutorial->Progress(), 0);
    EXPECT_EQ(tutorial->CurrentStepName(), "craft_axe");
    EXPECT_EQ(Platform::PrefsStore::Current().GetInt(GameTutorial::kProgressKey, -1), 0);

    Tap("StartScreen/Play", 20);
    PlayUntil([&] { return tutorial->Progress() >= 3; }, 10 * 60 * kFps);
    EXPECT_GE(tutorial->Progress(), 3) << "stuck at goal " << tutorial->CurrentStepName();
    EXPECT_EQ(Level("Axe"), 1);
    EXPECT_EQ(Level("Tower"), 1);
    EXPECT_EQ(Level("Workbench"), 1);
}

// The tower's level-up saves the world file, the workers file and the buildings file, each on a
// write of its own. A game that ends when only the buildings file's write has landed (here the
// other two never reach their rename, as when the process is killed) has the tower's level
// without the world level it opened and without the worker it let join; the next start opens the
// world level (whose resources the tower's next level needs) and offers the worker again, and the
// files say so once written.
TEST_F(TutorialScenarioTest, ATowerLevelSavedWithoutItsWorldLevelAndWorkerGetsThemBackOnTheNextStart) {
#if defined(__EMSCRIPTEN__)
    GTEST_SKIP() << "needs the page's storage";
#endif
    using Morlun::GameData::Loader::SaveFileWriter;
    using Morlun::GameData::Loader::SaveFormat;
    Platform::Data::BackgroundWriter::Current().WaitAll();
    SaveFileWriter::BeforeRename = [](const std::string& path) {
        return path.find("WorldData.dat") == std::string::npos && path.find("PeoplesData.dat") == std::string::npos;
    };
    Tap("StartScreen/Play", 20);
    PlayUntil([&] { return Level("Tower") == 1; });
    ASSERT_EQ(Level("Tower"), 1);
    world.Step(2);
    Platform::Data::BackgroundWriter::Current().WaitAll();
    auto joined = [&] {
        int count = 0;
        for (PeopleController* people : Engine().FindObjectsOfType<PeopleController>())
            if (people->IsActive() || people->IsAwaitActivate()) ++count;
        return count;
    };
    const int workers = joined();

    world.Restart();
    DataLoader::ResetForTests();
    SaveFileWriter::BeforeRename = nullptr;
    world.ClearLogs();
    Start();
    ASSERT_EQ(Level("Tower"), 1);
    EXPECT_TRUE(world.HasLineContaining(Platform::LogLevel::Warning, "world level 0, below the tower's level 1"));
    EXPECT_TRUE(world.HasLineContaining(Platform::LogLevel::Warning, "the missing ones wait to join"));
    EXPECT_EQ(DataLoader::WorldDataHandler()->Value()->WorldLevel, 1);
    auto* resources = Engine().FindObjectOfType<GameResourceManager>();
    ASSERT_TRUE(resources && resources->worldLevelResources.size() > 1 && resources->worldLevelResources[1]);
    EXPECT_TRUE(resources->worldLevelResources[1]->IsActive);
    EXPECT_EQ(joined(), workers);

    Platform::Data::BackgroundWriter::Current().WaitAll();
    auto read = [&](const char* name) {
        auto bytes = Platform::Data::FileSystem::ReadFile((fs::path(world.DataDir()) / name).string());
        EXPECT_TRUE(bytes) << name;
        return bytes ? bytes.Value() : std::vector<uint8_t>();
    };
    const std::vector<uint8_t> worldFile = read("WorldData.dat");
    auto worldRecord = SaveFormat::Decode<Morlun::GameData::Loader::WorldData>(worldFile.data(), worldFile.size());
    ASSERT_TRUE(worldRecord) << worldRecord.Error();
    EXPECT_EQ(worldRecord.Value()->WorldLevel, 1);
    const std::vector<uint8_t> peoplesFile = read("PeoplesData.dat");
    auto peoplesRecord =
        SaveFormat::Decode<Morlun::GameData::Loader::AllPeoplesData>(peoplesFile.data(), peoplesFile.size());
    ASSERT_TRUE(peoplesRecord) << peoplesRecord.Error();
    int available = 0;
    for (const auto& people : *peoplesRecord.Value()->peopleDatas) available += people && people->IsAwailable ? 1 : 0;
    EXPECT_EQ(available, 2);

    // A start that finds the files in step changes nothing.
    world.Restart();
    DataLoader::ResetForTests();
    world.ClearLogs();
    Start();
    EXPECT_FALSE(world.HasLineContaining(Platform::LogLevel::Warning, "below the tower's level"));
    EXPECT_FALSE(world.HasLineContaining(Platform::LogLevel::Warning, "the missing ones wait to join"));
}
