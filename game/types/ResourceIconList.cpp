#include "game/types/ResourceIconList.hpp"

#include "platform/core/Log.hpp"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace {

constexpr ResourceType kTypes[] = {ResourceType::Wood,  ResourceType::Rock, ResourceType::Ore,
                                   ResourceType::Metal, ResourceType::Eat,  ResourceType::None};

using IconResult = Platform::Data::Result<ResourceIconList>;

IconResult Fail(const std::string& source, const std::string& path, const std::string& what) {
    return IconResult::Fail(source + ": " + path + ": " + what);
}

}  // namespace

const char* ResourceIconList::TypeName(ResourceType resourceType) {
    switch (resourceType) {
        case ResourceType::Wood:
            return "Wood";
        case ResourceType::Rock:
            return "Rock";
        case ResourceType::Ore:
            return "Ore";
        case ResourceType::Metal:
            return "Metal";
        case ResourceType::Eat:
            return "Eat";
        case ResourceType::None:
            return "None";
    }
    return "?";
}

IconResult ResourceIconList::FromJsonText(const std::string& text, const std::string& sourceName) {
    nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded()) return IconResult::Fail(sourceName + ": not valid JSON");
    if (!root.is_object() || !root.contains("resourceIcons") || !root["resourceIcons"].is_array())
        return Fail(sourceName, "resourceIcons", "an array of icon records is required");

    ResourceIconList list;
    list._sourceName = sourceName;
    const nlohmann::json& records = root["resourceIcons"];
    for (size_t i = 0; i < records.size(); ++i) {
        const nlohmann::json& record = records[i];
        std::string at = "resourceIcons[" + std::to_string(i) + "]";
        if (!record.is_object()) return Fail(sourceName, at, "an object is required");

        auto type = record.find("resourceType");
        if (type == record.end() || !type->is_string())
            return Fail(sourceName, at + ".resourceType", "a resource type name is required");
        const ResourceType* found = nullptr;
        for (const ResourceType& candidate : kTypes)
            if (type->get<std::string>() == TypeName(candidate)) found = &candidate;
        if (!found)
            return Fail(sourceName, at + ".resourceType", "unknown resource type \"" + type->get<std::string>() + "\"");

        auto icon = record.find("icon");
        if (icon == record.end() || !icon->is_string() || icon->get<std::string>().empty())
            return Fail(sourceName, at + ".icon", "a sprite name is required");

        float correctSize = 1.0f;
        if (auto size = record.find("correctSize"); size != record.end()) {
            if (!size->is_number() || !(size->get<float>() > 0.0f))
                return Fail(sourceName, at + ".correctSize", "a positive number is required");
            correctSize = size->get<float>();
        }
        list.resourceIcons.emplace_back(*found, icon->get<std::string>(), correctSize);
    }
    return IconResult::Ok(std::move(list));
}

IconResult ResourceIconList::LoadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return IconResult::Fail(path + ": cannot be read");
    std::ostringstream text;
    text << file.rdbuf();
    return FromJsonText(text.str(), path);
}

const ResourceIcon& ResourceIconList::GetIconByType(ResourceType resourceType) const {
    for (const ResourceIcon& icon : resourceIcons)
        if (icon.ResourceType() == resourceType) return icon;
    static const ResourceIcon missing;
    Platform::Log::Error(std::string("ResourceIconList") + (_sourceName.empty() ? "" : " (" + _sourceName + ")") +
                         ": no icon for resource type " + TypeName(resourceType));
    return missing;
}
