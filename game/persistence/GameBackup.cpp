/*
 * Copies the game into a backup folder and reads such a folder back. MakeGameBackup names the
 * folder and CopyGameTo fills it with the save files and the stored values; ReadGameBackup turns a
 * folder into a VillageSnapshot and returns it only when every save file in it decodes. The time
 * stamp in a folder's name is written by BackupStamp and read by ParseBackupStamp, so the two must
 * keep to one format.
 */
#include "game/persistence/GameBackup.hpp"

#include "game/persistence/DataLoader.hpp"
#include "game/persistence/SaveFormat.hpp"
#include "platform/data/BackgroundWriter.hpp"
#include "platform/data/FileSystem.hpp"
#include "platform/prefs/PrefsStore.hpp"
#include "platform/scene/Engine.hpp"
#if !defined(__EMSCRIPTEN__)
#include "platform/prefs/SqlitePrefsStore.hpp"
#endif

#include <cstdio>
#include <ctime>

namespace Morlun::GameData::Loader {
namespace {

using Platform::Data::FileSystem;
using Platform::Data::Status;

constexpr const char* kStoreFile = "/prefs.sqlite";
// Written only when the store's own backup leaves no prefs.sqlite; the reader looks for this one
// first.
constexpr const char* kValuesFile = "/prefs.json";

// Decodes the bytes only to learn whether they can be read; the record itself is dropped.
template <typename T>
Status CheckFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    auto read = SaveFormat::Decode<T>(bytes.data(), bytes.size());
    if (!read) return Status::Fail("the save file " + name + " cannot be read: " + read.Error());
    return Status::Ok();
}

// Null both for a file the snapshot lacks and for one that does not decode, so Summary simply
// leaves that part out.
template <typename T>
std::shared_ptr<T> Record(const VillageSnapshot& snapshot, const std::string& name) {
    auto it = snapshot.Files.find(name);
    if (it == snapshot.Files.end()) return nullptr;
    auto read = SaveFormat::Decode<T>(it->second.data(), it->second.size());
    return read ? read.Value() : nullptr;
}

}  // namespace

// The loader's names start with "/", which substr(1) drops: "/WorldData.dat" becomes
// "WorldData.dat". The order matters, because CheckFiles and Summary pick the record type by
// position.
const std::array<std::string, 4>& VillageSnapshot::FileNames() {
    static const std::array<std::string, 4> names = {
        DataLoader::SettingFileName.substr(1), DataLoader::BuildingsFileName.substr(1),
        DataLoader::WorldFileName.substr(1), DataLoader::PeoplesFileName.substr(1)};
    return names;
}

// Each file starts out as a failure that only the check for its own name can replace, so an
// unknown name is refused. A missing file is not an error here.
Status VillageSnapshot::CheckFiles() const {
    for (const auto& [name, bytes] : Files) {
        Status read = Status::Fail("the save file " + name + " is not one of the game's");
        if (name == FileNames()[0]) read = CheckFile<SettingData>(name, bytes);
        if (name == FileNames()[1]) read = CheckFile<AllBuildingsData>(name, bytes);
        if (name == FileNames()[2]) read = CheckFile<WorldData>(name, bytes);
        if (name == FileNames()[3]) read = CheckFile<AllPeoplesData>(name, bytes);
        if (!read) return read;
    }
    return Status::Ok();
}

// World level 6, buildings of levels 20 and 21 and 30 airdrops give "Tower level 6, 41 levels, 30
// airdrops". Null building slots add nothing, and the airdrops are always named, as 0 when the
// value is absent or not an integer.
std::string VillageSnapshot::Summary() const {
    std::string line;
    if (auto world = Record<WorldData>(*this, FileNames()[2]))
        line = "Tower level " + std::to_string(world->WorldLevel);
    if (auto buildings = Record<AllBuildingsData>(*this, FileNames()[1])) {
        long long levels = 0;
        if (buildings->BuildingsDatas)
            for (const auto& building : *buildings->BuildingsDatas)
                if (building) levels += building->BuildingLevel;
        line += (line.empty() ? "" : ", ") + std::to_string(levels) + (levels == 1 ? " level" : " levels");
    }
    auto airdrops = Values.find(VillageValues::AirdropsKey);
    const int count = airdrops != Values.end() && airdrops->second.kind == Platform::PrefsStore::Value::Kind::Int
                          ? airdrops->second.intValue
                          : 0;
    line += (line.empty() ? "" : ", ") + std::to_string(count) + (count == 1 ? " airdrop" : " airdrops");
    return line;
}

// 3 February 2024, 04:05:06 UTC gives "20240203T040506Z". With the largest unit first and fixed
// widths, names sort by time as plain text.
std::string BackupStamp(std::chrono::system_clock::time_point utc) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(utc);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &parts);
    return stamp;
}

