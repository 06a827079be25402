// The tutorial's first goal in a real window, by taps through the input queue: the pointer lies
// over the control it asks for, the controls it dims take no tap, the entry it asks for is
// scrolled into view, and the screen is dimmed while the build runs. Each highlight is written as
// a PNG into QS_SCREENSHOT_DIR when that is set, for a person to look at.
#include "app/GameApp.hpp"
#include "app/TutorialProbe.hpp"
#include "game/persistence/DataLoader.hpp"
#include "game/ui/BuildingListScreenUI.hpp"
#include "game/ui/GameTutorial.hpp"
#include "game/ui/GlobalCanvasController.hpp"
#include "game/ui/TutorialHighlight.hpp"
#include "game/ui/UpgradesListScreenUI.hpp"
#include "platform/input/InputQueue.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/Screen.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/ScrollRect.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;
using Game::UI::TutorialHighlight;
using Morlun::GameData::Loader::DataLoader;

class TutorialScreens : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (run under xvfb-run)";
        data = fs::temp_directory_path() / ("quillstead-tutorial-test-" + std::to_string(::getpid()));
        fs::remove_all(data);
        App::Options options;
        options.scene = Platform::Testing::SourcePath("assets/scenes/main.json");
        options.dataDir = data.string();
        options.seed = 1;
        options.seedGiven = true;
        app = std::make_unique<App::GameApp>(options);
        ASSERT_TRUE(app->Start());
        ASSERT_TRUE(app->Windowed());
        Frames(10);
        canvas = Engine().FindObjectOfType<Game::UI::GlobalCanvasController>();
        ASSERT_TRUE(canvas && canvas->TutorialController());
    }
    void TearDown() override {
        if (app) app->Finish();
        app.reset();
        DataLoader::ResetForTests();
        fs::remove_all(data);
    }

    Platform::Engine& Engine() { return app->GetEngine(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app->Frame(1.0 / 30.0);
    }
    const Platform::UiRect& Rect(const std::string& path) {
        Platform::GameObject* object = Engine().Find(path);
        EXPECT_NE(object, nullptr) << path;
        return object->GetComponent<Platform::RectTransform>()->PixelRect();
    }
    void TapAt(glm::vec2 at) {
        Engine().Service<Platform::InputQueue>().PointerDown(at.x, at.y, 0, true);
        Engine().Service<Platform::InputQueue>().PointerUp(at.x, at.y, 0, true);
        Frames(2);
    }
    TutorialHighlight& Piece(const std::string& name) {
        return *Engine().Find("Canvas/Tutorial/" + name)->GetComponent<TutorialHighlight>();
    }
    // The piece is shown and covers the whole control.
    void ExpectOver(const std::string& piece, const std::string& control) {
        ASSERT_TRUE(Piece(piece).Showing()) << piece;
        const Platform::UiRect& over = Rect("Canvas/Tutorial/" + piece);
        const Platform::UiRect& at = Rect(control);
        EXPECT_LE(over.x, at.x + 1) << piece;
        EXPECT_LE(over.y, at.y + 1) << piece;
        EXPECT_GE(over.XMax(), at.XMax() - 1) << piece;
        EXPECT_GE(over.YMax(), at.YMax() - 1) << piece;
    }
    void Shoot(const std::string& name) {
        const char* dir = std::getenv("QS_SCREENSHOT_DIR");
        if (!dir) return;
        Frames(1);
        EXPECT_TRUE(Platform::SaveScreenshot((fs::path(dir) / ("tutorial-" + name + ".png")).string()));
    }

    fs::path data;
    std::unique_ptr<App::GameApp> app;
    Game::UI::GlobalCanvasController* canvas = nullptr;
};

}  // namespace

TEST_F(TutorialScreens, TheFirstGoalPointsAtEachControlInTurnAndDimsTheRest) {
    TapAt(Rect("StartScreen/Play").Center());
    Frames(20);
    const std::string bar = "Canvas/BaseContent/BottomBar/";
    ExpectOver("PointBuild", bar + "BuildButton");
    ExpectOver("BlockUpgrades", bar + "UpgradesButton");
    ExpectOver("BlockSettings", bar + "SettingsButton");
    Shoot("click-buildings");
    // A dimmed control takes no tap.
    TapAt(Rect(bar + "UpgradesButton").Center());
    Frames(10);
    EXPECT_FALSE(canvas->upgradesListScreenUI->IsOpen());
    EXPECT_EQ(canvas->TutorialController()->Progress(), 0);

    TapAt(Rect(bar + "BuildButton").Center());
    Frames(30);
    ASSERT_TRUE(canvas->buildingListScreenUI->IsOpen());
    // The axe's entry (the first; the list opens at its end) is scrolled wholly into the list's
    // view, and its button is pointed at.
    const std::string entry = "Canvas/BuildingList/Panel/List/Content/0/Button";
    ExpectOver("PointEntry1", entry);
    const Platform::UiRect& view = Rect("Canvas/BuildingList/Panel/List");
    const Platform::UiRect& card = Rect("Canvas/BuildingList/Panel/List/Content/0");
    EXPECT_GE(card.y, view.y);
    EXPECT_LE(card.YMax(), view.YMax());
    ExpectOver("BlockListClose", "Canvas/BuildingList/Panel/Close");
    // What the browser page reads: the same spot, as fractions of the screen.
    const App::TutorialProbeState probe = App::ReadTutorialProbe(Engine());
    const Platform::Screen& screen = Engine().Service<Platform::Screen>();
    EXPECT_EQ(probe.progress, 0);
    EXPECT_NEAR(probe.x * static_cast<float>(screen.width), Rect(entry).Center().x, 1.0f);
    EXPECT_NEAR(probe.y * static_cast<float>(screen.height), Rect(entry).Center().y, 1.0f);
    Shoot("select-1");

    TapAt(Rect(entry).Center());
    Frames(20);
    EXPECT_FALSE(canvas->buildingListScreenUI->IsOpen());
    EXPECT_TRUE(Engine().Find("Canvas/Tutorial/Dim")->ActiveInHierarchy());
    EXPECT_FALSE(Piece("PointEntry1").Showing());
    Shoot("block-all");
}
