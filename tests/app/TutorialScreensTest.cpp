// The tutorial in a real window, by taps through the input queue only. Its first goal in detail:
// the hand's fingertip touches the control it asks for, the controls it dims and everything around
// a list entry it asks for take no tap, the entry is scrolled into view, and the screen is dimmed
// while the build runs with the construction table left readable. Then the whole tutorial, with
// the ads' layout and without it: at every goal the fingertip lies on the framed control, tapped
// there; its end is marked and the next cheapest level is named. Each highlight is written as a
// PNG into QS_SCREENSHOT_DIR when that is set, for a person to look at.
#include "app/TutorialProbe.hpp"
#include "game/buildings/BaseBuilding.hpp"
#include "game/buildings/TableBuildingProccess.hpp"
#include "game/core/GameManagerState.hpp"
#include "game/ui/BuildingListScreenUI.hpp"
#include "game/ui/GameTutorial.hpp"
#include "game/ui/GlobalCanvasController.hpp"
#include "game/ui/NextBuildHint.hpp"
#include "game/ui/TutorialHighlight.hpp"
#include "game/ui/UpgradesListScreenUI.hpp"
#include "platform/prefs/SqlitePrefsStore.hpp"
#include "platform/render/Screen.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/ScrollRect.hpp"
#include "platform/ui/Text.hpp"
#include "tests/support/WindowedGame.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Game::UI::TutorialHighlight;

bool Overlap(const Platform::UiRect& a, const Platform::UiRect& b) {
    return a.x < b.XMax() && b.x < a.XMax() && a.y < b.YMax() && b.y < a.YMax();
}

