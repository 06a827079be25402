// The main scene's screens in a real window, driven by taps through the input queue only: the
// title screen, the building list (fresh, blocked while a build runs, unblocked after it), the
// upgrades list with and without enough food, the settings panel. Each state is written as a
// PNG into QS_SCREENSHOT_DIR when that is set, for a person to look at.
#include "game/buildings/BaseBuilding.hpp"
#include "game/buildings/BuildingsManager.hpp"
#include "game/buildings/BuildRequiredResourceCountModule.hpp"
#include "game/buildings/FoodStorage.hpp"
#include "game/buildings/TableBuildingProccess.hpp"
#include "game/buildings/TableProccessResourceHandler.hpp"
#include "game/buildings/UpgradeWork.hpp"
#include "game/core/CheatController.hpp"
#include "game/people/upgrades/PeoplesUpgradeManager.hpp"
#include "game/persistence/DataLoader.hpp"
#include "game/persistence/SaveFormat.hpp"
#include "game/persistence/SaveRecords.hpp"
#include "game/persistence/VillageInstall.hpp"
#include "game/resources/ResourceContainer.hpp"
#include "game/resources/RewardResourceInfoTable.hpp"
#include "game/ui/BackupListUI.hpp"
#include "game/ui/BuildingListScreenUI.hpp"
#include "game/ui/GlobalCanvasController.hpp"
#include "game/ui/ScreenLog.hpp"
#include "game/ui/ScreenMessageController.hpp"
#include "game/ui/SettingController.hpp"
#include "game/ui/StoragedResourcesControllerUI.hpp"
#include "game/ui/UpgradesListScreenUI.hpp"
#include "platform/data/FileSystem.hpp"
#include "platform/input/InputQueue.hpp"
#include "platform/prefs/PrefsStore.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Screen.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/DebugGui.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/ScrollRect.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiSystem.hpp"
#include "tests/game/buildings/BuildingFixtures.hpp"
#include "tests/support/WindowedGame.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using BuildingFixtures::DeliverAll;

namespace fs = std::filesystem;
using Game::UI::GlobalCanvasController;
using Game::UI::Screen::BuildingListScreenUI;
using Game::UI::Screen::ShopComponent;
using Game::UI::Screen::UpgradesListScreenUI;
using Morlun::GameData::Loader::DataLoader;
using Morlun::GameData::Loader::SaveFormat;

// An entry without a caption gives an empty string, so a missing label shows up as a failed
// comparison instead of a null access.
std::string Caption(const Game::UI::Screen::BaseVisualUIComponent& entry) {
    return entry.buttonsText ? entry.buttonsText->text : std::string();
}
std::string LevelText(const Game::UI::Screen::BaseVisualUIComponent& entry) {
    return entry.currentLevelText ? entry.currentLevelText->text : std::string();
}

class MainScreens : public App::Testing::WindowedGame {
protected:
    MainScreens() : WindowedGame("screens") {}
    void Started() override {
        canvas = Engine().FindObjectOfType<GlobalCanvasController>();
        ASSERT_NE(canvas, nullptr);
        ASSERT_TRUE(canvas->Initialized());
        list = canvas->buildingListScreenUI.Get();
        upgrades = canvas->upgradesListScreenUI.Get();
        ASSERT_NE(list, nullptr);
        ASSERT_NE(upgrades, nullptr);
        // These tests look at the screens themselves: the tutorial's overlay, which points at one
        // control and dims the others, is put away.
        Engine().Find("Canvas/Tutorial")->SetActive(false);
    }
    void TearDown() override {
        upgradeManager.reset();
        WindowedGame::TearDown();
    }

