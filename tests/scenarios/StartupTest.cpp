// The game's start: the data loader finds or creates the four save files, and the game manager's
// loading routine goes on once they are loaded; a restart loads what the first run wrote, and a
// damaged file stops the start without being touched.
#include "game/core/GameManager.hpp"
#include "game/core/RegisterGameComponents.hpp"
#include "game/persistence/DataLoader.hpp"
#include "game/ui/SaveErrorPanel.hpp"
#include "game/ui/ScreenLog.hpp"
#include "game/ui/ScreenMessageController.hpp"
#include "platform/data/BackgroundWriter.hpp"
#include "platform/input/InputQueue.hpp"
#include "platform/scene/SceneFile.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/DebugGui.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiSystem.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;
using Morlun::GameData::Loader::DataLoader;
using Platform::Testing::TestWorld;

constexpr const char* kScene = R"({ "objects": [
  { "name": "Data", "components": [ { "type": "DataLoader", "dataVersion": 0 } ] },
  { "name": "Game", "components": [ { "type": "GameManager", "test": true } ] } ] })";

const char* const kFiles[] = {"SettingData.dat", "BuildingsData.dat", "WorldData.dat", "PeoplesData.dat"};

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct StartupTest : ::testing::Test {
    TestWorld world;
    void SetUp() override { RegisterGameComponents(); }
    GameManager* Start() {
        Platform::LoadSceneText(world.GetEngine(), kScene, "startup.json");
        world.Step(3);
        // Files are written off the main thread; the test reads them once the writes are done.
        Platform::Data::BackgroundWriter::Current().WaitAll();
        return world.GetEngine().Find("Game")->GetComponent<GameManager>();
    }
};

TEST_F(StartupTest, FirstRunCreatesTheFourFilesAndARestartLoadsThem) {
    GameManager* game = Start();
    EXPECT_TRUE(GameManager::IsTest());
    EXPECT_TRUE(game->Initialized());
    std::string written[4];
    for (int i = 0; i < 4; ++i) {
        fs::path file = fs::path(world.DataDir()) / kFiles[i];
        ASSERT_TRUE(fs::is_regular_file(file)) << file;
        written[i] = ReadAll(file);
        EXPECT_FALSE(written[i].empty()) << file;
    }

    world.Restart();
    GameManager* again = Start();
    EXPECT_TRUE(again->Initialized());
    for (int i = 0; i < 4; ++i) EXPECT_EQ(ReadAll(fs::path(world.DataDir()) / kFiles[i]), written[i]) << kFiles[i];
}

TEST_F(StartupTest, DamagedFileStopsTheStartAndIsKeptAsItWas) {
    fs::path damaged = fs::path(world.DataDir()) / "WorldData.dat";
    {
        std::ofstream out(damaged, std::ios::binary);
        out << "not a save file";
    }
    GameManager* game = Start();
    EXPECT_FALSE(game->Initialized());
    EXPECT_TRUE(world.HasLineContaining(Platform::LogLevel::Error, "Loader init error: "));
    EXPECT_EQ(ReadAll(damaged), "not a save file");
}

// The debug overlay, when a tester has it on, keeps its log lines off the damaged-save panel: the
// loader's error line would otherwise be printed across the panel's title.
TEST_F(StartupTest, TheOverlaysLogLinesLeaveTheDamagedSavePanelsTitleClear) {
    std::ofstream(fs::path(world.DataDir()) / "WorldData.dat", std::ios::binary) << "not a save file";
    Start();
    auto* panel = world.GetEngine().FindObjectOfType<Game::UI::SaveErrorPanel>();
    ASSERT_NE(panel, nullptr);
    // The overlay as the main scene has it, switched on as a tester would.
    auto& overlay = Platform::GameObject::Create("Overlay").AddComponent<Morlun::Screen::ScreenMessageController>();
    overlay.showGUI = overlay.showDebug = true;
    Morlun::Screen::SetScreenLogEnabled(true);
    // A few lines, as a start that went wrong leaves: they run down the screen to the title.
    for (int i = 0; i < 8; ++i) Morlun::Screen::ScreenLog("Loader init error: line " + std::to_string(i));
    world.GetEngine().Service<Platform::UiSystem>().Layout();
    const Platform::UiRect title =
        panel->TitleText()->GetGameObject().GetComponent<Platform::RectTransform>()->PixelRect();
    ASSERT_GT(title.width, 0.0f);
    overlay.Update();
    for (const Platform::DebugGui::DrawnText& drawn : Platform::DebugGui::Get().Texts()) {
        const Platform::UiRect& r = drawn.rect;
        const bool overlaps = r.x < title.x + title.width && title.x < r.x + r.width && r.y < title.y + title.height &&
                              title.y < r.y + r.height;
        EXPECT_FALSE(overlaps) << "\"" << drawn.text << "\" is drawn over the panel's title";
    }
}

// A damaged file does not leave the player in an endless loading wait: a panel names the file and
// why, and a tap on its second button keeps the file aside, unchanged, and starts it fresh; the
// game then starts as on a first run. A tap on its first button quits instead, touching nothing.
TEST_F(StartupTest, ADamagedFileShowsThePanelAndItsChoicesWork) {
    const fs::path damaged = fs::path(world.DataDir()) / "WorldData.dat";
    for (bool startFresh : {false, true}) {
        SCOPED_TRACE(startFresh ? "start fresh" : "quit");
        std::ofstream(damaged, std::ios::binary) << "not a save file";
        GameManager* game = Start();
        auto* panel = world.GetEngine().FindObjectOfType<Game::UI::SaveErrorPanel>();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->FileText(), "File: " + damaged.string());
        EXPECT_NE(panel->ReasonText().find("not a SerializedStreamHeader"), std::string::npos) << panel->ReasonText();

        Platform::Button* choice = startFresh ? panel->StartFreshButton() : panel->QuitButton();
        const auto& rect = choice->GetGameObject().GetComponent<Platform::RectTransform>()->PixelRect();
        Platform::InputQueue::Get().Tap(rect.Center().x, rect.Center().y);
        world.Step(3);
        Platform::Data::BackgroundWriter::Current().WaitAll();
        if (!startFresh) {
            EXPECT_TRUE(world.GetEngine().QuitRequested());
            EXPECT_FALSE(game->Initialized());
            EXPECT_EQ(ReadAll(damaged), "not a save file");
            EXPECT_FALSE(fs::exists(damaged.string() + ".damaged"));
            world.Restart();
            DataLoader::ResetForTests();
            continue;
        }
        EXPECT_FALSE(world.GetEngine().QuitRequested());
        EXPECT_TRUE(game->Initialized());
        EXPECT_EQ(world.GetEngine().FindObjectOfType<Game::UI::SaveErrorPanel>(), nullptr);
        EXPECT_EQ(ReadAll(damaged.string() + ".damaged"), "not a save file");
        EXPECT_NE(ReadAll(damaged), "not a save file");
        EXPECT_FALSE(ReadAll(damaged).empty());
    }
}

}  // namespace
