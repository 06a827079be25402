#include "game/persistence/GameBackup.hpp"

#include "game/persistence/DataLoader.hpp"
#include "platform/data/BackgroundWriter.hpp"
#include "platform/data/FileSystem.hpp"
#include "platform/prefs/PrefsStore.hpp"
#include "platform/scene/Engine.hpp"

#include <chrono>
#include <ctime>

namespace Morlun::GameData::Loader {

Platform::Data::Result<std::string> MakeGameBackup(const std::string& reason) {
    using Platform::Data::FileSystem;
    using Outcome = Platform::Data::Result<std::string>;
    // A save still queued or being written belongs in the copy: let it reach its file first.
    if (Platform::Engine* engine = Platform::Engine::CurrentOrNull())
        if (auto* writer = engine->FindService<Platform::Data::BackgroundWriter>()) writer->WaitAll();
    const std::time_t now = std::chrono::system_clock::to_time_t(Platform::Time::UtcNow());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    const std::string base = DataLoader::DataPath() + "/backup-" + reason + "-" + stamp;
    std::string folder = base;
    for (int n = 2; FileSystem::Exists(folder) != FileSystem::Presence::Missing && n < 1000; ++n)
        folder = base + "-" + std::to_string(n);
    Platform::Data::Status created = FileSystem::CreateDirectories(folder);
    if (!created) return Outcome::Fail(created.Error());
    for (const std::string* name : {&DataLoader::SettingFileName, &DataLoader::BuildingsFileName,
                                    &DataLoader::WorldFileName, &DataLoader::PeoplesFileName}) {
        const std::string from = DataLoader::DataPath() + *name;
        if (FileSystem::Exists(from) == FileSystem::Presence::Missing) continue;
        auto bytes = FileSystem::ReadFile(from);
        if (!bytes) return Outcome::Fail(bytes.Error());
        Platform::Data::Status copied = FileSystem::WriteFileAtomic(folder + *name, bytes.Value());
        if (!copied) return Outcome::Fail(copied.Error());
    }
    Platform::Data::Status store = Platform::PrefsStore::Current().BackupTo(folder);
    if (!store) return Outcome::Fail(store.Error());
    return Outcome::Ok(folder);
}

}  // namespace Morlun::GameData::Loader