    // Drags the list's content down by touch until the control is wholly inside the list's view.
    void ScrollIntoView(const Platform::Component& control, const Platform::GameObject& view) {
        const auto* rect = control.GetGameObject().GetComponent<Platform::RectTransform>();
        const auto* viewRect = view.GetComponent<Platform::RectTransform>();
        Platform::InputQueue& input = Engine().Service<Platform::InputQueue>();
        for (int attempt = 0; attempt < 20; ++attempt) {
            const Platform::UiRect shown = viewRect->PixelRect(), at = rect->PixelRect();
            if (at.y >= shown.y && at.y + at.height <= shown.y + shown.height) return;
            const float x = shown.x + shown.width * 0.3f, from = shown.y + shown.height * 0.3f;
            const float step = at.y < shown.y ? 60.0f : -60.0f;
            input.PointerDown(x, from, 0, true);
            Frames(1);
            for (int i = 1; i <= 5; ++i) {
                input.PointerMove(x, from + step * static_cast<float>(i), 0, true);
                Frames(1);
            }
            input.PointerUp(x, from + step * 5.0f, 0, true);
            Frames(20);
        }
        ADD_FAILURE() << "could not scroll " << control.GetGameObject().Name() << " into view";
    }
    Platform::Button& NamedButton(const std::string& path) {
        Platform::GameObject* object = Engine().Find(path);
        EXPECT_NE(object, nullptr) << path;
        return *object->GetComponent<Platform::Button>();
    }
    void PassTitle() {
        Tap(NamedButton("StartScreen/Play"));
        Frames(15);
        ASSERT_FALSE(Engine().Find("StartScreen")->ActiveInHierarchy());
    }
    // The workers' upgrade manager, as the workers would make it.
    PeoplesUpgradeManager& MakeUpgradeManager() {
        BuildingsManager* buildings = Engine().FindObjectOfType<BuildingsManager>();
        std::vector<UpgradeWorkLink*> works;
        for (UpgradeWork* work : buildings->AllUpgradeWorks()) works.push_back(work);
        upgradeManager = std::make_unique<PeoplesUpgradeManager>(DataLoader::PeoplesDataHandler(), works,
                                                                 upgrades->upgradeCostList.get());
        upgrades->AttachUpgradeManager(*upgradeManager);
        return *upgradeManager;
    }

    // The entry of the building with this scene name.
    ShopComponent* EntryOf(const std::string& name) {
        for (const auto& entry : list->ShopComponents())
            if (entry && entry->Handler()->Building()->Name() == name) return entry.Get();
        ADD_FAILURE() << "no entry for " << name;
        return nullptr;
    }
    // Orders the building's next level and brings what it needs, then waits for the level.
    void BuildNextLevel(BaseBuilding& building) {
        const int level = building.BuildingLevel();
        building.StartBuild();
        DeliverAll(building);
        for (int i = 0; i < 30 * 60 && building.BuildingLevel() == level; ++i) Frames(1);
        ASSERT_EQ(building.BuildingLevel(), level + 1);
        Frames(15);
    }
    // Big enough for a finger on a phone 360 CSS px wide: at least 44 CSS px either way. The
    // canvas is fitted to this window as it is to such a phone (1080 layout units to 360 CSS px).
    void ExpectFingerSized(const Platform::Component& control) {
        const auto* rect = control.GetGameObject().GetComponent<Platform::RectTransform>();
        ASSERT_NE(rect, nullptr);
        const Platform::Screen& screen = Engine().Service<Platform::Screen>();
        const float pixelsPerUnit = std::min(screen.width / 1080.0f, screen.height / 1920.0f);
        const float cssPixels = 360.0f / 1080.0f / pixelsPerUnit;
        const Platform::UiRect r = rect->PixelRect();
        EXPECT_GE(std::min(r.width, r.height) * cssPixels, 44.0f - 0.01f)
            << control.GetGameObject().Name() << " is " << r.width * cssPixels << " x " << r.height * cssPixels
            << " CSS px on a phone";
    }
    // Drawn readable on the phone-sized window: whole on screen, and text at least 16 pixels high.
    void ExpectReadable(const Platform::Text& text) {
        const auto* rect = text.GetGameObject().GetComponent<Platform::RectTransform>();
        ASSERT_NE(rect, nullptr);
        const Platform::UiRect r = rect->PixelRect();
        const Platform::Screen& screen = Engine().Service<Platform::Screen>();
        EXPECT_GE(r.x, 0.0f);
        EXPECT_GE(r.y, 0.0f);
        EXPECT_LE(r.x + r.width, static_cast<float>(screen.width));
        EXPECT_LE(r.y + r.height, static_cast<float>(screen.height));
        EXPECT_GE(text.fontSize * rect->PixelsPerUnit().y, 16.0f) << text.text;
    }
    // Nothing of the object's tree takes a tap at its own centre.
    void ExpectTapsPassThrough(const Platform::GameObject& object) {
        const glm::vec2 centre = object.GetComponent<Platform::RectTransform>()->PixelRect().Center();
        const Platform::Graphic* hit = Engine().Service<Platform::UiSystem>().Raycast(centre);
        for (const Platform::Transform* at = hit ? &hit->GetTransform() : nullptr; at; at = at->Parent())
            EXPECT_NE(&at->GetGameObject(), &object) << "a tap on the world text is taken by it";
    }

