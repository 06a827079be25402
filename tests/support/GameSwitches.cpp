// The game's process-wide switches, reset by every TestWorld when it starts and ends: the game
// manager's test mode, the data loader's loaded handlers and its on-screen error line, the save
// writer's test hook and the old-data switch of the stored values. Linked as an object into each test of the game, so
// the resets are in place before the first test runs.
#include "game/core/GameManagerState.hpp"
#include "game/persistence/BasePrefsHandler.hpp"
#include "game/persistence/DataLoader.hpp"
#include "game/persistence/SaveFileWriter.hpp"
#include "tests/support/TestWorld.hpp"

namespace {

const bool kRegistered = [] {
    Platform::Testing::AddProcessReset([] {
        GameManagerState::IsTest = false;
        Morlun::GameData::Loader::DataLoader::ResetForTests();
        Morlun::GameData::Loader::DataLoader::ScreenLogError = nullptr;
        Morlun::GameData::Loader::SaveFileWriter::BeforeRename = nullptr;
        Morlun::GameData::PPSave::BasePrefsHandler::ResetOldDataSwitchForTests();
    });
    return true;
}();

}  // namespace
