// The rewards in a real window, by touch only: the boost buttons counting down after a video
// watched to its end, the airplane tapped in flight and the cow tapped on its walk, each paid for
// with one video of the local ad network. Each state is written as a PNG into QS_SCREENSHOT_DIR
// when that is set, for a person to look at.
#include "game/buildings/BaseBuilding.hpp"
#include "game/buildings/BuildingHandler.hpp"
#include "game/buildings/BuildingsManager.hpp"
#include "game/buildings/BuildRequiredResourceCountModule.hpp"
#include "game/metagame/AirplaneReward.hpp"
#include "game/metagame/CowReward.hpp"
#include "game/metagame/GameRewardController.hpp"
#include "game/metagame/RewardTimerButton.hpp"
#include "game/monetization/AdsController.hpp"
#include "game/resources/ResourceContainer.hpp"
#include "platform/render/Camera.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/sdk/LocalAdsService.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "tests/game/buildings/BuildingFixtures.hpp"
#include "tests/support/WindowedGame.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

class RewardScreens : public App::Testing::WindowedGame {
protected:
    RewardScreens() : WindowedGame("rewards") {}
    void Started() override {
        // The rewards are tried by a player past the tutorial: its overlay, which dims the screen
        // while the build it asked for runs, is put away.
        Engine().Find("Canvas/Tutorial")->SetActive(false);
        rewards = Engine().FindObjectOfType<GameRewardController>();
        buildings = Engine().FindObjectOfType<BuildingsManager>();
        ASSERT_TRUE(rewards && buildings);
    }

    Platform::Sdk::LocalAdsService& Network() {
        return dynamic_cast<Platform::Sdk::LocalAdsService&>(*Engine().FindService<Platform::Sdk::AdsService>());
    }
    void Seconds(double s) { Frames(static_cast<int>(s * 30)); }
    // A tap on a world object, where the main camera shows it.
    void TapWorld(const Platform::Transform& target, float above) {
        const Platform::Camera* camera = Platform::Camera::Main();
        ASSERT_NE(camera, nullptr);
        const glm::vec3 at = camera->WorldToScreenPoint(target.Position() + glm::vec3(0, above, 0));
        ASSERT_GT(at.z, 0.0f);
        TapAt(at.x, at.y);
    }
    void PassTitle() {
        Tap(*Engine().Find("StartScreen/Play")->GetComponent<Platform::Button>());
        Frames(15);
    }
    BaseBuilding& Building(const std::string& name) {
        for (BuildingHandler& handler : buildings->Buildings())
            if (handler.Building()->Name() == name) return *handler.Building();
        throw std::runtime_error("no building " + name);
    }
    void Order(const std::string& name) {
        for (BuildingHandler& handler : buildings->Buildings())
            if (handler.Building()->Name() == name) handler.SelectToBuilding();
    }
    // Ordered as the list does; every unit brought at once, as workers would.
    void BuildNow(const std::string& name) {
        BaseBuilding& building = Building(name);
        const int target = building.BuildingLevel() + 1;
        Order(name);
        BuildingFixtures::DeliverAll(building);
        for (int i = 0; i < 30 * 120 && building.BuildingLevel() < target; ++i) Frames(1);
        ASSERT_EQ(building.BuildingLevel(), target) << name;
    }
    void WaitForVideo() {
        AdsController* ads = Engine().FindObjectOfType<AdsController>();
        for (int i = 0; i < 30 * 10 && !ads->rewards->RewardAwailable(); ++i) Frames(1);
        ASSERT_TRUE(ads->rewards->RewardAwailable());
    }
    // The card that is showing, watched to its end and closed by its button.
    void WatchToTheEnd() {
        for (int i = 0; i < 30 && !Network().ShowingRewarded(); ++i) Frames(1);
        ASSERT_TRUE(Network().ShowingRewarded());
        Seconds(Network().Settings().adSeconds + 0.3);
        const auto close = Network().CloseButton();
        TapAt(close.x + close.width / 2, close.y + close.height / 2);
        Frames(3);
        ASSERT_FALSE(Network().AdShowing());
    }
    int PileCount() { return static_cast<int>(Engine().FindObjectsOfType<ResourceContainer>().size()); }

    GameRewardController* rewards = nullptr;
    BuildingsManager* buildings = nullptr;
};

}  // namespace

TEST_F(RewardScreens, BoostButtonsCountDownAndTheAirplaneAndCowArePaidByTaps) {
    PassTitle();
    AirplaneReward& plane = *rewards->airplaneReward;
    CowReward& cow = *rewards->cowReward;
    plane.delay = 1.0f;
    cow.delay = 1.0f;
    BuildNow("FoodHut");
    BuildNow("Tower");
    Seconds(2.0);  // the buttons pop in

    // The cow comes for the empty food storage.
    for (int i = 0; i < 30 * 10 && !cow.IsVisiting(); ++i) Frames(1);
    ASSERT_TRUE(cow.IsVisiting());
    cow.delay = 1000.0f;  // no second visit within this test
    Seconds(5.0);         // clear of the buttons at the right edge
    Shoot("cow-walking");
    WaitForVideo();
    int piles = PileCount();
    TapWorld(cow.GetTransform(), 1.0f);
    WatchToTheEnd();

    EXPECT_EQ(PileCount(), piles + 1);
    EXPECT_FALSE(cow.IsTappable());

    RewardTimerButton& speed = *rewards->gameSpeedForReward;
    RewardTimerButton& extraOrc = *rewards->addPeopleFromReward;
    WaitForVideo();
    Tap(speed);
    WatchToTheEnd();
    EXPECT_TRUE(speed.IsBlocked());
    WaitForVideo();
    Tap(extraOrc);
    WatchToTheEnd();
    EXPECT_TRUE(extraOrc.IsBlocked());
    Seconds(3.0);
    EXPECT_EQ(speed.timerText->text.substr(0, 3), "01:");
    Shoot("buttons-counting-down");
    // Blocked: a tap lands on the block and asks for nothing.
    Tap(speed);
    Frames(5);
    EXPECT_FALSE(Network().AdShowing());

    // The airplane, while the tribe builds.
    Order("Axe");
    for (int i = 0; i < 30 * 10 && !plane.IsFlying(); ++i) Frames(1);
    ASSERT_TRUE(plane.IsFlying());
    const Platform::Camera* camera = Platform::Camera::Main();
    for (int i = 0; i < 30 * 20; ++i) {
        const glm::vec3 at = camera->WorldToScreenPoint(plane.GetTransform().Position());
        if (at.x > 200 && at.x < 340) break;
        Frames(1);
    }
    Shoot("airplane-in-flight");
    WaitForVideo();
    piles = PileCount();
    TapWorld(plane.GetTransform(), 0.0f);
    ASSERT_TRUE(Network().AdShowing()) << "the tap reached the plane";
    WatchToTheEnd();
    EXPECT_EQ(PileCount(), piles + 2) << "a pile of wood and one of rock";
    Seconds(2.0);
    Shoot("reward-piles");

    // The no-ads offer, opened and closed by its buttons.
    Platform::GameObject& offer = *Engine().Find("Canvas/NoAdsOffer/Panel");
    Tap(*rewards->showOfferButton);
    Frames(15);
    ASSERT_TRUE(offer.ActiveSelf());
    Shoot("no-ads-offer");
    Tap(*rewards->hideOfferButton);
    Frames(15);
    EXPECT_FALSE(offer.ActiveSelf());
}