    // These three point into the scene owned by app and are valid only while it lives.
    GlobalCanvasController* canvas = nullptr;
    BuildingListScreenUI* list = nullptr;
    UpgradesListScreenUI* upgrades = nullptr;
    // Declared after app, so it is destroyed first even without the explicit reset in TearDown.
    std::unique_ptr<PeoplesUpgradeManager> upgradeManager;
};

}  // namespace

// One continuous playthrough: each stage relies on the state the last one left, such as the
// finished building that unblocks the list and the empty food storage that blocks the first
// upgrade.
TEST_F(MainScreens, OrderABuildingByTapsWatchItCompleteAndBuyAnUpgradeWithFood) {
    PassTitle();
    Shoot("main");
    Tap(*canvas->buildingShopButton);
    Frames(12);
    ASSERT_TRUE(list->IsOpen());
    ASSERT_FALSE(list->ShopComponents().empty());
    Shoot("building-list");
    // Opened at the bottom; a wheel turn over the list shows what lies above.
    Platform::ScrollRect* scroll = list->scrollRect.Get();
    ASSERT_NE(scroll, nullptr);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.0f, 0.01f);
    const glm::vec2 middle =
        Engine().Find("Canvas/BuildingList/Panel/List")->GetComponent<Platform::RectTransform>()->PixelRect().Center();
    // The wheel acts on the scroll view under the pointer, so the turn is given at the list's
    // centre. Equal turns up and down must bring it back to the bottom.
    Engine().Service<Platform::InputQueue>().Scroll(middle.x, middle.y, 2.0f);
    Frames(2);
    EXPECT_GT(scroll->VerticalNormalizedPosition(), 0.05f);
    Engine().Service<Platform::InputQueue>().Scroll(middle.x, middle.y, -2.0f);
    Frames(2);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.0f, 0.01f);

    // The first entry a new player can build.
    ShopComponent* first = nullptr;
    // An entry whose condition isn't met, or that is blocked, could not be ordered by a tap, so
    // the first one free of both is taken.
    for (const auto& entry : list->ShopComponents())
        if (entry && entry->ConditionAwailable() && !entry->IsBlocked()) {
            first = entry.Get();
            break;
        }
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Caption(*first), "Build");
    EXPECT_EQ(LevelText(*first), "lvl:0");
    EXPECT_FALSE(first->LastResourcesCosts().empty());
    BaseBuilding& building = *first->Handler()->Building();

    // The list opened at its bottom, and a button outside the view's clip can't be hit.
    ScrollIntoView(*first->button, *Engine().Find("Canvas/BuildingList/Panel/List"));
    Shoot("building-list-top");
    Tap(*first->button);
    // The order takes effect within the tap's two frames: the list closes itself, and one building
    // under way blocks the entries of the others too.
    EXPECT_EQ(building.ActiveBuildProccess(), BuildingState::ReadyToBuild);
    EXPECT_FALSE(list->IsOpen());
    EXPECT_TRUE(list->IsBlocked());
    for (const auto& entry : list->ShopComponents()) EXPECT_TRUE(entry->IsBlocked());
    Frames(10);
    Tap(*canvas->buildingShopButton);
    Frames(12);
    Shoot("building-list-blocked");
    // A tap on a blocked entry lands on its blocking overlay and orders nothing.
    ShopComponent* other = list->ShopComponents().back().Get();
    Tap(*other->button);
    EXPECT_NE(other->Handler()->Building()->ActiveBuildProccess(), BuildingState::ReadyToBuild);
    Tap(NamedButton("Canvas/BuildingList/Panel/Close"));
    Frames(10);

    DeliverAll(building);
    // Waits at most 1800 frames, 60 seconds of game time, so a construction that never completes
    // fails the assertion below instead of hanging.
    for (int i = 0; i < 30 * 60 && building.BuildingLevel() == 0; ++i) Frames(1);
    ASSERT_EQ(building.BuildingLevel(), 1);
    Frames(3);
    EXPECT_FALSE(list->IsBlocked());

    Tap(*canvas->buildingShopButton);
    Frames(12);
    EXPECT_FALSE(first->IsBlocked());
    EXPECT_EQ(LevelText(*first), "lvl:1");
    Tap(NamedButton("Canvas/BuildingList/Panel/Close"));
    Frames(10);

    // Upgrades, priced in food.
    MakeUpgradeManager();
    ASSERT_FALSE(upgrades->UpgradeComponents().empty());
    Tap(*canvas->upgradeShopButton);
    Frames(12);
    ASSERT_TRUE(upgrades->IsOpen());
    auto* entry = upgrades->UpgradeComponents().front().Get();
    // The price is kept as shown: it later sets how much food to stock and is compared with the
    // price of the next level.
    const std::string priceBefore = entry->LastResourcesCosts().front()->count->text;
    EXPECT_EQ(Caption(*entry), "Not enough resource");
    EXPECT_TRUE(entry->block->ActiveSelf());
    Shoot("upgrades-short-of-food");
    Tap(NamedButton("Canvas/UpgradesList/Panel/Close"));
    Frames(10);

    // The food storage, built and stocked as workers would; its row shows at once.
    FoodStorage* food = Engine().FindObjectOfType<FoodStorage>();
    ASSERT_NE(food, nullptr);
    // The food row stays hidden until there is a storage to count.
    ASSERT_EQ(canvas->storagedResourcesControllerUI->GetHandlerType(ResourceType::Eat)->GetGameObject().ActiveSelf(),
              false);
    // Ordered directly, since ordering by taps has been covered above; the deliveries need the
    // build to have started.
    food->StartBuild();
    DeliverAll(*food);
    for (int i = 0; i < 30 * 60 && !food->IsActiveBuilding(); ++i) Frames(1);
    ASSERT_TRUE(food->IsActiveBuilding());
    auto* foodRow = canvas->storagedResourcesControllerUI->GetHandlerType(ResourceType::Eat);
    EXPECT_TRUE(foodRow->GetGameObject().ActiveSelf());
    const int price = std::stoi(priceBefore);
    // The storage must hold the whole price at its first level, or the loop below could not book
    // enough places.
    ASSERT_GE(food->MaxCapacity(), price);
    // Stocks exactly the price, one booked unit at a time, so the purchase has to leave nothing
    // behind.
    for (int i = 0; i < price; ++i) {
        ASSERT_EQ(food->BookPositionsCount(1, true), 0);
        food->SetResource(UnitFixtures::MakeUnit(ResourceType::Eat));
    }
    Frames(20);
    EXPECT_EQ(food->CountFacticalResources(), price);
    // The row shows stock and capacity: 5 units in a storage for 20 would read 5/20.
    EXPECT_EQ(foodRow->resourceCountText->text, std::to_string(price) + "/" + std::to_string(food->MaxCapacity()));
    Frames(30);  // the list may close itself while a build completes; wait for the unlock

    Tap(*canvas->upgradeShopButton);
    Frames(12);
    EXPECT_EQ(Caption(*entry), "Upgrade");
    Shoot("upgrades-enough-food");
    // The first upgrade of the cost list is taken to be the one the first row shows; the level
    // check below depends on that order.
    const auto type = upgrades->upgradeCostList->PeopleUpgrades().front().UpgradeType();
    Tap(*entry->button);
    Frames(3);
    EXPECT_EQ(upgradeManager->GetUpgradeLevel(type), 1);
    // The exact price is gone, so the same row must show the next level's price and be short of
    // food again.
    EXPECT_EQ(food->CountFacticalResources(), 0);
    EXPECT_EQ(LevelText(*entry), "lvl:1");
    ASSERT_FALSE(entry->LastResourcesCosts().empty());
    EXPECT_NE(entry->LastResourcesCosts().front()->count->text, priceBefore);
    EXPECT_EQ(Caption(*entry), "Not enough resource");
    Tap(NamedButton("Canvas/UpgradesList/Panel/Close"));
    Frames(10);
}

