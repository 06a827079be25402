#pragma once

#include "game/persistence/SaveRecords.hpp"
#include "game/types/ResourceType.hpp"
#include "platform/data/NrbfValue.hpp"
#include "platform/data/Result.hpp"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace Morlun::GameData::Loader {

// How the save records are laid out in their files: the whitelist of classes the reader accepts
// and the conversions between the records and the stream's value model.
class SaveFormat {
public:
    static constexpr const char* LibraryName = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

    // The most units one reward entry may restore. Every unit is a scene object, so a count the
    // game could never have written (a flipped byte turns 64 into 16,777,280) must not become
    // that many objects. 200 airdrops of 50 fit.
    static constexpr int32_t MaxRewardCount = 10000;
    // And all entries together: the game saves one entry per resource type, so a list of many
    // full entries cannot be the game's either.
    static constexpr int32_t MaxRewardUnits = static_cast<int32_t>(std::size(kResourceTypes)) * MaxRewardCount;

    // What the reader corrected in a record it accepted, one line each, in the file's order.
    using Notes = std::vector<std::string>;

    static const Platform::Data::NrbfSchema& Schema();
    // The numbers and names of the save files' resource-type enumeration, from a table of types.
    static std::vector<std::pair<int32_t, std::string>> ResourceTypeEnum(
        std::span<const ResourceTypeInfo> table = kResourceTypes);

    template <typename T>
    static const char* ClassName();

    static Platform::Data::NrbfObjectPtr ToValue(const SettingData& record);
    static Platform::Data::NrbfObjectPtr ToValue(const AllBuildingsData& record);
    static Platform::Data::NrbfObjectPtr ToValue(const WorldData& record);
    static Platform::Data::NrbfObjectPtr ToValue(const AllPeoplesData& record);

    // The value must be of the record's class (Decode checks that); fails on a shape the record
    // cannot hold, such as a null entry inside a list. Values out of bounds (a negative level, a
    // reward count above MaxRewardCount) are brought to the nearest sane one and named in `notes`.
    static Platform::Data::Status FromValue(const Platform::Data::NrbfObject& value, SettingData& record,
                                            Notes* notes = nullptr);
    static Platform::Data::Status FromValue(const Platform::Data::NrbfObject& value, AllBuildingsData& record,
                                            Notes* notes = nullptr);
    static Platform::Data::Status FromValue(const Platform::Data::NrbfObject& value, WorldData& record,
                                            Notes* notes = nullptr);
    static Platform::Data::Status FromValue(const Platform::Data::NrbfObject& value, AllPeoplesData& record,
                                            Notes* notes = nullptr);

    template <typename T>
    static Platform::Data::Result<std::vector<uint8_t>> Encode(const T& record);

    // Reads a file's bytes into a new record. A stream whose root is another save record fails
    // with the cast error. Corrections go to `notes` (see FromValue).
    template <typename T>
    static Platform::Data::Result<std::shared_ptr<T>> Decode(const uint8_t* data, size_t size, Notes* notes = nullptr);

    // Reads any of the four records, for the save tools.
    static Platform::Data::Result<Platform::Data::NrbfObjectPtr> DecodeAny(const uint8_t* data, size_t size);
};

template <>
const char* SaveFormat::ClassName<SettingData>();
template <>
const char* SaveFormat::ClassName<AllBuildingsData>();
template <>
const char* SaveFormat::ClassName<WorldData>();
template <>
const char* SaveFormat::ClassName<AllPeoplesData>();

}  // namespace Morlun::GameData::Loader
