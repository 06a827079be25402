#include "game/core/GameManager.hpp"

#include "game/persistence/DataLoader.hpp"
#include "platform/core/Log.hpp"
#include "platform/scene/SceneFile.hpp"
#include "platform/tween/Tween.hpp"

int GameManagerState::CommonBuildingsLevel() {
    if (!CommonBuildingsLevelSource) {
        Platform::Log::Error("CommonBuildingsLevel read before the buildings manager was initialised");
        return 0;
    }
    return CommonBuildingsLevelSource();
}

void GameManager::Load(const Platform::SceneNode& node) { test = node.GetBool("test", false); }

void GameManager::Awake() {
    GameManagerState::IsTest = test;
    // Analytics, advertising and purchases start here (before and after the loading routine)
    // once they exist; none of them needs the save files.
    Platform::Tween::SetTweensCapacity(1000, 600);
    StartCoroutine(LoadCorr());
}

void GameManager::OnDestroy() { GameManagerState::CommonBuildingsLevelSource = nullptr; }

Platform::Routine GameManager::LoadCorr() {
    co_await Morlun::GameData::Loader::DataLoader::WaitForLoaded();
    // The managers are initialised here, in this order: the buildings manager (then the common
    // level's source is set), the resource manager with the tower, the workers manager, the main
    // canvas, the camera; then the upgrade, build-command and build-complete subscriptions.
    _initialized = true;
}

void RegisterCoreComponents() { Platform::ComponentRegistry::Register<GameManager>("GameManager"); }
