// The game's process-wide state (listed in docs/ARCHITECTURE.md, "Process-wide state"), reset by
// every TestWorld when it starts, restarts and ends, and by RunProcessResets for a test that runs
// the game without one. Linked as an object into each test of the game, so the resets are in
// place before the first test runs. A new process-wide value gets its reset here.
#include "game/audio/SoundController.hpp"
#include "game/audio/TapticController.hpp"
#include "game/core/GameManagerState.hpp"
#include "game/monetization/AttributionEventSender.hpp"
#include "game/people/upgrades/PeoplesUpgradeManager.hpp"
#include "game/persistence/BaseDataEditorCommand.hpp"
#include "game/persistence/BasePrefsHandler.hpp"
#include "game/persistence/DataLoader.hpp"
#include "game/persistence/SaveFileWriter.hpp"
#include "game/ui/ScreenLog.hpp"
#include "platform/core/Log.hpp"
#include "platform/prefs/PrefsStore.hpp"
#include "tests/support/TestWorld.hpp"

namespace {

const bool kRegistered = [] {
    Platform::Testing::AddProcessReset([] {
        GameManagerState::IsTest = false;
        GameManagerState::CommonBuildingsLevelSource = nullptr;
        Morlun::GameData::Loader::DataLoader::ResetForTests();
        Morlun::GameData::Loader::DataLoader::ScreenLogError = nullptr;
        Morlun::GameData::Loader::SaveFileWriter::BeforeRename = nullptr;
        Platform::PrefsStore::OnCommitFailed = nullptr;
        Morlun::GameData::BaseDataEditorCommand::CanSaveData = true;
        Morlun::GameData::PPSave::BasePrefsHandler::ResetOldDataSwitchForTests();
        Morlun::Screen::ClearScreenLog();
        Morlun::Screen::SetScreenLogEnabled(false);
        Game::Audio::SoundController::IsInitialized = false;
        Game::Audio::SoundController::InstObj.Reset();
        Game::TapticControl::TapticController::IsInitialize = false;
        Game::TapticControl::TapticController::longVibrateTween.reset();
        Morlun::Analytics::AttributionEventSender::InstObj.Reset();
        PeoplesUpgradeManager::ResetInstanceForTests();
        Platform::Log::SetVerbose(false);
    });
    return true;
}();

}  // namespace
