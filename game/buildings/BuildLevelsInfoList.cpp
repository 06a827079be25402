#include "game/buildings/BuildLevelsInfoList.hpp"

#include "game/buildings/BaseBuilding.hpp"
#include "game/types/ResourceType.hpp"
#include "platform/data/DataFile.hpp"
#include "platform/scene/Engine.hpp"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <map>
#include <sstream>

namespace {

using ListResult = Platform::Data::Result<std::shared_ptr<BuildLevelsInfoList>>;
using Platform::Data::DataNode;

// The level lists read by the running game, by normalised path. A list is registered before its
// levels are read, so two buildings that require each other resolve to one another.
class LevelListLibrary final : public Platform::EngineService {
public:
    std::map<std::string, std::shared_ptr<BuildLevelsInfoList>> lists;
};

constexpr int64_t kMaxCount = 1000000;

// Single precision in the order count x coefficient x levels beyond, halves away from zero. A
// product beyond the int range stays at its end instead of wrapping to a negative requirement.
int GrowCount(int count, float coef, int64_t over) {
    float value = static_cast<float>(count) * coef;
    value = std::round(value * static_cast<float>(over));
    if (!(value < 2147483648.0f)) return std::numeric_limits<int>::max();
    if (value < -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

RequiredResourceCount ReadRequirement(const DataNode& record) {
    record.RequireObject();
    const ResourceType type = record.GetEnum("resourceType", ParseResourceType, "resource type");
    // "None" means any type in searches; no unit carries it, so it could never be delivered.
    if (type == ResourceType::None) record.Child("resourceType").Fail("None is not the type of a unit");
    // A requirement of 0 would never land a unit, so its level would never start building.
    return RequiredResourceCount(type, record.GetInt("count", 1, kMaxCount));
}

BuildLevelInfo ReadLevel(const DataNode& record, const std::string& baseDirectory) {
    record.RequireObject();
    BuildLevelInfo level;
    for (const DataNode& requirement : record.GetArray("requiredResources", "requirements", true))
        level.requiredResources.push_back(ReadRequirement(requirement));
    level.buildTime = record.GetFloat("buildTime", level.buildTime, DataNode::Bound::AtLeastZero);
    level.requiredLevel = record.GetInt("requiredLevel", level.requiredLevel, 0, kMaxCount);
    if (record.Has("reqiuredBuilding")) {
        const std::string name = record.GetName("reqiuredBuilding", "a level list file name");
        ListResult other =
            BuildLevelsInfoList::LoadFile((std::filesystem::path(baseDirectory) / name).generic_string());
        if (!other) record.Child("reqiuredBuilding").Fail(other.Error());
        level.reqiuredBuilding = other.Value();
    }
    return level;
}

// A growth factor so small that the first level past the authored ones needs 0 of a resource
// would let that level start building with nothing to deliver: refused like a count of 0.
void CheckGrowth(const DataNode& root, const BuildLevelsInfoList& list) {
    if (!list.unlimitedUpgrades) return;
    const std::vector<RequiredResourceCount>& last = list.buildLevelInfos.back().requiredResources;
    for (size_t i = 0; i < last.size(); ++i)
        if (GrowCount(last[i].Count(), list.resourceCoefPerOverlevel, 1) < 1) {
            std::ostringstream what;
            what << list.resourceCoefPerOverlevel << " grows buildLevelInfos[" << list.buildLevelInfos.size() - 1
                 << "].requiredResources[" << i << "] (" << last[i].Count() << " "
                 << ResourceTypeName(last[i].ResourceType()) << ") to 0 past the last level";
            root.Child("resourceCoefPerOverlevel").Fail(what.str());
        }
}

void ReadList(const DataNode& root, const std::string& baseDirectory, BuildLevelsInfoList& out) {
    root.RequireObject();
    out.buildingName = root.GetText("buildingName", out.buildingName);
    out.buildingSummary = root.GetText("buildingSummary", out.buildingSummary);
    out.spriteIcon = root.GetText("spriteIcon", out.spriteIcon);
    out.iconScale = root.GetFloat("iconScale", out.iconScale, DataNode::Bound::Positive);
    out.resourceCoefPerOverlevel =
        root.GetFloat("resourceCoefPerOverlevel", out.resourceCoefPerOverlevel, DataNode::Bound::AtLeastZero);
    out.buildTimeCoefPerOverlevel =
        root.GetFloat("buildTimeCoefPerOverlevel", out.buildTimeCoefPerOverlevel, DataNode::Bound::AtLeastZero);
    out.unlimitedUpgrades = root.GetBool("unlimitedUpgrades", out.unlimitedUpgrades);
    for (const DataNode& level : root.GetArray("buildLevelInfos", "level descriptions", true))
        out.buildLevelInfos.push_back(ReadLevel(level, baseDirectory));
    CheckGrowth(root, out);
}

}  // namespace

ListResult BuildLevelsInfoList::FromJsonText(const std::string& text, const std::string& sourceName,
                                             const std::string& baseDirectory) {
    auto list = std::make_shared<BuildLevelsInfoList>();
    Platform::Data::Status read = Platform::Data::ReadDataText(
        text, sourceName, [&](const DataNode& root) { ReadList(root, baseDirectory, *list); });
    if (!read) return ListResult::Fail(read.Error());
    return ListResult::Ok(std::move(list));
}

ListResult BuildLevelsInfoList::LoadFile(const std::string& path) {
    std::string key = std::filesystem::path(path).lexically_normal().generic_string();
    LevelListLibrary& library = Platform::Engine::Current().Service<LevelListLibrary>();
    auto known = library.lists.find(key);
    if (known != library.lists.end()) return ListResult::Ok(known->second);

    auto list = std::make_shared<BuildLevelsInfoList>();
    library.lists[key] = list;
    const std::string baseDirectory = std::filesystem::path(key).parent_path().generic_string();
    Platform::Data::Status read =
        Platform::Data::ReadDataFile(key, [&](const DataNode& root) { ReadList(root, baseDirectory, *list); });
    if (!read) {
        library.lists.erase(key);
        return ListResult::Fail(read.Error());
    }
    return ListResult::Ok(std::move(list));
}

std::optional<BuildLevelInfo> BuildLevelsInfoList::GetBuildLevelInfo() const {
    BaseBuilding* building = _handledBuilding.Get();
    return GetBuildLevelInfo(building ? building->BuildingLevel() : 0);
}

std::optional<BuildLevelInfo> BuildLevelsInfoList::GetBuildLevelInfo(int buildingLevel) const {
    const int authored = static_cast<int>(buildLevelInfos.size());
    if (buildingLevel < authored) return buildLevelInfos[static_cast<size_t>(buildingLevel)];
    if (!unlimitedUpgrades || authored == 0) return std::nullopt;
    // Linear in the levels beyond the authored ones, always from the last authored level.
    const BuildLevelInfo& last = buildLevelInfos.back();
    const int64_t over = static_cast<int64_t>(buildingLevel) - authored + 1;
    BuildLevelInfo grown;
    for (const RequiredResourceCount& requirement : last.requiredResources)
        grown.requiredResources.emplace_back(requirement.ResourceType(),
                                             GrowCount(requirement.Count(), resourceCoefPerOverlevel, over));
    grown.buildTime = last.buildTime * buildTimeCoefPerOverlevel * static_cast<float>(over);
    return grown;
}

bool BuildLevelsInfoList::HasLevel(int requiredLevel) const {
    BaseBuilding* building = _handledBuilding.Get();
    return (building ? building->BuildingLevel() : 0) >= requiredLevel;
}

void BuildLevelsInfoList::InitHandledBuilding(BaseBuilding& building) {
    _handledBuilding = &building;
}
