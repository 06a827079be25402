/*
 * Builds the worker upgrade price list from JSON, given as text or as a file. Both entry points
 * pass the data reader a callback that fills a local list entry by entry, and the status of the
 * read then decides whether the caller gets that list or only the error. A list left half filled
 * by a failure is therefore not handed out.
 */
#include "game/people/upgrades/PeoplesUpgradeCostList.hpp"

#include "platform/data/DataFile.hpp"

#include <cstdint>
#include <optional>

namespace {

using ListResult = Platform::Data::Result<PeoplesUpgradeCostList>;
using Platform::Data::DataNode;

// The copy into a std::string supplies the terminating zero that a string_view need not have and
// the name comparison relies on.
std::optional<PeopleUpgradeType> ParseType(std::string_view name) {
    PeopleUpgradeType type = PeopleUpgradeType::None;
    if (!ParsePeopleUpgradeType(std::string(name).c_str(), type)) return std::nullopt;
    return type;
}

PeopleUpgradeInfo ReadEntry(const DataNode& record) {
    record.RequireObject();
    PeopleUpgradeInfo info;
    // The name is read without a fallback, while the optional fields pass the value
    // PeopleUpgradeInfo starts with; a default is changed there, not here.
    info.upgradeName = record.GetText("upgradeName");
    info.upgradeSummary = record.GetText("upgradeSummary", info.upgradeSummary);
    info.spriteIcon = record.GetText("spriteIcon", info.spriteIcon);
    info.upgradeType = record.GetEnum("upgradeType", ParseType, "upgrade type");
    // A purchase of a level that nothing reads would take the player's food for nothing.
    if (info.upgradeType == PeopleUpgradeType::None || info.upgradeType == PeopleUpgradeType::FishingSpeed)
        record.Child("upgradeType")
            .Fail(std::string(PeopleUpgradeTypeName(info.upgradeType)) + " has no effect in the game and is not sold");
    info.iconScale = record.GetFloat("iconScale", info.iconScale, DataNode::Bound::Positive);
    // Array order is level order: [10, 20, 40] makes the step from level 0 cost 10 and the step
    // from level 2 cost 40. The lower bound of 0 keeps prices apart from the -1 by which GetCost
    // reports a step that cannot be bought.
    for (const DataNode& cost : record.GetArray("costs", "prices", false))
        info.costs.push_back(cost.AsInt(0, INT32_MAX));
    info.unlimitedUpgrades = record.GetBool("unlimitedUpgrades", info.unlimitedUpgrades);
    info.overlevelCoeff = record.GetFloat("overlevelCoeff", info.overlevelCoeff, DataNode::Bound::AtLeastZero);
    return info;
}

void ReadList(const DataNode& root, PeoplesUpgradeCostList& out) {
    root.RequireObject();
    for (const DataNode& record : root.GetArray("peopleUpgrades", "upgrade entries", false))
        out.peopleUpgrades.push_back(ReadEntry(record));
}

// Moves the list into the result, so the caller's local is not to be used afterwards.
ListResult Finish(const Platform::Data::Status& read, PeoplesUpgradeCostList& list) {
    if (!read) return ListResult::Fail(read.Error());
    return ListResult::Ok(std::move(list));
}

}  // namespace

ListResult PeoplesUpgradeCostList::FromJsonText(const std::string& text, const std::string& sourceName) {
    PeoplesUpgradeCostList list;
    const auto read =
        Platform::Data::ReadDataText(text, sourceName, [&](const DataNode& root) { ReadList(root, list); });
    return Finish(read, list);
}

ListResult PeoplesUpgradeCostList::LoadFile(const std::string& path) {
    PeoplesUpgradeCostList list;
    const auto read = Platform::Data::ReadDataFile(path, [&](const DataNode& root) { ReadList(root, list); });
    return Finish(read, list);
}