class TutorialScreens : public App::Testing::WindowedGame {
protected:
    TutorialScreens() : WindowedGame("tutorial", false) {}
    // Starts the game; without ads, as after buying the no-ads product: no banner, no offer button.
    void Launch(bool ads) {
        if (!ads) {
            fs::create_directories(data);
            auto store = Platform::SqlitePrefsStore::Open((data / "prefs.sqlite").string());
            ASSERT_TRUE(store) << store.Error();
            store.Value()->SetInt("EnableAds", 0);
            ASSERT_TRUE(store.Value()->Commit());
        }
        WindowedGame::Launch();
        if (HasFatalFailure()) return;
        canvas = Engine().FindObjectOfType<Game::UI::GlobalCanvasController>();
        ASSERT_TRUE(canvas && canvas->TutorialController());
    }
    TutorialHighlight& Piece(const std::string& name) {
        return *Engine().Find("Canvas/Tutorial/" + name)->GetComponent<TutorialHighlight>();
    }
    // Where the shown hand's fingertip is: the point the scene marks on the hand.
    glm::vec2 Fingertip(TutorialHighlight& pointer) {
        const Platform::Transform* tip = pointer.GetTransform().Find("Visual/Hand/Tip");
        EXPECT_NE(tip, nullptr) << pointer.GetGameObject().Name();
        return tip ? tip->GetGameObject().GetComponent<Platform::RectTransform>()->PixelRect().Center() : glm::vec2(-1);
    }
    TutorialHighlight* ShownPointer() {
        for (TutorialHighlight* piece : Engine().FindObjectsOfType<TutorialHighlight>())
            if (piece->Showing() && piece->GetGameObject().Name().rfind("Point", 0) == 0) return piece;
        return nullptr;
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
    // Whether the list entry holding the control lies wholly inside its list's view.
    static bool EntryInView(const Platform::RectTransform& control) {
        const Platform::Transform* entry = control.GetTransform().Parent();
        const Platform::Transform* content = entry ? entry->Parent() : nullptr;
        const Platform::Transform* view = content ? content->Parent() : nullptr;
        if (!view) return false;
        const Platform::UiRect& card = entry->GetGameObject().GetComponent<Platform::RectTransform>()->PixelRect();
        const Platform::UiRect& shown = view->GetGameObject().GetComponent<Platform::RectTransform>()->PixelRect();
        return card.y >= shown.y - 1 && card.YMax() <= shown.YMax() + 1;
    }
    // The notes of the dimmed screen stay clear of every construction table shown.
    void ExpectTablesReadable() {
        for (TableBuildingProccess* table : Engine().FindObjectsOfType<TableBuildingProccess>()) {
            if (!table->GetGameObject().ActiveInHierarchy()) continue;
            const Platform::UiRect& at = table->GetGameObject().GetComponent<Platform::RectTransform>()->PixelRect();
            for (const char* note : {"Canvas/Tutorial/Dim/Note", "Canvas/Tutorial/AwaitSummary"})
                if (Engine().Find(note)->ActiveInHierarchy()) {
                    EXPECT_FALSE(Overlap(Rect(note), at)) << note;
                }
        }
    }
    // Plays the whole tutorial by tapping where the hand's fingertip is once the framed control
    // has stopped moving. Every goal's framed control must hold the fingertip, and a framed list
    // entry must be wholly in view. Levels need 2 wood and 2 rock and the game runs four times as
    // fast, so that the tribe's work takes less of the test's time.
    void PlayWholeTutorial(const std::string& layout) {
        GameManagerState::IsTest = true;
        TapAt(Rect("StartScreen/Play").Center());
        Frames(20);
        Engine().SetTimeScale(4.0);
        Game::UI::GameTutorial& tutorial = *canvas->TutorialController();
        std::set<std::string> pointed;
        Platform::UiRect last{-1, -1, 0, 0};
        for (int frame = 0; frame < 30 * 60 * 6 && !tutorial.IsComplete(); ++frame) {
            TutorialHighlight* pointer = ShownPointer();
            Platform::RectTransform* control = pointer ? pointer->Target() : nullptr;
            if (!control) {
                ExpectTablesReadable();
                Frames(1);
                continue;
            }
            const Platform::UiRect at = control->PixelRect();
            if (at.x != last.x || at.y != last.y) {
                last = at;
                Frames(1);
                continue;
            }
            const std::string name = pointer->GetGameObject().Name();
            const glm::vec2 tip = Fingertip(*pointer);
            EXPECT_TRUE(at.Contains(tip))
                << layout << ", goal " << tutorial.Progress() << ", " << name << ": fingertip " << tip.x << ", "
                << tip.y << " outside " << at.x << ", " << at.y << " " << at.width << " x " << at.height;
            if (pointer->scrollRect.Get()) {
                EXPECT_TRUE(EntryInView(*control)) << layout << ", " << name << ": the entry is not wholly in view";
            }
            if (name == "PointEntry3" && pointed.insert(name).second) {
                // The wood storage can be ordered too now, but its button takes no tap while the
                // workbench is asked for.
                TapAt(Rect("Canvas/BuildingList/Panel/List/Content/3/Button").Center());
                Frames(10);
                EXPECT_FALSE(canvas->buildingListScreenUI->IsBlocked()) << layout << ": another entry was ordered";
                EXPECT_TRUE(canvas->buildingListScreenUI->IsOpen()) << layout;
                continue;
            }
            pointed.insert(name);
            TapAt(tip);
            last = Platform::UiRect{-1, -1, 0, 0};
            Frames(8);
        }
        ASSERT_TRUE(tutorial.IsComplete()) << layout << ": stuck at goal " << tutorial.Progress();
        Engine().SetTimeScale(1.0);
        GameManagerState::IsTest = false;
        const std::set<std::string> expected = {"PointBuild",    "PointEntry1",      "PointEntry2", "PointEntry3",
                                                "PointEntry4",   "PointEntry5",      "PointEntry6", "PointEntry7",
                                                "PointUpgrades", "PointUpgradeEntry"};
        EXPECT_EQ(pointed, expected) << layout;
        // The end is marked, then the cheapest next level is named.
        Frames(3);
        EXPECT_TRUE(Engine().Find("Canvas/Tutorial/Done")->ActiveInHierarchy()) << layout;
        if (layout == "ads") Shoot("complete");
        auto* hint = Engine().FindObjectOfType<Game::UI::NextBuildHint>();
        ASSERT_NE(hint, nullptr);
        for (int i = 0; i < 30 * 10 && !hint->Shown(); ++i) Frames(1);
        EXPECT_TRUE(hint->Shown()) << layout;
        EXPECT_FALSE(hint->hintText->text.empty());
    }

    Game::UI::GlobalCanvasController* canvas = nullptr;
};

}  // namespace