TEST_F(MainScreens, SettingsSlidersSetTheVolumesAndCloseSaves) {
    PassTitle();
    auto* settings = canvas->settingController.Get();
    ASSERT_NE(settings, nullptr);
    // The panel starts inactive, so the button that opens it has to work from outside it.
    EXPECT_FALSE(settings->GetGameObject().ActiveSelf());
    Tap(*settings->openButton);
    Frames(10);
    ASSERT_TRUE(settings->IsOpen());
    ASSERT_TRUE(settings->GetGameObject().ActiveInHierarchy());
    // A press at the left end of the music slider sets it near 0.
    const auto* track = settings->musicVolumeSlider->GetGameObject().GetComponent<Platform::RectTransform>();
    const Platform::UiRect r = track->PixelRect();
    // Two pixels inside the edge still hits the track: on one 200 pixels wide that is 1% of the
    // width, well under the 0.1 allowed.
    Engine().Service<Platform::InputQueue>().PointerDown(r.x + 2, r.y + r.height / 2, 0, true);
    Engine().Service<Platform::InputQueue>().PointerUp(r.x + 2, r.y + r.height / 2, 0, true);
    Frames(3);
    // Read while the panel is still open, so the slider must act on the record at once and not on
    // closing. The untouched sound volume shows that the two sliders are kept apart.
    auto record = DataLoader::SettingDataHandler()->Value();
    EXPECT_LT(record->MusicVolume, 0.1f);
    EXPECT_FLOAT_EQ(record->SoundVolume, 1.0f);
    Shoot("settings");
    Tap(*settings->closeButton);
    Frames(15);
    EXPECT_FALSE(settings->IsOpen());
    EXPECT_FALSE(settings->GetGameObject().ActiveSelf());
    app->Finish();  // waits for the writes
    // Reads the file itself and not the loader's record, which would hold the new volume even if
    // nothing had been written.
    auto bytes = Platform::Data::FileSystem::ReadFile(data.string() + DataLoader::SettingFileName);
    ASSERT_TRUE(bytes);
    auto saved = SaveFormat::Decode<Morlun::GameData::Loader::SettingData>(bytes.Value().data(), bytes.Value().size());
    ASSERT_TRUE(saved) << saved.Error();
    EXPECT_LT(saved.Value()->MusicVolume, 0.1f);
    // The game has already been finished above; leaving app null keeps TearDown from finishing it
    // again.
    app.reset();
}

