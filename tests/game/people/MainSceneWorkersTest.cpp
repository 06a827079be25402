// The main scene's workers: five regular workers in their joining order and the reward worker,
// each an orc of the worker template wired to its own modules, standing where the scene puts
// them; initialised from the workers file, the available ones start working and the others stand
// by, taking no tap until a tower level calls them.
#include "game/core/GameContent.hpp"
#include "game/core/GameManager.hpp"
#include "game/people/module/PathfindingMoveModule.hpp"
#include "game/people/module/SoundModule.hpp"
#include "game/people/module/TouchModule.hpp"
#include "game/people/module/VisualModule.hpp"
#include "game/people/PeopleController.hpp"
#include "game/people/PeoplesManager.hpp"
#include "game/people/upgrades/PeoplesUpgradeManager.hpp"
#include "game/persistence/DataLoader.hpp"
#include "platform/data/BackgroundWriter.hpp"
#include "platform/prefs/PrefsStore.hpp"
#include "platform/scene/SceneFile.hpp"
#include "tests/game/AllComponents.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using Morlun::GameData::Loader::DataLoader;
using Platform::Testing::TestWorld;

namespace {

bool IsInside(const Platform::Object* part, const Platform::GameObject& root) {
    const auto* component = dynamic_cast<const Platform::Component*>(part);
    for (const Platform::Transform* t = component ? &component->GetTransform() : nullptr; t; t = t->Parent())
        if (&t->GetGameObject() == &root) return true;
    return false;
}

struct MainSceneWorkersTest : ::testing::Test {
    TestWorld world;
    std::vector<PeopleController*> workers;
    PeopleController* reward = nullptr;

    void SetUp() override {
        InstallGameContent();
        RegisterAllComponents();
    }

    void Start() {
        Platform::PrefsStore::Install(world.GetEngine(), world.DataDir());
        Platform::LoadSceneFile(world.GetEngine(), Platform::Testing::SourcePath("assets/scenes/main.json"));
        auto* gameManager = world.GetEngine().FindObjectOfType<GameManager>();
        ASSERT_NE(gameManager, nullptr);
        ASSERT_TRUE(world.RunUntil([gameManager] { return gameManager->Initialized(); }, 30));
        auto* peoples = world.GetEngine().FindObjectOfType<PeoplesManager>();
        ASSERT_NE(peoples, nullptr);
        ASSERT_GE(peoples->peoples.size(), 10u) << "the tribe grows to ten workers and more over the first day";
        for (size_t i = 1; i <= peoples->peoples.size(); ++i) {
            Platform::GameObject* object = world.GetEngine().Find("Peoples/Worker " + std::to_string(i));
            ASSERT_NE(object, nullptr) << i;
            workers.push_back(object->GetComponent<PeopleController>());
            ASSERT_EQ(workers.back(), peoples->peoples[i - 1].Get()) << "the list names the workers in order";
        }
        Platform::GameObject* rewardObject = world.GetEngine().Find("Peoples/RewardPeople");
        ASSERT_NE(rewardObject, nullptr);
        reward = rewardObject->GetComponent<PeopleController>();
        ASSERT_NE(reward, nullptr);
    }
};

}  // namespace

TEST_F(MainSceneWorkersTest, EveryWorkerIsAnOrcWiredToItsOwnModules) {
    Start();
    PeoplesUpgradeManager upgrades(DataLoader::PeoplesDataHandler(), {}, nullptr);
    upgrades.CheckForInitData(static_cast<int>(workers.size()));
    std::vector<PeopleController*> all = workers;
    all.push_back(reward);
    for (size_t i = 0; i < all.size(); ++i) {
        all[i]->Init(&upgrades, nullptr);
        const Platform::GameObject& root = all[i]->GetGameObject();
        EXPECT_TRUE(IsInside(all[i]->moveModule.Get(), root)) << i;
        EXPECT_TRUE(IsInside(all[i]->visualModule.Get(), root)) << i;
        EXPECT_TRUE(IsInside(all[i]->soundModule.Get(), root)) << i;
        EXPECT_TRUE(IsInside(all[i]->touchModule.Get(), root)) << i;
        ASSERT_NE(all[i]->stackModule.baseResource.Get(), nullptr);
        EXPECT_EQ(all[i]->stackModule.baseResource->GetGameObject().Name(), "BackAnchor");
        EXPECT_TRUE(all[i]->stackModule.baseResource->IsChildOf(root.GetTransform())) << i;
        EXPECT_EQ(all[i]->miningOptions.size(), 4u);
    }
    // Joining order is the list order: row by row behind the camp, each row left to right.
    for (size_t i = 0; i + 1 < workers.size(); ++i) {
        const glm::vec3 here = workers[i]->GetTransform().Position();
        const glm::vec3 next = workers[i + 1]->GetTransform().Position();
        if (next.z == here.z) {
            EXPECT_LT(here.x, next.x) << i;
        } else {
            EXPECT_LT(next.z, here.z) << i;
        }
    }
}

TEST_F(MainSceneWorkersTest, TheWorkersFileDecidesWhoWorksFromTheStart) {
    // An earlier run: the second worker joins and the file is written.
    Start();
    {
        PeoplesUpgradeManager upgrades(DataLoader::PeoplesDataHandler(), {}, nullptr);
        upgrades.CheckForInitData(static_cast<int>(workers.size()));
        upgrades.GetPeopleData(1)->IsAwailable = true;
        upgrades.Save();
        // The write runs on the writer's thread: wait for it, not for a number of frames.
        Platform::Data::BackgroundWriter::Current().WaitAll();
        ASSERT_TRUE(DataLoader::PeoplesDataHandler()->Ready());
    }
    world.Restart();
    workers.clear();
    Start();

    PeoplesUpgradeManager upgrades(DataLoader::PeoplesDataHandler(), {}, nullptr);
    upgrades.CheckForInitData(static_cast<int>(workers.size()));
    for (size_t i = 0; i < workers.size(); ++i) {
        const glm::vec3 placed = workers[i]->GetTransform().Position();
        workers[i]->Init(&upgrades, static_cast<int>(i), nullptr, nullptr, nullptr);
        EXPECT_EQ(workers[i]->StartPosition(), placed);
        EXPECT_EQ(workers[i]->IsActive(), i < 2) << i;
        // Nobody takes a tap until a tower level calls it.
        EXPECT_FALSE(workers[i]->touchModule->GetGameObject().ActiveSelf()) << i;
    }
    reward->Init(&upgrades, nullptr);
    EXPECT_FALSE(reward->IsActive());
    EXPECT_FALSE(reward->touchModule->GetGameObject().ActiveSelf());
}
