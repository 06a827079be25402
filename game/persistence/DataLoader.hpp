#pragma once

#include "game/persistence/GameDataHandler.hpp"
#include "game/persistence/SaveRecords.hpp"
#include "platform/routine/Routine.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/SceneFile.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Morlun::GameData::Loader {

// Why the save files could not be loaded: the file at fault and what is wrong with it.
struct LoadFailure {
    std::string FilePath;
    std::string Reason;
    // The one line that names both, as the on-screen log and a headless run print it.
    std::string Line() const { return "Loader init error: " + FilePath + ": " + Reason; }
};

// Finds or creates the four save files when the scene wakes, after the data-version check, and
// exposes one handler per file. The scene holds one; the handlers are process-wide.
class DataLoader : public Platform::ComponentBase<DataLoader> {
public:
    // The data version of this build; a different stored version wipes all progress.
    int dataVersion = 0;

    static inline const std::string FolderSuffix = "";
    static inline const std::string SettingFileName = "/SettingData.dat";
    static inline const std::string BuildingsFileName = "/BuildingsData.dat";
    static inline const std::string WorldFileName = "/WorldData.dat";
    static inline const std::string PeoplesFileName = "/PeoplesData.dat";
    static inline const std::string DataVersionKey = "GameData.DataVersion";

    static GameDataHandler<SettingData>* SettingDataHandler() { return _settings.get(); }
    static GameDataHandler<AllBuildingsData>* BuildingsDataHandler() { return _buildings.get(); }
    static GameDataHandler<WorldData>* WorldDataHandler() { return _world.get(); }
    static GameDataHandler<AllPeoplesData>* PeoplesDataHandler() { return _peoples.get(); }
    static bool Loaded() { return _loaded; }
    // Set when the last LoadGameData failed, until a load succeeds.
    static const std::optional<LoadFailure>& Failure() { return _failure; }

    // The engine's persistent data path followed by the folder suffix.
    static std::string DataPath();
    // Holds (evaluated every frame) once all four files are loaded. Name the awaiter before
    // awaiting it (g++ 12 destroys one made inside the co_await expression twice).
    static Platform::WaitUntil WaitForLoaded() {
        return Platform::WaitUntil([] { return _loaded; });
    }

    static void LoadGameData();
    // The player's choice after a failed load: the damaged file is kept aside under
    // "<file>.damaged" (or "<file>.damaged-N"), never deleted, and the load runs again, so that
    // file starts from its default. Fails, leaving everything as it was, when there is no failure
    // or the file cannot be moved.
    static Platform::Data::Status StartFresh();
    // Copies the four files and the preference store into "backup-<oldVersion>-<UTC time>" in the
    // data folder; fails, naming what could not be copied, before anything is wiped.
    static Platform::Data::Status BackupData(int oldVersion);
    static void ClearAll();
    static void ClearFiles();
    static void ClearPrefs();

    // Where "Loader init error: ..." goes besides the engine's error log: the application points
    // it at the on-screen log.
    static inline std::function<void(const std::string&)> ScreenLogError;

    // Drops the handlers and the loaded flag, for tests that start the game more than once in a
    // process (waits for their writes first).
    static void ResetForTests();

    void Awake() override;
    template <typename V>
    void Fields(V& v) {
        v("dataVersion", dataVersion);
    }

private:
    static void WaitForWrites();
    // Whether any of the four save files is in the data folder.
    static bool AnySaveFile();

    static inline std::unique_ptr<GameDataHandler<SettingData>> _settings;
    static inline std::unique_ptr<GameDataHandler<AllBuildingsData>> _buildings;
    static inline std::unique_ptr<GameDataHandler<WorldData>> _world;
    static inline std::unique_ptr<GameDataHandler<AllPeoplesData>> _peoples;
    static inline bool _loaded = false;
    static inline std::optional<LoadFailure> _failure;
};

}  // namespace Morlun::GameData::Loader
