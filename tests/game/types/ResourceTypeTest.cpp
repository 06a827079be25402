/*
 * Guards the resource type table and what is derived from it: the enumeration written to saves,
 * the list of stored types, the name lookups and the names offered to scene fields. The derived
 * lists are tried on the real table and on a copy with one more type. The last test reads the
 * units scene to see that each type except None can appear as a unit and in a reward pile.
 */
#include "game/types/ResourceType.hpp"

#include "game/persistence/SaveFormat.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

using Morlun::GameData::Loader::SaveFormat;

namespace {

std::vector<std::string> Names(const std::vector<ResourceTypeInfo>& entries) {
    std::vector<std::string> names;
    for (const ResourceTypeInfo& entry : entries) names.emplace_back(entry.name);
    return names;
}

}  // namespace

// The save files store a type as its number, and the enumeration's names are written into every
// world file: the table stays in number order, each number once.
TEST(ResourceTypeTest, TheTableIsInTheOrderOfTheStoredNumbers) {
    for (size_t i = 0; i < std::size(kResourceTypes); ++i)
        EXPECT_EQ(static_cast<size_t>(kResourceTypes[i].type), i)
            << kResourceTypes[i].name << " is listed out of the order of its number: a new type takes the next "
            << "free number and goes at the end of the table";
    // Written out by hand instead of being built from the table, so that renaming or renumbering a
    // shipped type fails here.
    const std::vector<std::pair<int32_t, std::string>> shipped = {{0, "Wood"},  {1, "Rock"}, {2, "Ore"},
                                                                  {3, "Metal"}, {4, "Eat"},  {5, "None"}};
    EXPECT_EQ(SaveFormat::ResourceTypeEnum(), shipped);
    // Metal and None have numbers in the save enumeration but are not stored types.
    EXPECT_EQ(Names(StoredResourceTypes()), (std::vector<std::string>{"Wood", "Rock", "Ore", "Eat"}));
}

TEST(ResourceTypeTest, NamesReadBackAndTheSceneFieldsRefuseNone) {
    for (const ResourceTypeInfo& entry : kResourceTypes) {
        EXPECT_STREQ(ResourceTypeName(entry.type), entry.name);
        EXPECT_EQ(ParseResourceType(entry.name), entry.type);
    }
    // Parsing is case-sensitive and gives nullopt for an unknown name, while an unknown number is
    // given the name None.
    EXPECT_EQ(ParseResourceType("wood"), std::nullopt);
    EXPECT_STREQ(ResourceTypeName(static_cast<ResourceType>(42)), "None");
    ASSERT_EQ(EnumNames(ResourceType{}).size(), std::size(kResourceTypes) - 1);
    for (const auto& entry : EnumNames(ResourceType{})) EXPECT_NE(entry.value, ResourceType::None);
}

// What adding a type to the table does: every list derived from it picks the type up, and the
// shipped types keep their numbers and names.
TEST(ResourceTypeTest, ATypeAddedToTheTableReachesEveryListDerivedFromIt) {
    // The functions take the table as an argument, so the new type goes into a copy and
    // kResourceTypes stays unchanged.
    std::vector<ResourceTypeInfo> table(std::begin(kResourceTypes), std::end(kResourceTypes));
    // None already holds 5, so 6 is the next free number. The last field is the stored flag, which
    // is switched off further down.
    table.push_back({static_cast<ResourceType>(6), "Crystal", "crystal", true});

    const auto saved = SaveFormat::ResourceTypeEnum(table);
    const auto shipped = SaveFormat::ResourceTypeEnum();
    ASSERT_EQ(saved.size(), shipped.size() + 1);
    EXPECT_TRUE(std::equal(shipped.begin(), shipped.end(), saved.begin()));
    EXPECT_EQ(saved.back(), (std::pair<int32_t, std::string>{6, "Crystal"}));
    EXPECT_EQ(Names(StoredResourceTypes(table)), (std::vector<std::string>{"Wood", "Rock", "Ore", "Eat", "Crystal"}));

    // Clearing the flag takes Crystal out of the stored list again, and the other names keep their
    // order.
    table.back().stored = false;
    EXPECT_EQ(Names(StoredResourceTypes(table)), (std::vector<std::string>{"Wood", "Rock", "Ore", "Eat"}));
}

// The data a unit type needs, beside its icon (tests/game/types/ResourceIconListTest.cpp): a unit
// template in assets/scenes/units.json, and a place in the reward piles' list of templates.
TEST(ResourceTypeTest, EveryUnitTypeHasAUnitTemplateThatRewardPilesCanDrop) {
    std::ifstream in(Platform::Testing::SourcePath("assets/scenes/units.json"));
    const nlohmann::json units = nlohmann::json::parse(in);
    // Maps a resourceType to the name of its unit template. If two templates share a type, the
    // later one replaces the earlier.
    std::map<std::string, std::string> templateOf;
    std::vector<std::string> dropped;
    for (const nlohmann::json& unit : units.at("templates"))
        for (const nlohmann::json& component : unit.value("components", nlohmann::json::array())) {
            if (component.value("type", "") == "BaseResource")
                templateOf[component.value("resourceType", "")] = unit.value("name", "");
            // Assigned, not appended: with several ResourceContainer components, the last one read
            // decides the list.
            if (component.value("type", "") == "ResourceContainer")
                dropped = component.value("resourcesTemplates", std::vector<std::string>{});
        }
    for (const auto& [name, type] : EnumNames(ResourceType{})) {
        SCOPED_TRACE(name);
        // This has to stop the test on a missing type, because the templateOf[name] below would
        // otherwise insert an empty name and search for that.
        ASSERT_TRUE(templateOf.count(name)) << "no unit template in assets/scenes/units.json has a BaseResource of "
                                            << "resourceType \"" << name << "\": copy WoodUnit and set it";
        EXPECT_NE(std::find(dropped.begin(), dropped.end(), templateOf[name]), dropped.end())
            << templateOf[name] << " is missing from the ResourceContainer's resourcesTemplates in "
            << "assets/scenes/units.json, so no reward pile can hold " << name;
    }
}
