/*
 * Separates stored preference values into those of a village and those of an installation, checks
 * them, and converts them to and from JSON. StaysWithDevice draws the line that VillageOnly,
 * DeviceOnly and Check follow. Outgoing values pass through VillageOnly and then ToJson; incoming
 * ones get their kinds back in FromJson, are held to the limits by Check, and are joined by
 * Installed with what the target keeps. FromJson does not call Check, so a caller has to run both.
 * No state is kept between calls.
 */
#include "game/persistence/VillageValues.hpp"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <set>

namespace Morlun::GameData::Loader {
namespace {

using Kind = Platform::PrefsStore::Value::Kind;
using Platform::Data::Status;

constexpr size_t kMaxKeyBytes = 200;
constexpr size_t kMaxTextBytes = size_t{1} << 20;
// Applied in FromJson as well as in Check, so values that did not come from JSON meet the same
// limit.
constexpr size_t kMaxValues = 1000;
constexpr size_t kMaxGrantedIds = 100000;

enum class Shape { Count, Bool, Range, IdList };
// Check uses `low` and `high` only for Count and Range. An entry that leaves them out gets 0 to
// 2147483647.
struct KnownKey {
    const char* key;
    Shape shape;
    int32_t low = 0;
    int32_t high = std::numeric_limits<int32_t>::max();
};

// The values the game reads, with the ranges it can use. Counts of units, airdrops and money are
// never negative; the tutorial has nine goals.
const KnownKey kKnown[] = {
    {"TutorialProgress", Shape::Range, 0, 9},
    {"TutorialOrdersAlone", Shape::Count},
    {"AwailableAirDropsCount", Shape::Count},
    {"WoodCount", Shape::Count},
    {"RockCount", Shape::Count},
    {"OreCount", Shape::Count},
    {"FoodCount", Shape::Count},
    {"MoneyCount", Shape::Count},
    {"EnableAds", Shape::Bool},
    {"EnableForceAds", Shape::Bool},
    {"Setting.AwayProgress", Shape::Bool},
    {"IAP.GrantedTransactions", Shape::IdList},
};

// The words are the same as the tags ToJson writes, so a message names a kind as it appears in the
// JSON.
const char* KindName(Kind kind) {
    switch (kind) {
        case Kind::Int:
            return "int";
        case Kind::Float:
            return "float";
        case Kind::String:
            return "string";
    }
    return "?";
}

// Null means the key is not in the table, which Check treats as having no further rule, not as an
// error. The pointer leads into a constant table and stays valid.
const KnownKey* Known(const std::string& key) {
    for (const KnownKey& known : kKnown)
        if (key == known.key) return &known;
    return nullptr;
}

// ["a", "b"] and [] pass; [1] fails, and so does text that is not JSON, because parsing it without
// exceptions gives a value that is not an array.
Status CheckIds(const std::string& key, const std::string& text) {
    const nlohmann::json ids = nlohmann::json::parse(text, nullptr, false);
    if (!ids.is_array()) return Status::Fail("the value " + key + " is not a list of transaction ids");
    if (ids.size() > kMaxGrantedIds) return Status::Fail("the value " + key + " holds too many transaction ids");
    for (const nlohmann::json& id : ids)
        if (!id.is_string()) return Status::Fail("the value " + key + " holds something other than a transaction id");
    return Status::Ok();
}

// Lenient where CheckIds is strict: a missing value, another kind or bad JSON gives an empty set,
// and entries that are not strings are passed over. Installed can therefore use it on current
// values that nobody has checked. Repeated ids collapse into one.
std::set<std::string> Ids(const Platform::PrefsStore::Value* value) {
    std::set<std::string> ids;
    if (!value || value->kind != Kind::String) return ids;
    const nlohmann::json list = nlohmann::json::parse(value->text, nullptr, false);
    if (!list.is_array()) return ids;
    for (const nlohmann::json& id : list)
        if (id.is_string()) ids.insert(id.get<std::string>());
    return ids;
}

const Platform::PrefsStore::Value* Find(const VillageValues::Values& values, const std::string& key) {
    auto it = values.find(key);
    return it == values.end() ? nullptr : &it->second;
}

}  // namespace

bool VillageValues::StaysWithDevice(const std::string& key) {
    static const std::set<std::string> kDevice = {"GameData.DataVersion", "IAP.IsFirstStart",
                                                  "Analityc.Event_N",     "Analityc.IsFirstPurchase",
                                                  "AnalitycTimer",        "AwayProgress.LastSeen"};
    // A search that may match only at position 0 is a prefix test: "Cheat.Speed" matches,
    // "MyCheat.Speed" does not.
    return key.rfind("Cheat.", 0) == 0 || kDevice.count(key) != 0;
}

// Together with DeviceOnly this splits a map without loss or overlap, since both ask the same test
// and take opposite answers.
VillageValues::Values VillageValues::VillageOnly(const Values& all) {
    Values village;
    for (const auto& [key, value] : all)
        if (!StaysWithDevice(key)) village.emplace(key, value);
    return village;
}

VillageValues::Values VillageValues::DeviceOnly(const Values& all) {
    Values device;
    for (const auto& [key, value] : all)
        if (StaysWithDevice(key)) device.emplace(key, value);
    return device;
}

Status VillageValues::Check(const Values& village) {
    if (village.size() > kMaxValues) return Status::Fail("it holds too many stored values");
    for (const auto& [key, value] : village) {
        if (key.empty() || key.size() > kMaxKeyBytes)
            return Status::Fail("a stored value has an empty or overlong key");
        // Installed writes the village's values over the device's, so a device key let through
        // here would replace the installation's own value.
        if (StaysWithDevice(key))
            return Status::Fail("the value " + key + " belongs to an installation, not to a village");
        if (value.kind == Kind::String && value.text.size() > kMaxTextBytes)
            return Status::Fail("the value " + key + " is too long");
        if (value.kind == Kind::Float && !std::isfinite(value.floatValue))
            return Status::Fail("the value " + key + " is not a finite number");
        const KnownKey* known = Known(key);
        // An unlisted key has only the general checks above to pass, so a value the table does not
        // know is carried along, not refused.
        if (!known) continue;
        // Flags and counts are stored as ints, so WoodCount given as the float 12 is refused
        // although the number itself would fit.
        const Kind wanted = known->shape == Shape::IdList ? Kind::String : Kind::Int;
        if (value.kind != wanted)
            return Status::Fail("the value " + key + " is a " + KindName(value.kind) + ", the game reads a " +
                                KindName(wanted));
        switch (known->shape) {
            case Shape::IdList: {
                Status ids = CheckIds(key, value.text);
                if (!ids) return ids;
                break;
            }
            case Shape::Bool:
                if (value.intValue != 0 && value.intValue != 1)
                    return Status::Fail("the value " + key + " is " + std::to_string(value.intValue) +
                                        ", the game reads 0 or 1");
                break;
            case Shape::Count:
            case Shape::Range:
                // TutorialProgress passes at 9 and fails at 10. WoodCount fails at -1, while its
                // upper limit is the largest 32-bit int and cannot be exceeded.
                if (value.intValue < known->low || value.intValue > known->high)
                    return Status::Fail("the value " + key + " is " + std::to_string(value.intValue) +
                                        ", out of the range " + std::to_string(known->low) + " to " +
                                        std::to_string(known->high) + " the game reads");
                break;
        }
    }
    return Status::Ok();
}

// Starts from the device's values alone, not from everything in `current`: a WoodCount of 40 there
// does not survive when the village has no WoodCount.
VillageValues::Values VillageValues::Installed(const Values& current, const Values& village) {
    Values installed = DeviceOnly(current);
    for (const auto& [key, value] : village) installed[key] = value;
    // Taken from `current` because the loop above has already written the village's list, if any,
    // over the one in `installed`.
    std::set<std::string> granted = Ids(Find(current, GrantedTransactionsKey));
    const std::set<std::string> carried = Ids(Find(village, GrantedTransactionsKey));
    // With no ids granted here there is nothing to merge, and the village's list stands as the
    // loop copied it.
    if (granted.empty()) return installed;
    // Ids a and b here and b and c in the village give a, b and c, so an id granted here stays
    // recorded whichever village is installed.
    granted.insert(carried.begin(), carried.end());
    Platform::PrefsStore::Value merged;
    merged.kind = Kind::String;
    merged.text = nlohmann::json(std::vector<std::string>(granted.begin(), granted.end())).dump();
    installed[GrantedTransactionsKey] = merged;
    return installed;
}

// Each value is wrapped in an object whose single key names its kind, as in {"int": 12}, so that
// FromJson need not guess the kind from how a number is spelled. Nothing is filtered here;
// VillagePackage::Write applies VillageOnly first.
std::string VillageValues::ToJson(const Values& values) {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [key, value] : values) {
        switch (value.kind) {
            case Kind::Int:
                out[key] = {{"int", value.intValue}};
                break;
            case Kind::Float:
                out[key] = {{"float", value.floatValue}};
                break;
            case Kind::String:
                out[key] = {{"string", value.text}};
                break;
        }
    }
    return out.dump(2) + "\n";
}

