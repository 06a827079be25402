#include "game/people/upgrades/PeoplesUpgradeCostList.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <fstream>
#include <sstream>

namespace {

using ListResult = Platform::Data::Result<PeoplesUpgradeCostList>;

// Reads one entry; an empty return means it was good, else the message (without the source).
std::string ReadEntry(const nlohmann::json& record, const std::string& at, PeopleUpgradeInfo& info) {
    if (!record.is_object()) return at + ": an object is required";
    auto text = [&](const char* key, std::string& out, bool required) -> std::string {
        auto it = record.find(key);
        if (it == record.end()) return required ? at + "." + key + ": a text is required" : "";
        if (!it->is_string()) return at + "." + key + ": a text is required";
        out = it->get<std::string>();
        return "";
    };
    if (auto error = text("upgradeName", info.upgradeName, true); !error.empty()) return error;
    if (auto error = text("upgradeSummary", info.upgradeSummary, false); !error.empty()) return error;
    if (auto error = text("spriteIcon", info.spriteIcon, false); !error.empty()) return error;

    auto type = record.find("upgradeType");
    if (type == record.end() || !type->is_string()) return at + ".upgradeType: an upgrade type name is required";
    const std::string typeName = type->get<std::string>();
    if (!ParsePeopleUpgradeType(typeName.c_str(), info.upgradeType))
        return at + ".upgradeType: unknown upgrade type \"" + typeName + "\"";

    if (auto scale = record.find("iconScale"); scale != record.end()) {
        if (!scale->is_number()) return at + ".iconScale: a number is required";
        info.iconScale = scale->get<float>();
    }
    auto costs = record.find("costs");
    if (costs == record.end() || !costs->is_array()) return at + ".costs: an array of prices is required";
    for (size_t i = 0; i < costs->size(); ++i) {
        const nlohmann::json& cost = (*costs)[i];
        if (!cost.is_number_integer() || cost.get<int64_t>() < 0 || cost.get<int64_t>() > INT32_MAX)
            return at + ".costs[" + std::to_string(i) + "]: a price of 0 or more is required";
        info.costs.push_back(cost.get<int>());
    }
    if (auto unlimited = record.find("unlimitedUpgrades"); unlimited != record.end()) {
        if (!unlimited->is_boolean()) return at + ".unlimitedUpgrades: true or false is required";
        info.unlimitedUpgrades = unlimited->get<bool>();
    }
    if (auto coeff = record.find("overlevelCoeff"); coeff != record.end()) {
        if (!coeff->is_number() || coeff->get<double>() < 0)
            return at + ".overlevelCoeff: a number of 0 or more is required";
        info.overlevelCoeff = coeff->get<float>();
    }
    return "";
}

}  // namespace

ListResult PeoplesUpgradeCostList::FromJsonText(const std::string& text, const std::string& sourceName) {
    nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded()) return ListResult::Fail(sourceName + ": not valid JSON");
    if (!root.is_object() || !root.contains("peopleUpgrades") || !root["peopleUpgrades"].is_array())
        return ListResult::Fail(sourceName + ": peopleUpgrades: an array of upgrade entries is required");
    PeoplesUpgradeCostList list;
    const nlohmann::json& records = root["peopleUpgrades"];
    for (size_t i = 0; i < records.size(); ++i) {
        PeopleUpgradeInfo info;
        std::string error = ReadEntry(records[i], "peopleUpgrades[" + std::to_string(i) + "]", info);
        if (!error.empty()) return ListResult::Fail(sourceName + ": " + error);
        list.peopleUpgrades.push_back(std::move(info));
    }
    return ListResult::Ok(std::move(list));
}

ListResult PeoplesUpgradeCostList::LoadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return ListResult::Fail(path + ": cannot be read");
    std::ostringstream text;
    text << file.rdbuf();
    return FromJsonText(text.str(), path);
}