TEST_F(MainScreens, RestoreABackupListsTheStartsBackupAsksOnceAndRestartsOnIt) {
    PassTitle();
    auto* settings = canvas->settingController.Get();
    ASSERT_NE(settings, nullptr);
    Tap(*settings->openButton);
    Frames(10);
    auto* backups = settings->GetGameObject().GetComponent<Game::UI::Control::Setting::BackupListUI>();
    ASSERT_NE(backups, nullptr);
    ExpectFingerSized(*settings->awayProgressCheckBox);
    ExpectFingerSized(*backups->openButton);
    Tap(*backups->openButton);
    Frames(5);
    ASSERT_TRUE(backups->panel->ActiveInHierarchy());
    // Every row is laid out alike; the one backup there is fills the first.
    ExpectFingerSized(*backups->entries[0]);
    // The start made one on the real clock.
    ASSERT_EQ(backups->Shown().size(), 1u);
    const Platform::Text& line = *backups->entryTexts[0];
    EXPECT_NE(line.text.find("automatic\nTower level 0, "), std::string::npos) << line.text;
    EXPECT_FALSE(backups->entries[1]->GetGameObject().ActiveSelf());
    Shoot("backups");
    Tap(*backups->entries[0]);
    Frames(5);
    ASSERT_TRUE(backups->confirmPanel->ActiveInHierarchy());
    EXPECT_NE(backups->confirmText->text.find("kept as a backup first"), std::string::npos);
    ExpectFingerSized(*backups->cancelButton);
    ExpectFingerSized(*backups->confirmButton);
    Tap(*backups->cancelButton);
    EXPECT_FALSE(backups->confirmPanel->ActiveInHierarchy());
    EXPECT_FALSE(Engine().RestartRequested());
    Tap(*backups->entries[0]);
    Tap(*backups->confirmButton);
    EXPECT_TRUE(Engine().RestartRequested());
    EXPECT_TRUE(Morlun::GameData::Loader::VillageInstall::Waiting(data.string()));
    app->Finish();
    EXPECT_TRUE(app->RestartRequested());
    app.reset();
}

