/*
 * Builds an orc from the scene file and gives the tests direct access to its visual and sound
 * modules, its animator and a recorder of clip events. SetUp registers the content and component
 * types before it loads the scene that names them, and loads the save data before it makes the
 * upgrade manager. Sound is initialised before the visual module, which is handed both it and the
 * manager. The recorder sits on the model next to the animator whose calls it notes.
 */
#pragma once

#include "game/core/GameContent.hpp"
#include "game/people/module/SoundModule.hpp"
#include "game/people/module/VisualModule.hpp"
#include "game/people/upgrades/PeoplesUpgradeManager.hpp"
#include "game/persistence/DataLoader.hpp"
#include "platform/animation/AnimationEventReceiver.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/scene/SceneFile.hpp"
#include "tests/game/AllComponents.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Writes down every event the clips call on the model, with the game time of the frame.
class EventRecorder final : public Platform::ComponentBase<EventRecorder>, public Platform::AnimationEventReceiver {
public:
    std::vector<std::pair<std::string, double>> calls;
    bool ReceiveAnimationEvent(const std::string& function) override {
        calls.emplace_back(function, GetGameObject().GetEngine().Time());
        return false;
    }
    // Times come in call order, so the differences between neighbours give the rhythm of a clip;
    // the list is empty if the function was not called.
    std::vector<double> TimesOf(const std::string& function) const {
        std::vector<double> times;
        for (const auto& [name, at] : calls)
            if (name == function) times.push_back(at);
        return times;
    }
};

// One orc made from the worker template of the game's scene data, its modules set up the way
// the worker controller does it, with the save data loaded for the upgrade levels.
struct OrcFixture : ::testing::Test {
    Platform::Testing::TestWorld world;
    std::unique_ptr<PeoplesUpgradeManager> upgrades;
    // This and the pointers below stay null if an assertion in SetUp fails; GoogleTest then skips
    // the test body but still runs TearDown.
    Platform::GameObject* orc = nullptr;
    Game::People::Module::VisualModule* visual = nullptr;
    Game::People::Module::SoundModule* sound = nullptr;
    Platform::Animator* animator = nullptr;
    EventRecorder* recorder = nullptr;

    void SetUp() override {
        InstallGameContent();
        RegisterAllComponents();
        Morlun::GameData::Loader::DataLoader::LoadGameData();
        ASSERT_TRUE(Morlun::GameData::Loader::DataLoader::Loaded());
        upgrades = std::make_unique<PeoplesUpgradeManager>(Morlun::GameData::Loader::DataLoader::PeoplesDataHandler(),
                                                           std::vector<UpgradeWorkLink*>{}, nullptr);
        Platform::LoadSceneFile(world.GetEngine(), Platform::Testing::SourcePath("assets/scenes/people.json"));
        Platform::GameObject* original = world.GetEngine().FindTemplate("Orc");
        ASSERT_NE(original, nullptr);
        orc = &world.GetEngine().Instantiate(*original);
        orc->SetName("Orc 1");
        Platform::GameObject& model = orc->GetTransform().Find("Model")->GetGameObject();
        visual = model.GetComponent<Game::People::Module::VisualModule>();
        animator = model.GetComponent<Platform::Animator>();
        sound = orc->GetComponent<Game::People::Module::SoundModule>();
        ASSERT_TRUE(visual && animator && sound);
        // Added to the instance only, so the template stays as the scene file describes it.
        recorder = &model.AddComponent<EventRecorder>();
        sound->Init();
        visual->Init(upgrades.get(), sound);
    }
    void TearDown() override { upgrades.reset(); }
    // The path is relative to the orc, as in "Model". It must exist, because the result is
    // dereferenced without a check.
    Platform::GameObject& Part(const std::string& path) const {
        return orc->GetTransform().Find(path)->GetGameObject();
    }
};
