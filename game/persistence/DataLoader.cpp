#include "game/persistence/DataLoader.hpp"

#include "game/persistence/BasePrefsHandler.hpp"
#include "game/persistence/IntPrefsHandler.hpp"
#include "platform/data/BackgroundWriter.hpp"
#include "platform/data/FileSystem.hpp"
#include "platform/scene/Engine.hpp"

namespace Morlun::GameData::Loader {

namespace {

template <typename T>
bool CreateHandler(std::unique_ptr<GameDataHandler<T>>& slot, const std::string& fileName, std::shared_ptr<T> value,
                   std::string& error) {
    auto created = GameDataHandler<T>::Create(DataLoader::DataPath() + fileName, std::move(value));
    if (!created) {
        error = created.Error();
        return false;
    }
    slot = std::move(created).Value();
    return true;
}

}  // namespace

std::string DataLoader::DataPath() {
    return Platform::Engine::Current().DataPath() + FolderSuffix;
}

void DataLoader::Awake() {
    // The version value lives as long as the loader; the game never reads it again.
    static std::unique_ptr<PPSave::IntPrefsHandler> storedVersion;
    storedVersion = std::make_unique<PPSave::IntPrefsHandler>(DataVersionKey, 0);
    if (storedVersion->Value() != dataVersion) {
        ClearAll();
        PPSave::BasePrefsHandler::DontLoadOldData();
        storedVersion->Value(dataVersion);
    }
    LoadGameData();
}

void DataLoader::LoadGameData() {
    if (_loaded) return;
    std::string error;
    const std::string path = DataPath();
    Platform::Data::Status folder = Platform::Data::FileSystem::CreateDirectories(path);
    if (!folder) error = folder.Error();
    const bool ok = folder && CreateHandler(_settings, SettingFileName, std::make_shared<SettingData>(), error) &&
                    CreateHandler(_buildings, BuildingsFileName, std::make_shared<AllBuildingsData>(1), error) &&
                    CreateHandler(_world, WorldFileName, std::make_shared<WorldData>(), error) &&
                    CreateHandler(_peoples, PeoplesFileName, std::make_shared<AllPeoplesData>(), error);
    if (!ok) {
        const std::string line = "Loader init error: " + error;
        Platform::Log::Error(line);
        if (ScreenLogError) ScreenLogError(line);
        return;
    }
    _loaded = true;
}

void DataLoader::ClearAll() {
    PPSave::BasePrefsHandler::ClearAll();
    ClearFiles();
    Platform::Log::Error("DATA CLEAR");
    Platform::Engine::Current().RequestQuit();
}

void DataLoader::ClearFiles() {
    // A save still queued or being written would bring its file back after the delete, and the
    // wiped progress with it: let the writes end first.
    if (Platform::Engine* engine = Platform::Engine::CurrentOrNull()) {
        if (auto* writer = engine->FindService<Platform::Data::BackgroundWriter>()) writer->WaitAll();
    }
    for (const std::string* name : {&SettingFileName, &BuildingsFileName, &WorldFileName, &PeoplesFileName}) {
        Platform::Data::Status removed = Platform::Data::FileSystem::RemoveFile(DataPath() + *name);
        if (!removed) Platform::Log::Error(removed.Error());
    }
}

void DataLoader::ClearPrefs() {
    PPSave::BasePrefsHandler::ClearAll();
}

void DataLoader::ResetForTests() {
    if (Platform::Engine* engine = Platform::Engine::CurrentOrNull()) {
        if (auto* writer = engine->FindService<Platform::Data::BackgroundWriter>()) writer->WaitAll();
    }
    _settings.reset();
    _buildings.reset();
    _world.reset();
    _peoples.reset();
    _loaded = false;
}

}  // namespace Morlun::GameData::Loader
