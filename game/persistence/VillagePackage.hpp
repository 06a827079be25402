#pragma once

#include "game/persistence/GameBackup.hpp"
#include "platform/data/Result.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Morlun::GameData::Loader {

// The one file a village travels in between installations: a POSIX tar archive of
//   manifest.json   {"format": "quillstead-village", "version": 1, "dataVersion": N,
//                    "files": {"<name>": {"size": bytes, "sha256": "<hex>"}, ...}}
//   SettingData.dat, BuildingsData.dat, WorldData.dat, PeoplesData.dat   (the save files as they are)
//   values.json     the village's stored values ({"WoodCount": {"int": 12}, ...})
// The installation's own values (VillageValues::StaysWithDevice) are never in it.
class VillagePackage {
public:
    static inline const std::string Format = "quillstead-village";
    // The container's layout; a file of a later layout is refused as made by a newer game.
    static constexpr int FormatVersion = 1;
    // Far above any village: a file larger than this is refused unread.
    static constexpr size_t MaxBytes = size_t{16} << 20;
    static constexpr size_t MaxMemberBytes = size_t{8} << 20;
    static inline const std::string ManifestName = "manifest.json";
    static inline const std::string ValuesName = "values.json";

    struct Contents {
        VillageSnapshot Village;  // Values holds the village's values only
        int DataVersion = 0;
    };

    // The file for `village` (whose values may hold the installation's own: they are left out).
    // Fails when a save file is missing.
    static Platform::Data::Result<std::vector<uint8_t>> Write(const VillageSnapshot& village, int dataVersion);

    // Reads and checks a file: the container, the manifest's format, version and checksums, each
    // save file with the game's reader, each value with the kinds and ranges the game reads.
    // Fails with what is wrong, in words that follow "the file ... ".
    static Platform::Data::Result<Contents> Read(const std::vector<uint8_t>& bytes);
};

}  // namespace Morlun::GameData::Loader
