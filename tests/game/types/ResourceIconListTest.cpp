/*
 * Checks that icon records are parsed from JSON text or a file, looked up by resource type, and
 * refused with a precise message when malformed. Parsing yields either a list or an error text, so
 * the tests check the result before reading its value. The last test holds the shipped asset
 * against the resource type enumeration.
 */
#include "game/types/ResourceIconList.hpp"

#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

TEST(ResourceIconListTest, LookupGivesTheFirstRecordAndDefaultsTheSize) {
    auto list = ResourceIconList::FromJsonText(R"({ "resourceIcons": [
        { "resourceType": "Wood", "icon": "icon_wood", "correctSize": 1.5 },
        { "resourceType": "Wood", "icon": "icon_other" },
        { "resourceType": "Rock", "icon": "icon_rock" } ] })",
                                               "icons.json");
    ASSERT_TRUE(list) << list.Error();
    // Wood is listed twice and the earlier record wins. Rock gives no correctSize and falls back
    // to 1, as does an icon built without one.
    EXPECT_EQ(list.Value().GetIconByType(ResourceType::Wood).Icon(), "icon_wood");
    EXPECT_EQ(list.Value().GetIconByType(ResourceType::Wood).CorrectSize(), 1.5f);
    EXPECT_EQ(list.Value().GetIconByType(ResourceType::Rock).CorrectSize(), 1.0f);
    EXPECT_EQ(ResourceIcon(ResourceType::Eat, "icon_food").CorrectSize(), 1.0f);
}

TEST(ResourceIconListTest, AMissingTypeIsAnErrorNamingTheType) {
    Platform::Testing::TestWorld world;
    auto list = ResourceIconList::FromJsonText(
        R"({ "resourceIcons": [ { "resourceType": "Wood", "icon": "icon_wood" } ] })", "icons.json");
    ASSERT_TRUE(list);
    // The lookup still returns a usable icon, with an empty name and size 1, and reports the gap
    // only through the error log. The file name passed at parsing appears in that line.
    const ResourceIcon& icon = list.Value().GetIconByType(ResourceType::Ore);
    EXPECT_TRUE(icon.Icon().empty());
    EXPECT_EQ(icon.CorrectSize(), 1.0f);
    EXPECT_TRUE(
        world.HasLine(Platform::LogLevel::Error, "ResourceIconList (icons.json): no icon for resource type Ore"));
}

TEST(ResourceIconListTest, ABadAssetIsRefusedWithWhereItIsWrong) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Each message gives the file, then the path to the faulty field, with records counted from 0:
    // a second record without an icon is reported as resourceIcons[1].icon. A correctSize of 0 is
    // refused, although leaving the field out is allowed.
    const Case cases[] = {
        {"{ nope", "icons.json: not valid JSON"},
        {R"({ "icons": [] })", "icons.json: resourceIcons: an array of icon records is required"},
        {R"({ "resourceIcons": [ 3 ] })", "icons.json: resourceIcons[0]: an object is required"},
        {R"({ "resourceIcons": [ { "resourceType": "Stone", "icon": "x" } ] })",
         "icons.json: resourceIcons[0].resourceType: unknown resource type \"Stone\""},
        {R"({ "resourceIcons": [ { "resourceType": "Wood", "icon": "a" }, { "resourceType": "Rock" } ] })",
         "icons.json: resourceIcons[1].icon: a sprite name is required"},
        {R"({ "resourceIcons": [ { "resourceType": "Wood", "icon": "a", "correctSize": 0 } ] })",
         "icons.json: resourceIcons[0].correctSize: a positive number is required"},
    };
    for (const Case& c : cases) {
        auto list = ResourceIconList::FromJsonText(c.text, "icons.json");
        ASSERT_FALSE(list) << c.text;
        EXPECT_EQ(list.Error(), c.error);
    }
    EXPECT_EQ(ResourceIconList::LoadFile("/nonexistent/icons.json").Error(),
              "cannot open /nonexistent/icons.json: No such file or directory");
}

TEST(ResourceIconListTest, TheShippedAssetHasAnIconForEveryCountableType) {
    auto list = ResourceIconList::LoadFile(std::string(QS_SOURCE_DIR) + "/assets/data/ResourceIconList.json");
    ASSERT_TRUE(list) << list.Error();
    for (const auto& [name, type] : EnumNames(ResourceType{})) {
        bool found = false;
        // The records are searched directly because GetIconByType returns an icon even for a
        // missing type. EnumNames leaves out None, so no icon is asked for it.
        for (const ResourceIcon& icon : list.Value().resourceIcons) found = found || icon.ResourceType() == type;
        EXPECT_TRUE(found) << "no icon for " << name << ": add a record for it to assets/data/ResourceIconList.json";
    }
}