TEST_F(MainScreens, ConstructionTableShowsWhatTheSiteStillNeedsAndGoesWhenTheLevelIsBuilt) {
    PassTitle();
    ShopComponent* entry = EntryOf("Axe");
    ASSERT_NE(entry, nullptr);
    BaseBuilding& building = *entry->Handler()->Building();
    TableBuildingProccess* table = building.tableBuildingProccess.Get();
    ASSERT_NE(table, nullptr);
    EXPECT_FALSE(table->GetGameObject().ActiveInHierarchy()) << "a table over a site nobody builds";

    building.StartBuild();
    Frames(15);
    ASSERT_TRUE(table->GetGameObject().ActiveInHierarchy());
    const auto* view = table->GetGameObject().GetComponent<Platform::Canvas>();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->InView());
    ASSERT_EQ(table->CurrentLines().size(), building.RequiredResources().size());
    const auto& requirement = building.RequiredResources().front();
    TableProccessResourceHandler& line = *table->CurrentLines().front();
    const std::string icon = requirement->GetResourceType() == ResourceType::Wood ? "icon_wood" : "icon_rock";
    EXPECT_EQ(line.icon->sprite, icon);
    EXPECT_EQ(line.countText->text, "0/" + std::to_string(requirement->MaxCapacity()));
    ExpectReadable(*line.countText);
    ExpectTapsPassThrough(table->GetGameObject());

    // Units land one by one: the count and the bar follow.
    const int delivered = requirement->MaxCapacity() / 2;
    for (int i = 0; i < delivered; ++i) {
        requirement->BookPositionsCount(1);
        building.BuildingSetResource(UnitFixtures::MakeUnit(requirement->GetResourceType()));
    }
    Frames(25);  // the units' jump, then the bar's 0.3 s
    EXPECT_EQ(line.countText->text, std::to_string(delivered) + "/" + std::to_string(requirement->MaxCapacity()));
    EXPECT_NEAR(line.baseProgress->fillAmount,
                static_cast<float>(delivered) / static_cast<float>(requirement->MaxCapacity()), 0.01f);
    Shoot("world-table");

    // Everything there: the lines go and the bar runs for the build time.
    DeliverAll(building);
    Frames(30);
    ASSERT_EQ(building.ActiveBuildProccess(), BuildingState::StartedBuilding);
    EXPECT_FALSE(line.GetGameObject().ActiveSelf());
    const float bar = table->baseBuildProgress->LocalScale().x;
    EXPECT_GT(bar, 0.0f);
    EXPECT_LT(bar, 1.0f);
    Shoot("world-table-building");

    for (int i = 0; i < 30 * 60 && building.BuildingLevel() == 0; ++i) Frames(1);
    ASSERT_EQ(building.BuildingLevel(), 1);
    Frames(15);
    EXPECT_FALSE(table->GetGameObject().ActiveInHierarchy()) << "the finished table stays over the building";

    // The next construction brings the table back with fresh lines only.
    building.StartBuild();
    Frames(15);
    EXPECT_TRUE(table->GetGameObject().ActiveInHierarchy());
    ASSERT_EQ(table->CurrentLines().size(), building.RequiredResources().size());
    for (const auto& shown : table->CurrentLines()) {
        ASSERT_TRUE(shown);
        EXPECT_TRUE(shown->GetGameObject().ActiveSelf());
        EXPECT_EQ(shown->countText->text.rfind("0/", 0), 0u) << shown->countText->text;
    }
}