Platform::Data::Result<VillageValues::Values> VillageValues::FromJson(const std::string& text) {
    using Outcome = Platform::Data::Result<Values>;
    const nlohmann::json in = nlohmann::json::parse(text, nullptr, false);
    if (!in.is_object()) return Outcome::Fail("its stored values are not a JSON object");
    if (in.size() > kMaxValues) return Outcome::Fail("it holds too many stored values");
    Values values;
    for (const auto& [key, entry] : in.items()) {
        // Exactly one member is required: an empty object would leave begin() with nothing to
        // read, and with two the kind would be ambiguous.
        if (!entry.is_object() || entry.size() != 1)
            return Outcome::Fail("the stored value " + key + " is not one kind and its value");
        const std::string& kind = entry.begin().key();
        const nlohmann::json& raw = entry.begin().value();
        Platform::PrefsStore::Value value;
        // An int of 2147483648 is refused instead of being wrapped to a negative number, and 3.0
        // is refused because the parser holds it as a float.
        if (kind == "int" && raw.is_number_integer() && raw.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
            raw.get<int64_t>() <= std::numeric_limits<int32_t>::max()) {
            value.kind = Kind::Int;
            value.intValue = static_cast<int32_t>(raw.get<int64_t>());
        } else if (kind == "float" && raw.is_number()) {
            // Whole numbers are accepted too: {"float": 1} is read as 1.0, since the tag decides
            // the kind.
            value.kind = Kind::Float;
            value.floatValue = raw.get<float>();
        } else if (kind == "string" && raw.is_string()) {
            value.kind = Kind::String;
            value.text = raw.get<std::string>();
        } else {
            return Outcome::Fail("the stored value " + key + " is not a 32-bit int, a float or a string");
        }
        values.emplace(key, std::move(value));
    }
    return Outcome::Ok(std::move(values));
}

}  // namespace Morlun::GameData::Loader
