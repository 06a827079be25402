#include "game/persistence/DataLoader.hpp"

#include "game/persistence/AutoBackups.hpp"
#include "game/persistence/BasePrefsHandler.hpp"
#include "game/persistence/GameBackup.hpp"
#include "game/persistence/IntPrefsHandler.hpp"
#include "game/persistence/RecordReset.hpp"
#include "platform/data/BackgroundWriter.hpp"
#include "platform/data/FileSystem.hpp"
#include "platform/prefs/PrefsStore.hpp"
#include "platform/scene/Engine.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace Morlun::GameData::Loader {

namespace {

// Fills the slot only on success. On failure the slot keeps what it held, and the failure receives
// the path and the reason for the log and the screen.
template <typename T>
bool CreateHandler(std::unique_ptr<GameDataHandler<T>>& slot, const std::string& fileName, std::shared_ptr<T> value,
                   LoadFailure& failure) {
    const std::string path = DataLoader::DataPath() + fileName;
    auto created = GameDataHandler<T>::Create(path, std::move(value));
    if (!created) {
        failure.FilePath = path;
        // Given the path "x.json", the message "x.json: bad value" is cut to "bad value"; the 2
        // covers the colon and the space.
        failure.Reason = created.Error();
        // The reader's messages start with the path; it is named once.
        if (failure.Reason.rfind(path + ": ", 0) == 0) failure.Reason.erase(0, path.size() + 2);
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
    const bool versionStored = Platform::PrefsStore::Current().HasKey(DataVersionKey);
    storedVersion = std::make_unique<PPSave::IntPrefsHandler>(DataVersionKey, 0);
    if (!versionStored && !AnySaveFile()) {
        // A first start: there is nothing of an older version to reset, and the version is noted
        // so that the next start finds it.
        if (dataVersion != 0) storedVersion->Value(dataVersion);
    } else if (storedVersion->Value() != dataVersion) {
        const int oldVersion = storedVersion->Value();
        Platform::Data::Status backup = BackupData(oldVersion);
        if (!backup) {
            // Without a copy the wipe would lose the progress for good; the next start tries again.
            Platform::Log::Error(backup.Error() + "; the progress of data version " + std::to_string(oldVersion) +
                                 " is kept and not reset in this run");
        } else {
            ClearAll();
            PPSave::BasePrefsHandler::DontLoadOldData();
            storedVersion->Value(dataVersion);
        }
    }
    LoadGameData();
    // The game as it was when this run began, before anything of the run changes it (not the
    // empty game a reset of the data version leaves: the copy made before the reset holds it).
    if (_loaded && !Platform::Engine::Current().QuitRequested()) AutoBackups::Start(Platform::Engine::Current());
}

// Does nothing once a load has succeeded. After a failure the slots filled before the bad file
// stay set while _loaded stays false, so another call creates those handlers anew.
void DataLoader::LoadGameData() {
    if (_loaded) return;
    LoadFailure failure;
    const std::string path = DataPath();
    Platform::Data::Status folder = Platform::Data::FileSystem::CreateDirectories(path);
    // The folder's own path is recorded as the failing one, which is how StartFresh later tells
    // this case from a damaged file.
    if (!folder) failure = {path, folder.Error()};
    // The && chain stops at the first failure, so the failure describes exactly that file and the
    // ones after it are not opened.
    const bool ok = folder && CreateHandler(_settings, SettingFileName, std::make_shared<SettingData>(), failure) &&
                    CreateHandler(_buildings, BuildingsFileName, std::make_shared<AllBuildingsData>(1), failure) &&
                    CreateHandler(_world, WorldFileName, std::make_shared<WorldData>(), failure) &&
                    CreateHandler(_peoples, PeoplesFileName, std::make_shared<AllPeoplesData>(), failure);
    if (!ok) {
        _failure = failure;
        const std::string line = failure.Line();
        Platform::Log::Error(line);
        if (ScreenLogError) ScreenLogError(line);
        return;
    }
    // Forgetting the earlier failure makes StartFresh refuse from now on, so it cannot move a file
    // that is in use.
    _failure.reset();
    _loaded = true;
}

// Ok means that the damaged file was moved aside, not that the load then succeeded. If the second
// load stops at another file, _failure names that one and StartFresh can be called again for it.
Platform::Data::Status DataLoader::StartFresh() {
    using Platform::Data::FileSystem;
    using Platform::Data::Status;
    if (_loaded || !_failure) return Status::Fail("no save file failed to load");
    const std::string file = _failure->FilePath;
    if (file == DataPath()) return Status::Fail("the data folder " + file + " itself cannot be used");
    // Writes of the files loaded before the failure end first: the load below reads them again.
    WaitForWrites();
    // Renaming onto an existing file would replace it, so a free name is looked for to keep
    // earlier damaged copies: first ".damaged", then ".damaged-2", ".damaged-3" and so on. A name
    // whose presence is uncertain counts as taken.
    std::string aside = file + ".damaged";
    for (int n = 2; FileSystem::Exists(aside) != FileSystem::Presence::Missing && n < 1000; ++n)
        aside = file + ".damaged-" + std::to_string(n);
    if (std::rename(file.c_str(), aside.c_str()) != 0) {
        return Status::Fail("the damaged file " + file + " cannot be moved aside: " + std::strerror(errno));
    }
    Platform::Log::Warning("The damaged save file " + file + " was kept as " + aside + "; it starts again");
    LoadGameData();
    return Status::Ok();
}

Platform::Data::Status DataLoader::BackupData(int oldVersion) {
    auto folder = MakeGameBackup(std::to_string(oldVersion));
    if (!folder) return Platform::Data::Status::Fail(folder.Error());
    Platform::Log::Warning("The progress of data version " + std::to_string(oldVersion) + " was copied to " +
                           folder.Value() + " before the reset");
    return Platform::Data::Status::Ok();
}

// Wipes preferences and save files, then asks the engine to quit. It makes no copy itself, so a
// caller that wants one runs BackupData first.
void DataLoader::ClearAll() {
    // The live handlers go first because they keep their values in memory: deleting the stored
    // keys alone would leave the old values readable and ready to be saved again.
    PPSave::BasePrefsHandler::ClearAll();
    // Every stored value, not only those whose handlers exist yet: a value opened later (the
    // tutorial's step) would otherwise bring back progress that no longer exists.
    Platform::PrefsStore::Current().DeleteAll();
    ClearFiles();
    Platform::Log::Error("DATA CLEAR");
    Platform::Engine::Current().RequestQuit();
}

bool DataLoader::AnySaveFile() {
    using Platform::Data::FileSystem;
    for (const std::string* name : {&SettingFileName, &BuildingsFileName, &WorldFileName, &PeoplesFileName})
        if (FileSystem::Exists(DataPath() + *name) != FileSystem::Presence::Missing) return true;
    return false;
}

// Returns at once when there is no engine or no writer service, as there is then no queue to wait
// for.
void DataLoader::WaitForWrites() {
    if (Platform::Engine* engine = Platform::Engine::CurrentOrNull()) {
        if (auto* writer = engine->FindService<Platform::Data::BackgroundWriter>()) writer->WaitAll();
    }
}

void DataLoader::ClearFiles() {
    // A save still queued or being written would bring its file back after the delete, and the
    // wiped progress with it: let the writes end first.
    WaitForWrites();
    for (const std::string* name : {&SettingFileName, &BuildingsFileName, &WorldFileName, &PeoplesFileName}) {
        // A file that cannot be removed is logged and the loop goes on, so one failure does not
        // keep the others.
        Platform::Data::Status removed = Platform::Data::FileSystem::RemoveFile(DataPath() + *name);
        if (!removed) Platform::Log::Error(removed.Error());
    }
}

// Resets only the handlers alive now; the save files and the keys without a handler stay.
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
    _failure.reset();
    RecordReset::ResetForTests();
    AutoBackups::ResetForTests();
}

}  // namespace Morlun::GameData::Loader
