// The rewarded offers in the main scene, through the local ad service: the two boosts behind their
// count-down buttons, the airplane and the cow, and the screen's side of the no-ads purchase.
#include "game/audio/SoundController.hpp"
#include "game/buildings/BaseBuilding.hpp"
#include "game/buildings/BuildingHandler.hpp"
#include "game/buildings/BuildingsManager.hpp"
#include "game/buildings/BuildRequiredResourceCountModule.hpp"
#include "game/buildings/FoodStorage.hpp"
#include "game/buildings/WorldTower.hpp"
#include "game/core/GameManager.hpp"
#include "game/metagame/AirplaneReward.hpp"
#include "game/metagame/CowReward.hpp"
#include "game/metagame/GameRewardController.hpp"
#include "game/metagame/ResourceShop.hpp"
#include "game/metagame/RewardTimerButton.hpp"
#include "game/monetization/AdsController.hpp"
#include "game/monetization/AnalyticsTimerService.hpp"
#include "game/monetization/IAPManager.hpp"
#include "game/people/module/PathfindingMoveModule.hpp"
#include "game/people/PeopleController.hpp"
#include "game/people/PeoplesManager.hpp"
#include "game/persistence/DataLoader.hpp"
#include "game/resources/ResourceContainer.hpp"
#include "game/ui/GlobalCanvasController.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/prefs/PrefsStore.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/SceneFile.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/sdk/LocalAdsService.hpp"
#include "platform/sdk/LocalStoreService.hpp"
#include "platform/ui/Text.hpp"
#include "tests/game/AllComponents.hpp"
#include "tests/game/monetization/MonetizationFixture.hpp"
#include "tests/game/resources/UnitFixtures.hpp"
#include "tests/support/TestWorld.hpp"

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

using MonetizationTesting::LinesNamed;
using Morlun::GameData::Loader::DataLoader;
using Platform::Testing::TestWorld;

namespace {

// The local ad network, counting the rewarded videos the game asks it to show.
class CountingAds final : public Platform::Sdk::LocalAdsService {
public:
    using LocalAdsService::LocalAdsService;
    void ShowRewardedAd(const std::string& adUnitId) override {
        ++rewardedShows;
        LocalAdsService::ShowRewardedAd(adUnitId);
    }
    int rewardedShows = 0;
};

struct RewardsTest : ::testing::Test {
    TestWorld world;
    CountingAds* network = nullptr;
    GameRewardController* rewards = nullptr;
    RewardTimerButton* speed = nullptr;
    RewardTimerButton* extraOrc = nullptr;
    AirplaneReward* plane = nullptr;
    CowReward* cow = nullptr;
    AdsController* ads = nullptr;
    BuildingsManager* buildings = nullptr;
    PeoplesManager* peoples = nullptr;

    void SetUp() override { DataLoader::ResetForTests(); }
    void TearDown() override { DataLoader::ResetForTests(); }

    // withAds false: the no-ads product was bought in an earlier run.
    void Start(bool withAds = true) {
        RegisterAllComponents();
        Platform::PrefsStore::Install(world.GetEngine(), world.DataDir());
        if (!withAds) Platform::PrefsStore::Current().SetInt("EnableAds", 0);
        // A tester has let the analytics events out (the developer menu keeps them back by default).
        Platform::PrefsStore::Current().SetInt("Cheat.Analytics", 0);
        auto counting = std::make_unique<CountingAds>(world.GetEngine());
        network = counting.get();
        world.GetEngine().SetService<Platform::Sdk::AdsService>(std::move(counting));
        Platform::LoadSceneFile(world.GetEngine(), Platform::Testing::SourcePath("assets/scenes/main.json"));
        Platform::Engine& engine = world.GetEngine();
        GameManager* game = engine.FindObjectOfType<GameManager>();
        ASSERT_NE(game, nullptr);
        ASSERT_TRUE(world.RunUntil([game] { return game->Initialized(); }, 30));
        rewards = engine.FindObjectOfType<GameRewardController>();
        ASSERT_NE(rewards, nullptr);
        speed = rewards->gameSpeedForReward.Get();
        extraOrc = rewards->addPeopleFromReward.Get();
        plane = rewards->airplaneReward.Get();
        cow = rewards->cowReward.Get();
        ads = engine.FindObjectOfType<AdsController>();
        buildings = engine.FindObjectOfType<BuildingsManager>();
        peoples = engine.FindObjectOfType<PeoplesManager>();
        ASSERT_TRUE(speed && extraOrc && plane && cow && ads && buildings && peoples);
    }