std::optional<std::chrono::system_clock::time_point> ParseBackupStamp(const std::string& name) {
    // Exactly "YYYYmmddTHHMMSSZ", then nothing or "-<digits>".
    if (name.size() < 16 || name[8] != 'T' || name[15] != 'Z') return std::nullopt;
    // Positions 8 and 15 are the "T" and "Z" tested above. Once all the others are known to be
    // digits, the stoi calls below cannot throw.
    for (size_t i : {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14})
        if (name[i] < '0' || name[i] > '9') return std::nullopt;
    if (name.size() > 16) {
        // The suffix is a dash and one to four digits, enough for the numbers CopyGameTo appends.
        // It is checked but does not change the time returned.
        if (name[16] != '-' || name.size() == 17 || name.size() > 21) return std::nullopt;
        for (size_t i = 17; i < name.size(); ++i)
            if (name[i] < '0' || name[i] > '9') return std::nullopt;
    }
    auto number = [&](size_t at, size_t width) { return std::stoi(name.substr(at, width)); };
    std::tm parts{};
    // std::tm counts years from 1900 and months from 0, so "20240203" becomes 124, 1 and 3.
    parts.tm_year = number(0, 4) - 1900;
    parts.tm_mon = number(4, 2) - 1;
    parts.tm_mday = number(6, 2);
    parts.tm_hour = number(9, 2);
    parts.tm_min = number(11, 2);
    parts.tm_sec = number(13, 2);
    if (parts.tm_mon > 11 || parts.tm_mday < 1 || parts.tm_mday > 31 || parts.tm_hour > 23 || parts.tm_min > 59 ||
        parts.tm_sec > 60)
        return std::nullopt;
    // timegm reads the fields as UTC, matching gmtime_r in BackupStamp; mktime would shift the
    // time by the local zone.
    return std::chrono::system_clock::from_time_t(timegm(&parts));
}

Platform::Data::Result<std::string> CopyGameTo(const std::string& dataFolder, const std::string& base,
                                               Platform::PrefsStore& store) {
    using Outcome = Platform::Data::Result<std::string>;
    // A save still queued or being written belongs in the copy: let it reach its file first.
    if (Platform::Engine* engine = Platform::Engine::CurrentOrNull())
        if (auto* writer = engine->FindService<Platform::Data::BackgroundWriter>()) writer->WaitAll();
    std::string folder = base;
    // Two backups within one second share a stamp, so the later one becomes "<base>-2", then "-3"
    // and so on, rather than writing into the earlier folder.
    for (int n = 2; FileSystem::Exists(folder) != FileSystem::Presence::Missing && n < 1000; ++n)
        folder = base + "-" + std::to_string(n);
    Status created = FileSystem::CreateDirectories(folder);
    if (!created) return Outcome::Fail(created.Error());
    for (const std::string& name : VillageSnapshot::FileNames()) {
        const std::string from = dataFolder + "/" + name;
        // A save file that does not exist yet is no error; the backup just goes without it.
        if (FileSystem::Exists(from) == FileSystem::Presence::Missing) continue;
        auto bytes = FileSystem::ReadFile(from);
        if (!bytes) return Outcome::Fail(bytes.Error());
        Status copied = FileSystem::WriteFileAtomic(folder + "/" + name, bytes.Value());
        if (!copied) return Outcome::Fail(copied.Error());
    }
    Status copied = store.BackupTo(folder);
    if (!copied) return Outcome::Fail(copied.Error());
    // What BackupTo left in the folder decides: without a prefs.sqlite, all the values are written
    // as JSON, so that the reader finds them in either case.
    if (FileSystem::Exists(folder + kStoreFile) == FileSystem::Presence::Missing) {
        const std::string text = VillageValues::ToJson(store.AllValues());
        Status written =
            FileSystem::WriteFileAtomic(folder + kValuesFile, std::vector<uint8_t>(text.begin(), text.end()));
        if (!written) return Outcome::Fail(written.Error());
    }
    return Outcome::Ok(folder);
}

// The reason "3" gives "backup-3-20240203T040506Z" in the data folder, the shape BackupRestore
// takes apart again when it lists backups.
Platform::Data::Result<std::string> MakeGameBackup(const std::string& reason) {
    const std::string base = DataLoader::DataPath() + "/backup-" + reason + "-" + BackupStamp(Platform::Time::UtcNow());
    return CopyGameTo(DataLoader::DataPath(), base, Platform::PrefsStore::Current());
}

Platform::Data::Result<VillageSnapshot> ReadGameBackup(const std::string& folder) {
    using Outcome = Platform::Data::Result<VillageSnapshot>;
    VillageSnapshot snapshot;
    for (const std::string& name : VillageSnapshot::FileNames()) {
        const std::string path = folder + "/" + name;
        if (FileSystem::Exists(path) == FileSystem::Presence::Missing) continue;
        auto bytes = FileSystem::ReadFile(path);
        if (!bytes) return Outcome::Fail(bytes.Error());
        snapshot.Files.emplace(name, std::move(bytes).Value());
    }
    if (FileSystem::Exists(folder + kValuesFile) == FileSystem::Presence::Present) {
        auto bytes = FileSystem::ReadFile(folder + kValuesFile);
        if (!bytes) return Outcome::Fail(bytes.Error());
        auto values = VillageValues::FromJson(std::string(bytes.Value().begin(), bytes.Value().end()));
        if (!values) return Outcome::Fail(folder + kValuesFile + ": " + values.Error());
        snapshot.Values = std::move(values).Value();
    } else {
#if defined(__EMSCRIPTEN__)
        // The SQLite reader is not part of the browser build, so there a backup without prefs.json
        // is refused.
        return Outcome::Fail(folder + ": it holds no stored values this build can read");
#else
        auto values = Platform::SqlitePrefsStore::ReadFile(folder + kStoreFile);
        if (!values) return Outcome::Fail(values.Error());
        snapshot.Values = std::move(values).Value();
#endif
    }
    // Needed because CheckFiles passes an empty set: stored values alone do not make a backup.
    if (snapshot.Files.empty()) return Outcome::Fail(folder + ": it holds no save file");
    Status checked = snapshot.CheckFiles();
    if (!checked) return Outcome::Fail(folder + ": " + checked.Error());
    return Outcome::Ok(std::move(snapshot));
}

}  // namespace Morlun::GameData::Loader