TEST_F(TutorialScreens, TheFirstGoalPointsAtEachControlInTurnAndBlocksTheRest) {
    Launch(true);
    TapAt(Rect("StartScreen/Play").Center());
    Frames(20);
    const std::string bar = "Canvas/BaseContent/BottomBar/";
    ExpectOver("PointBuild", bar + "BuildButton");
    EXPECT_TRUE(Rect(bar + "BuildButton").Contains(Fingertip(Piece("PointBuild"))));
    ExpectOver("BlockUpgrades", bar + "UpgradesButton");
    ExpectOver("BlockSettings", bar + "SettingsButton");
    ExpectOver("BlockShop", "Canvas/BaseContent/SideButtons/ShopButton");
    ExpectOver("BlockNoAds", "Canvas/BaseContent/RewardButtons/NoAds");
    Shoot("click-buildings");
    // A dimmed control takes no tap.
    TapAt(Rect(bar + "UpgradesButton").Center());
    TapAt(Rect("Canvas/BaseContent/SideButtons/ShopButton").Center());
    Frames(10);
    EXPECT_FALSE(canvas->upgradesListScreenUI->IsOpen());
    EXPECT_FALSE(Engine().Find("Canvas/ResourceShop/Panel")->ActiveSelf());
    EXPECT_EQ(canvas->TutorialController()->Progress(), 0);

    TapAt(Fingertip(Piece("PointBuild")));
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
    // What the browser page reads: the fingertip and the framed control, as fractions of the screen.
    const glm::vec2 tip = Fingertip(Piece("PointEntry1"));
    EXPECT_TRUE(Rect(entry).Contains(tip));
    const App::TutorialProbeState probe = App::ReadTutorialProbe(Engine());
    const Platform::Screen& screen = Engine().Service<Platform::Screen>();
    const auto w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
    EXPECT_EQ(probe.progress, 0);
    EXPECT_NEAR(probe.x * w, tip.x, 1.0f);
    EXPECT_NEAR(probe.y * h, tip.y, 1.0f);
    EXPECT_NEAR(probe.left * w, Rect(entry).x, 1.0f);
    EXPECT_NEAR(probe.bottom * h, Rect(entry).YMax(), 1.0f);
    EXPECT_EQ(probe.line, "Build the Axe");

    // Nothing else in the list takes a tap: the list's body beside the entry's button, the close
    // button.
    TapAt({Rect(entry).x - 20.0f, Rect(entry).Center().y});
    TapAt(Rect("Canvas/BuildingList/Panel/Close").Center());
    Frames(10);
    EXPECT_TRUE(canvas->buildingListScreenUI->IsOpen());
    EXPECT_FALSE(canvas->buildingListScreenUI->IsBlocked()) << "something was ordered";
    Shoot("select-1");

    TapAt(tip);
    Frames(20);
    EXPECT_FALSE(canvas->buildingListScreenUI->IsOpen());
    EXPECT_TRUE(canvas->buildingListScreenUI->IsBlocked());
    EXPECT_TRUE(Engine().Find("Canvas/Tutorial/Dim")->ActiveInHierarchy());
    EXPECT_FALSE(Piece("PointEntry1").Showing());
    Frames(20);
    ExpectTablesReadable();
    Shoot("block-all");
}

TEST_F(TutorialScreens, TheHandTouchesEveryGoalsControlWithTheAdsLayout) {
    Launch(true);
    PlayWholeTutorial("ads");
}

TEST_F(TutorialScreens, TheHandTouchesEveryGoalsControlWithoutAds) {
    Launch(false);
    EXPECT_FALSE(Engine().Find("Canvas/BaseContent/RewardButtons/NoAds")->ActiveInHierarchy());
    PlayWholeTutorial("no ads");
}
