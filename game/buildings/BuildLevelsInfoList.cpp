#include "game/buildings/BuildLevelsInfoList.hpp"

#include "game/buildings/BaseBuilding.hpp"
#include "game/types/ResourceIconList.hpp"
#include "platform/scene/Engine.hpp"

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <sstream>

namespace {

using ListResult = Platform::Data::Result<std::shared_ptr<BuildLevelsInfoList>>;
using nlohmann::json;

// The level lists read by the running game, by normalised path. A list is registered before its
// levels are read, so two buildings that require each other resolve to one another.
class LevelListLibrary final : public Platform::EngineService {
public:
    std::map<std::string, std::shared_ptr<BuildLevelsInfoList>> lists;
};

struct Reader {
    const std::string& source;
    const std::string& baseDirectory;
    std::string error;

    bool Fail(const std::string& path, const std::string& what) {
        error = source + ": " + path + ": " + what;
        return false;
    }

    bool String(const json& object, const char* key, const std::string& path, std::string& out) {
        auto it = object.find(key);
        if (it == object.end()) return true;
        if (!it->is_string()) return Fail(path + key, "a text is required");
        out = it->get<std::string>();
        return true;
    }
    bool Number(const json& object, const char* key, const std::string& path, float& out, bool positive) {
        auto it = object.find(key);
        if (it == object.end()) return true;
        if (!it->is_number() || (positive && it->get<double>() <= 0.0) || (!positive && it->get<double>() < 0.0))
            return Fail(path + key, positive ? "a positive number is required" : "a number of at least 0 is required");
        out = it->get<float>();
        return true;
    }

    bool Requirement(const json& record, const std::string& path, RequiredResourceCount& out) {
        if (!record.is_object()) return Fail(path, "an object is required");
        auto type = record.find("resourceType");
        if (type == record.end() || !type->is_string())
            return Fail(path + ".resourceType", "a resource type name is required");
        std::optional<ResourceType> parsed;
        for (int i = 0; i <= static_cast<int>(ResourceType::Eat); ++i)
            if (type->get<std::string>() == ResourceIconList::TypeName(static_cast<ResourceType>(i)))
                parsed = static_cast<ResourceType>(i);
        if (!parsed) return Fail(path + ".resourceType", "unknown resource type \"" + type->get<std::string>() + "\"");
        auto count = record.find("count");
        // A requirement of 0 would never land a unit, so its level would never start building.
        if (count == record.end() || !count->is_number_integer() || count->get<long long>() < 1 ||
            count->get<long long>() > 1000000)
            return Fail(path + ".count", "a whole number from 1 to 1000000 is required");
        out = RequiredResourceCount(*parsed, static_cast<int>(count->get<long long>()));
        return true;
    }

    bool Level(const json& record, const std::string& path, BuildLevelInfo& out) {
        if (!record.is_object()) return Fail(path, "an object is required");
        auto required = record.find("requiredResources");
        if (required == record.end() || !required->is_array() || required->empty())
            return Fail(path + ".requiredResources", "a non-empty array of requirements is required");
        for (size_t i = 0; i < required->size(); ++i) {
            RequiredResourceCount requirement;
            if (!Requirement((*required)[i], path + ".requiredResources[" + std::to_string(i) + "]", requirement))
                return false;
            out.requiredResources.push_back(requirement);
        }
        if (!Number(record, "buildTime", path + ".", out.buildTime, false)) return false;
        auto level = record.find("requiredLevel");
        if (level != record.end()) {
            if (!level->is_number_integer() || level->get<long long>() < 0 || level->get<long long>() > 1000000)
                return Fail(path + ".requiredLevel", "a whole number of at least 0 is required");
            out.requiredLevel = static_cast<int>(level->get<long long>());
        }
        auto building = record.find("reqiuredBuilding");
        if (building != record.end() && !building->is_null()) {
            if (!building->is_string()) return Fail(path + ".reqiuredBuilding", "a level list file name is required");
            std::string file = (std::filesystem::path(baseDirectory) / building->get<std::string>()).generic_string();
            ListResult other = BuildLevelsInfoList::LoadFile(file);
            if (!other) return Fail(path + ".reqiuredBuilding", other.Error());
            out.reqiuredBuilding = other.Value();
        }
        return true;
    }

    bool List(const json& root, BuildLevelsInfoList& out) {
        if (!root.is_object()) return Fail("(top)", "an object is required");
        if (!String(root, "buildingName", "", out.buildingName)) return false;
        if (!String(root, "buildingSummary", "", out.buildingSummary)) return false;
        if (!String(root, "spriteIcon", "", out.spriteIcon)) return false;
        if (!Number(root, "iconScale", "", out.iconScale, true)) return false;
        if (!Number(root, "resourceCoefPerOverlevel", "", out.resourceCoefPerOverlevel, false)) return false;
        if (!Number(root, "buildTimeCoefPerOverlevel", "", out.buildTimeCoefPerOverlevel, false)) return false;
        auto unlimited = root.find("unlimitedUpgrades");
        if (unlimited != root.end()) {
            if (!unlimited->is_boolean()) return Fail("unlimitedUpgrades", "true or false is required");
            out.unlimitedUpgrades = unlimited->get<bool>();
        }
        auto levels = root.find("buildLevelInfos");
        if (levels == root.end() || !levels->is_array() || levels->empty())
            return Fail("buildLevelInfos", "a non-empty array of level descriptions is required");
        for (size_t i = 0; i < levels->size(); ++i) {
            BuildLevelInfo level;
            if (!Level((*levels)[i], "buildLevelInfos[" + std::to_string(i) + "]", level)) return false;
            out.buildLevelInfos.push_back(std::move(level));
        }
        return true;
    }
};

bool Parse(const std::string& text, const std::string& sourceName, const std::string& baseDirectory,
           BuildLevelsInfoList& out, std::string& error) {
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        error = sourceName + ": not valid JSON";
        return false;
    }
    Reader reader{sourceName, baseDirectory, {}};
    if (reader.List(root, out)) return true;
    error = reader.error;
    return false;
}

// Single precision in the order count x coefficient x levels beyond, halves away from zero. A
// product beyond the int range stays at its end instead of wrapping to a negative requirement.
int GrowCount(int count, float coef, int64_t over) {
    float value = static_cast<float>(count) * coef;
    value = std::round(value * static_cast<float>(over));
    if (!(value < 2147483648.0f)) return std::numeric_limits<int>::max();
    if (value < -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

}  // namespace

ListResult BuildLevelsInfoList::FromJsonText(const std::string& text, const std::string& sourceName,
                                             const std::string& baseDirectory) {
    auto list = std::make_shared<BuildLevelsInfoList>();
    std::string error;
    if (!Parse(text, sourceName, baseDirectory, *list, error)) return ListResult::Fail(error);
    return ListResult::Ok(std::move(list));
}

ListResult BuildLevelsInfoList::LoadFile(const std::string& path) {
    std::string key = std::filesystem::path(path).lexically_normal().generic_string();
    LevelListLibrary& library = Platform::Engine::Current().Service<LevelListLibrary>();
    auto known = library.lists.find(key);
    if (known != library.lists.end()) return ListResult::Ok(known->second);

    std::ifstream file(key, std::ios::binary);
    if (!file) return ListResult::Fail(key + ": cannot be read");
    std::stringstream text;
    text << file.rdbuf();
    auto list = std::make_shared<BuildLevelsInfoList>();
    library.lists[key] = list;
    std::string error;
    if (!Parse(text.str(), key, std::filesystem::path(key).parent_path().generic_string(), *list, error)) {
        library.lists.erase(key);
        return ListResult::Fail(error);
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