TEST_F(MainScreens, PileCounterFloatsOverThePileWithItsCounts) {
    PassTitle();
    Platform::GameObject* pileTemplate = Engine().FindTemplate("ResourceContainer");
    ASSERT_NE(pileTemplate, nullptr);
    BaseBuilding& axe = *EntryOf("Axe")->Handler()->Building();
    ResourceContainer& pile = *Platform::Instantiate(*pileTemplate).GetComponent<ResourceContainer>();
    pile.GetTransform().SetPosition(axe.GetTransform().Position() + glm::vec3(2.0f, 0.0f, 1.0f));
    pile.Init(nullptr, {ResourceCapacity(ResourceType::Wood, 1250), ResourceCapacity(ResourceType::Eat, 3)});
    pile.StartInfo();
    Frames(10);
    RewardResourceInfoTable& counter = *pile.rewardResourceInfoTable;
    ASSERT_TRUE(counter.GetGameObject().ActiveInHierarchy());
    EXPECT_TRUE(counter.GetGameObject().GetComponent<Platform::Canvas>()->InView());
    EXPECT_EQ(counter.woodCountText->text, "1250");
    EXPECT_TRUE(counter.woodHandler->ActiveSelf());
    EXPECT_FALSE(counter.rockHandler->ActiveSelf()) << "a row for a type the pile does not hold";
    ExpectReadable(*counter.woodCountText);
    ExpectReadable(*counter.foodCountText);
    // The rows stand above the pile's point, not over the pile itself.
    const Platform::UiRect rows = counter.GetGameObject().GetComponent<Platform::RectTransform>()->PixelRect();
    const glm::vec3 ground = Platform::Camera::Main()->WorldToScreenPoint(pile.GetTransform().Position());
    EXPECT_LT(rows.y + rows.height, ground.y);
    ExpectTapsPassThrough(counter.GetGameObject());
    Shoot("world-pile");
}