    BuildingHandler& Handler(const std::string& name) {
        for (BuildingHandler& handler : buildings->Buildings())
            if (handler.Building()->Name() == name) return handler;
        throw std::runtime_error("no building " + name);
    }
    // Orders the next level as the building list does and brings every unit at once.
    void Build(const std::string& name) {
        BaseBuilding& building = *Handler(name).Building();
        const int target = building.BuildingLevel() + 1;
        Handler(name).SelectToBuilding();
        for (const auto& requirement : std::vector(building.RequiredResources()))
            for (int i = requirement->DeliveredCount() + requirement->BookedIn(); i < requirement->MaxCapacity(); ++i) {
                requirement->BookPositionsCount(1);
                building.BuildingSetResource(UnitFixtures::MakeUnit(requirement->GetResourceType()));
            }
        ASSERT_TRUE(world.RunUntil([&] { return building.BuildingLevel() == target; }, 30 * 120)) << name;
    }
    void WaitForVideoLoaded() {
        ASSERT_TRUE(world.RunUntil([this] { return ads->rewards && ads->rewards->RewardAwailable(); }, 30 * 10));
    }
    // Plays the card that is showing, to its end or closed after a second.
    void Watch(bool toTheEnd) {
        ASSERT_TRUE(world.RunUntil([this] { return network->ShowingRewarded(); }, 30));
        world.RunFor(toTheEnd ? network->Settings().adSeconds + 0.3 : 1.0);
        network->Close();
        world.Step(2);
    }
    // Buys what the store's dialogue offers.
    void ConfirmPurchase() {
        auto& store = dynamic_cast<Platform::Sdk::LocalStoreService&>(Platform::Sdk::StoreService::Current());
        ASSERT_TRUE(world.RunUntil([&store] { return store.DialogueProduct() != nullptr; }, 30 * 3));
        store.Confirm();
        world.RunFor(1.0);
    }
    std::string Label(const RewardTimerButton& button) const { return button.timerText->text; }
    std::vector<ResourceContainer*> Piles() { return world.GetEngine().FindObjectsOfType<ResourceContainer>(); }
    // The piles made since `before` was taken, in the order they were made.
    std::vector<ResourceType> NewPiles(const std::vector<ResourceContainer*>& before) {
        std::set<ResourceContainer*> old(before.begin(), before.end());
        std::vector<ResourceType> made;
        for (ResourceContainer* pile : Piles())
            if (!old.count(pile)) made.push_back(pile->ResourceType());
        return made;
    }
};

TEST(RewardTimerButtonFormat, MinutesAndSecondsWithTwoDigitsAtLeast) {
    struct Case {
        int seconds;
        const char* shown;
    };
    for (const Case& c : {Case{120, "02:00"}, Case{300, "05:00"}, Case{9, "00:09"}, Case{0, "00:00"}, Case{61, "01:01"},
                          Case{6000, "100:00"}})
        EXPECT_EQ(RewardTimerButton::SecondToFormat(c.seconds), c.shown) << c.seconds;
}

// Before the tower: the boost buttons are hidden at scale 0, and neither the airplane nor the
// cow sets out even while a construction runs and the food storage stands empty. The tower's
// first level pops the buttons in; then the cow comes for the empty food storage.
TEST_F(RewardsTest, NothingBeforeTheTowerThenTheButtonsPopInAndTheRewardsSetOut) {
    Start();
    plane->delay = 1.0f;
    cow->delay = 1.0f;
    EXPECT_FALSE(speed->GetGameObject().ActiveSelf());
    EXPECT_FALSE(extraOrc->GetGameObject().ActiveSelf());
    EXPECT_EQ(speed->GetTransform().LocalScale(), glm::vec3(0.0f));
    EXPECT_TRUE(rewards->adsElements.front()->ActiveSelf()) << "the no-ads offer shows while ads run";

    Build("FoodHut");
    ASSERT_TRUE(Platform::Engine::Current().FindObjectOfType<FoodStorage>()->IsActiveBuilding());
    Handler("Axe").SelectToBuilding();
    ASSERT_TRUE(peoples->IsBuildProccess());
    for (int second = 0; second < 15; ++second) {
        world.RunFor(1.0);
        ASSERT_FALSE(plane->IsFlying()) << second;
        ASSERT_FALSE(plane->IsTappable());
        ASSERT_FALSE(cow->IsVisiting()) << second;
    }

    Build("Tower");
    EXPECT_TRUE(speed->GetGameObject().ActiveSelf());
    EXPECT_TRUE(extraOrc->GetGameObject().ActiveSelf());
    world.RunFor(1.5);
    EXPECT_NEAR(speed->GetTransform().LocalScale().x, 1.0f, 1e-4f) << "popped in after 0.3 + 1 s";
    EXPECT_NEAR(extraOrc->GetTransform().LocalScale().y, 1.0f, 1e-4f);
    ASSERT_TRUE(world.RunUntil([this] { return cow->IsVisiting(); }, 30 * 5)) << "food is below 10";
    EXPECT_TRUE(cow->IsTappable());
}

// A tower already standing shows the buttons from the start, and never waits for it again.
TEST_F(RewardsTest, ATowerBuiltInAnEarlierRunShowsTheButtonsAtOnce) {
    Start();
    Build("Tower");
    world.Restart();
    DataLoader::ResetForTests();
    Start();
    EXPECT_TRUE(speed->GetGameObject().ActiveSelf());
    EXPECT_EQ(speed->GetTransform().LocalScale(), glm::vec3(1.0f));
    EXPECT_EQ(Label(*speed), "x2");
}

// A video that is not loaded yet, or closed before its end, grants nothing and leaves the
// button free.
TEST_F(RewardsTest, NoBoostWithoutAVideoWatchedToTheEnd) {
    Start();
    ASSERT_FALSE(ads->rewards->RewardAwailable()) << "the first video is still loading";
    speed->Click();
    EXPECT_EQ(network->rewardedShows, 0);
    EXPECT_FALSE(speed->IsBlocked());
    EXPECT_FLOAT_EQ(Platform::Time::TimeScale(), 1.0f);

    Build("Tower");
    WaitForVideoLoaded();
    speed->Click();
    Watch(false);
    EXPECT_EQ(network->rewardedShows, 1);
    world.RunFor(2.0);
    EXPECT_FALSE(speed->IsBlocked());
    EXPECT_EQ(Label(*speed), "x2");
    EXPECT_FLOAT_EQ(Platform::Time::TimeScale(), 1.0f);
    WaitForVideoLoaded();
    extraOrc->Click();
    Watch(false);
    EXPECT_EQ(network->rewardedShows, 2);
    EXPECT_FALSE(extraOrc->IsBlocked());
    EXPECT_FALSE(peoples->rewardPeople->IsActive());
    EXPECT_TRUE(LinesNamed(world, "reward").empty());
}

// Both boosts at once. The speed boost doubles game time; its own count-down, the play timer,
// the music playlist and the reward worker's stay keep to the real clock. Its button stays
// blocked through a pause, shows 02:00 first and 00:00 last, and frees itself only when the
// speed is back to normal. The extra worker's button frees itself when the worker is home.
TEST_F(RewardsTest, TheSpeedBoostDoublesGameTimeButNotTheRealClocks) {
    Start();
    Build("Tower");
    rewards->rewardPeopleDuration = 100.0f;  // ends inside the speed boost
    PeopleController& rewardWorker = *peoples->rewardPeople;
    auto* timer = Platform::Engine::Current().FindObjectOfType<Morlun::Analytics::AnalyticsTimerService>();
    ASSERT_NE(timer, nullptr);

    WaitForVideoLoaded();
    extraOrc->Click();
    Watch(true);
    const double workerJoined = Platform::Time::UnscaledSeconds();
    EXPECT_TRUE(rewardWorker.IsActive());
    EXPECT_TRUE(extraOrc->IsBlocked());
    EXPECT_EQ(Label(*extraOrc), "01:40");
    double extraOrcFreed = 0;

    WaitForVideoLoaded();
    speed->Click();
    Watch(true);
    const double boosted = Platform::Time::UnscaledSeconds();
    EXPECT_TRUE(speed->IsBlocked());
    EXPECT_EQ(Label(*speed), "02:00");
    // Each track starts when the one before has played its length (less the scene's overlap) in
    // real seconds.
    auto* sound = Platform::Engine::Current().FindObjectOfType<Game::Audio::SoundController>();
    ASSERT_NE(sound, nullptr);
    struct TrackStart {
        double at;
        std::shared_ptr<const Platform::AudioClip> clip;
    };
    std::vector<TrackStart> tracks;
    std::shared_ptr<const Platform::AudioClip> clips[2] = {sound->musicSource1->Clip(), sound->musicSource2->Clip()};
    auto noteTracks = [&] {
        Platform::AudioSource* sources[2] = {sound->musicSource1.Get(), sound->musicSource2.Get()};
        for (int i = 0; i < 2; ++i)
            if (sources[i]->Clip() != clips[i]) {
                clips[i] = sources[i]->Clip();
                tracks.push_back({Platform::Time::UnscaledSeconds(), clips[i]});
            }
    };
    world.RunFor(1.5);
    EXPECT_FLOAT_EQ(Platform::Time::TimeScale(), 2.0f);
    const double game0 = Platform::Time::Seconds(), real0 = Platform::Time::UnscaledSeconds();
    const int minutes0 = timer->CompletedMinuts();
    for (int frame = 0; frame < 60 * 30; ++frame) {
        world.Step();
        noteTracks();
    }
    EXPECT_NEAR(Platform::Time::Seconds() - game0, 120.0, 0.2) << "game time runs twice as fast";
    EXPECT_NEAR(Platform::Time::UnscaledSeconds() - real0, 60.0, 0.1);
    EXPECT_EQ(timer->CompletedMinuts() - minutes0, 1) << "the play timer counts real minutes";
    ASSERT_GE(tracks.size(), 2u) << "the playlist moved on within the minute";
    for (size_t i = 1; i < tracks.size(); ++i)
        EXPECT_NEAR(tracks[i].at - tracks[i - 1].at, tracks[i - 1].clip->Length() + sound->playMusicDelay, 0.1)
            << "track " << i;

    world.GetEngine().SendApplicationPause(true);
    world.RunFor(5.0);
    world.GetEngine().SendApplicationPause(false);
    EXPECT_TRUE(speed->IsBlocked()) << "a pause does not end the boost";

    // The reward worker's stay of 100 real seconds, not 100 game seconds.
    EXPECT_TRUE(rewardWorker.IsActive());
    ASSERT_TRUE(world.RunUntil(
        [&] {
            if (!extraOrcFreed && !extraOrc->IsBlocked()) extraOrcFreed = Platform::Time::UnscaledSeconds();
            return !rewardWorker.IsActive();
        },
        30 * 60));
    EXPECT_NEAR(Platform::Time::UnscaledSeconds() - workerJoined, 100.0, 0.2);
    EXPECT_EQ(extraOrcFreed, 0) << "blocked while the worker is still out";

    std::string lastLabel;
    ASSERT_TRUE(world.RunUntil(
        [&] {
            if (!extraOrcFreed && !extraOrc->IsBlocked()) extraOrcFreed = Platform::Time::UnscaledSeconds();
            if (speed->TimerIsRunning()) lastLabel = Label(*speed);
            return !speed->IsBlocked();
        },
        30 * 60));
    EXPECT_EQ(lastLabel, "00:00");
    EXPECT_NEAR(Platform::Time::UnscaledSeconds() - boosted, 122.0, 0.2) << "1 s up, 120 s held, 1 s down";
    EXPECT_FLOAT_EQ(Platform::Time::TimeScale(), 1.0f);
    EXPECT_EQ(Label(*speed), "x2");
    ASSERT_TRUE(world.RunUntil(
        [&] {
            if (!extraOrcFreed && !extraOrc->IsBlocked()) extraOrcFreed = Platform::Time::UnscaledSeconds();
            return extraOrcFreed > 0;
        },
        30 * 60))
        << "free once the worker is back at its start";
    EXPECT_EQ(Label(*extraOrc), "+1 orc");

    std::vector<std::string> placements;
    for (const auto& line : LinesNamed(world, "reward")) placements.push_back(line["parameters"]["placement"]);
    EXPECT_EQ(placements, (std::vector<std::string>{"add_people", "time_booster"})) << "each earned boost, once";
}

// The airplane flies only while the tribe builds; a tap during the flight asks for exactly one
// video, and the reward is a pile of wood, then one of rock.
TEST_F(RewardsTest, TheAirplaneFliesWhileTheTribeBuildsAndOneTapAsksForOneVideo) {
    Start();
    plane->delay = 2.0f;
    Build("Tower");
    world.RunFor(0.5);  // past the completed state
    ASSERT_FALSE(peoples->IsBuildProccess());
    world.RunFor(10.0);
    EXPECT_FALSE(plane->IsFlying()) << "nothing is being built";

    Handler("Axe").SelectToBuilding();
    ASSERT_TRUE(world.RunUntil([this] { return plane->IsFlying(); }, 30 * 3));
    const glm::vec3 setOut = plane->GetTransform().Position();
    world.RunFor(1.0);
    EXPECT_GT(plane->GetTransform().Position().x, setOut.x) << "it crosses the sky";
    WaitForVideoLoaded();
    const int shows = network->rewardedShows;
    const auto before = Piles();
    plane->HandleTap();
    plane->HandleTap();
    world.Step();
    plane->HandleTap();
    EXPECT_EQ(network->rewardedShows, shows + 1);
    Watch(true);
    EXPECT_EQ(NewPiles(before), (std::vector<ResourceType>{ResourceType::Wood, ResourceType::Rock}));
    EXPECT_EQ(network->rewardedShows, shows + 1);

    // The flight ends untapped-for: back at its start, and the next flight waits for a build.
    ASSERT_TRUE(world.RunUntil([this] { return !plane->IsFlying(); }, 30 * 30));
    EXPECT_EQ(plane->GetTransform().Position(), plane->startPoint->Position());
}

// With the no-ads product owned, a tap grants at once, still only once per trip; a cow reward
// is one pile of food. With 10 food units stored the cow stays away.
TEST_F(RewardsTest, WithoutAdsATapGrantsAtOnceAndTheCowComesOnlyForLowFood) {
    Start(false);
    EXPECT_FALSE(rewards->adsElements.front()->ActiveSelf());
    cow->delay = 5.0f;
    plane->delay = 1.0f;
    Build("FoodHut");
    Build("Tower");

    Handler("Axe").SelectToBuilding();
    ASSERT_TRUE(world.RunUntil([this] { return plane->IsFlying(); }, 30 * 3));
    auto before = Piles();
    plane->HandleTap();
    plane->HandleTap();
    EXPECT_EQ(NewPiles(before), (std::vector<ResourceType>{ResourceType::Wood, ResourceType::Rock}));
    EXPECT_EQ(network->rewardedShows, 0);

    ASSERT_TRUE(world.RunUntil([this] { return cow->IsVisiting(); }, 30 * 8));
    const glm::vec3 start = cow->startPoint->Position(), goal = cow->endPoint->Position();
    world.RunFor(4.0);
    EXPECT_LT(glm::distance(cow->GetTransform().Position(), goal), glm::distance(start, goal) - 3.0f)
        << "walking in on its path";
    before = Piles();
    cow->HandleTap();
    cow->HandleTap();
    EXPECT_EQ(NewPiles(before), std::vector<ResourceType>{ResourceType::Eat});
    ASSERT_TRUE(world.RunUntil([this] { return !cow->IsVisiting(); }, 30 * 40));
    EXPECT_LT(glm::distance(cow->GetTransform().Position(), start), 0.01f);

    FoodStorage& food = *Platform::Engine::Current().FindObjectOfType<FoodStorage>();
    ASSERT_GE(food.MaxCapacity(), CowReward::kLowFood);
    while (food.CountFacticalResources() < CowReward::kLowFood) {
        ASSERT_EQ(food.BookPositionsCount(1, true), 0);
        food.SetResource(UnitFixtures::MakeUnit(ResourceType::Eat));
    }
    world.RunFor(2.0);
    for (int second = 0; second < 20; ++second) {
        world.RunFor(1.0);
        ASSERT_FALSE(cow->IsVisiting()) << second;
    }
}

// Buying in the store's dialogue: no forced ads marks that offer bought; no ads hides the
// ad-related controls and closes the offer; the boosts stay and are then granted without a video.
TEST_F(RewardsTest, BuyingNoAdsHidesTheAdControlsAndTheBoostsComeFree) {
    Start();
    Build("Tower");
    rewards->ShowNoAdsOffer();
    world.RunFor(0.5);
    Platform::GameObject* offer = Platform::Engine::Current().Find("Canvas/NoAdsOffer/Panel");
    ASSERT_TRUE(offer && offer->ActiveSelf());
    EXPECT_FALSE(rewards->forceAdsBlock->ActiveSelf());

    // Forced ads off: the breaks-only offer is marked bought, the other ad controls stay.
    rewards->BuyStopForceADS();
    ConfirmPurchase();
    EXPECT_FALSE(ads->ForceAdsIsEnable());
    EXPECT_TRUE(ads->AdsIsEnable());
    EXPECT_TRUE(rewards->forceAdsBlock->ActiveSelf());
    EXPECT_TRUE(rewards->adsElements.front()->ActiveSelf());
    EXPECT_FALSE(offer->ActiveSelf());

    rewards->ShowNoAdsOffer();
    world.RunFor(0.5);
    rewards->BuyStopADS();
    ConfirmPurchase();
    EXPECT_FALSE(ads->AdsIsEnable());
    EXPECT_FALSE(rewards->adsElements.front()->ActiveSelf());
    EXPECT_TRUE(rewards->forceAdsBlock->ActiveSelf());
    EXPECT_FALSE(offer->ActiveSelf()) << "the offer slid away";
    EXPECT_TRUE(speed->GetGameObject().ActiveSelf()) << "the boosts stay";

    speed->Click();
    EXPECT_TRUE(speed->IsBlocked());
    EXPECT_EQ(network->rewardedShows, 0);
}

// The reward controller hands the shop the purchase manager and the world: an airdrop called in
// lands as a pile of its type, and an open shop counts as an open panel for the canvas.
TEST_F(RewardsTest, TheResourceShopIsWiredToTheWorldAndTheCanvas) {
    Start();
    ResourceShop* shop = rewards->resourceShop.Get();
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(shop->Initialized());
    const auto before = Piles();
    shop->OnCallResourcePack.Invoke(ResourceType::Rock);
    EXPECT_EQ(NewPiles(before), std::vector<ResourceType>{ResourceType::Rock});

    auto* canvas = Platform::Engine::Current().FindObjectOfType<Game::UI::GlobalCanvasController>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_FALSE(canvas->AnythingIsOpen());
    shop->ShowShopList();
    EXPECT_TRUE(rewards->IsOpen());
    EXPECT_TRUE(canvas->AnythingIsOpen());
}

}  // namespace