TEST_F(MainScreens, AnEntryAtItsLastLevelReadsLvlMaxAndCannotBeOrdered) {
    PassTitle();
    ShopComponent* entry = EntryOf("Well");
    ASSERT_NE(entry, nullptr);
    BaseBuilding& well = *entry->Handler()->Building();
    // What the list shows at a building's last level, not the length of the well's list: the
    // list is cut to its first two levels so that the test builds two.
    ASSERT_GE(well.buildLevelsInfo->buildLevelInfos.size(), 2u);
    well.buildLevelsInfo->buildLevelInfos.resize(2);
    ASSERT_FALSE(well.buildLevelsInfo->unlimitedUpgrades);
    while (well.GetCurrentLevelInfoCost()) {
        BuildNextLevel(well);
        if (HasFatalFailure()) return;
    }
    Frames(60);  // the last level's celebration (under two seconds) is over before the picture
    Tap(*canvas->buildingShopButton);
    Frames(12);
    ASSERT_TRUE(list->IsOpen());
    ScrollIntoView(*entry->button, *Engine().Find("Canvas/BuildingList/Panel/List"));
    EXPECT_EQ(LevelText(*entry), "lvl:max");
    EXPECT_EQ(Caption(*entry), "Maximum");
    EXPECT_TRUE(entry->LastResourcesCosts().empty());
    Shoot("building-list-max");
    Tap(*entry->button);
    EXPECT_NE(well.ActiveBuildProccess(), BuildingState::ReadyToBuild);
}

// A player's game draws no debug overlay: two quick taps where its wipe button would be, and
// six on the developer menu's hidden spot beneath it, lose nothing. A tester turns the overlay on
// in the developer menu; then the frame rate and the log are shown and the wipe asks first.
TEST_F(MainScreens, DebugOverlayIsATestersAndAsksBeforeWiping) {
    PassTitle();
    Morlun::Screen::ScreenLog("Loader init error: shown on the overlay", glm::vec4(0.8f, 0.1f, 0.1f, 1.0f), true);
    auto* overlay = Engine().FindObjectOfType<Morlun::Screen::ScreenMessageController>();
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(overlay->showGUI);
    const float k = Engine().Service<Platform::Screen>().pixelRatio;
    const glm::vec2 wipe(90.0f * k, 30.0f * k);
    for (int tap = 0; tap < 2; ++tap) {
        TapAt(wipe);
        Frames(12);
    }
    EXPECT_FALSE(Engine().Service<Platform::DebugGui>().Covers(wipe));
    EXPECT_FALSE(overlay->ClearArmed());
    EXPECT_TRUE(fs::exists(data.string() + DataLoader::SettingFileName));

    const Platform::GameObject& hidden = *Engine().Find("Canvas/CheatButton");
    for (int tap = 0; tap <= CheatMenuButton::kTapThreshold; ++tap)
        Tap(*hidden.GetComponent<Platform::RectTransform>());
    Tap(*Engine().Find("Canvas/CheatMenu/Panel/Overlay")->GetComponent<Platform::RectTransform>());
    Tap(*Engine().Find("Canvas/CheatMenu/Panel/Close")->GetComponent<Platform::RectTransform>());
    EXPECT_TRUE(overlay->showGUI);
    EXPECT_EQ(Platform::PrefsStore::Current().GetInt(CheatController::kDebugOverlayKey, -1), 1);
    Frames(2);
    // The first tap on the wipe button only arms it.
    TapAt(wipe);
    Frames(3);
    EXPECT_TRUE(overlay->ClearArmed());
    Shoot("debug-overlay");
    EXPECT_TRUE(fs::exists(data.string() + DataLoader::SettingFileName));
    EXPECT_FALSE(DataLoader::SettingDataHandler() == nullptr);
}

// Mesa's software driver keeps a few allocations for the life of the process after its context
// is gone; leak reports from it say nothing about this code, so this test program does not ask
// for them.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}
// The leak checker looks for a hook of its own by this exact name, with C linkage, so the option
// is given here too.
extern "C" const char* __lsan_default_options() {
    return "detect_leaks=0";
}
