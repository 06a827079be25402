/*
 * Exercises schema checking, the writer's refusals, the reader's slot limit and the text form of
 * floats. TestSchema supplies a resolved schema from which the writer and reader tests make a
 * Holder object, fill its members by position and write it. Expected failures are matched on the
 * error text, so that the right check is known to have refused.
 */
#include "platform/data/NrbfJson.hpp"
#include "platform/data/NrbfReader.hpp"
#include "platform/data/NrbfWriter.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace Platform::Data;

namespace {

// A small library of its own: a holder with an array of items and a list of items.
std::unique_ptr<NrbfSchema> TestSchema() {
    auto schema = std::make_unique<NrbfSchema>("Test, Version=1.0.0.0");
    schema->AddRecord("Item", {{"value", NrbfMemberType::Int32, "", nullptr}});
    // AddList returns the name of the list class it made, which Holder's second member then refers
    // to.
    const std::string list = schema->AddList("Item");
    schema->AddRecord(
        "Holder", {{"items", NrbfMemberType::Array, "Item", nullptr}, {"list", NrbfMemberType::Object, list, nullptr}});
    EXPECT_TRUE(schema->Resolve());
    return schema;
}

TEST(NrbfSchema, ResolveRefusesUnknownClassesAndCycles) {
    NrbfSchema unknown("L");
    unknown.AddRecord("A", {{"b", NrbfMemberType::Object, "B", nullptr}});
    EXPECT_EQ(unknown.Resolve().Error(), "A.b names the unknown class B");

    NrbfSchema cycle("L");
    cycle.AddRecord("A", {{"b", NrbfMemberType::Object, "B", nullptr}});
    // The way back to A runs through an array member, which counts as containment just as a direct
    // object member does.
    cycle.AddRecord("B", {{"a", NrbfMemberType::Array, "A", nullptr}});
    EXPECT_EQ(cycle.Resolve().Error(), "class A can contain itself");
}

TEST(NrbfWriter, RefusesValuesThatDoNotFitTheSchema) {
    auto schema = TestSchema();
    NrbfObjectPtr holder = NrbfObject::Make(*schema->Find("Holder"));
    // Member 0 is declared as an array of Item, so an integer must be refused.
    holder->Members[0] = int32_t{3};
    EXPECT_EQ(NrbfWriter::Write(*schema, *holder).Error(), "Holder.items must hold Item[]");

    NrbfObjectPtr list = NrbfObject::Make(*holder->Class->Members[1].Target);
    auto items = std::make_shared<NrbfArray>();
    items->ElementClass = schema->Find("Item");
    // Two null elements give a capacity of 2, while the list below claims a size of 3.
    items->Elements.resize(2);
    list->Members = {items, int32_t{3}, int32_t{0}};
    // The empty value puts null in the first member, replacing the bad integer so that only the
    // list's size is left to refuse.
    holder->Members = {std::monostate{}, list};
    EXPECT_NE(NrbfWriter::Write(*schema, *holder).Error().find("._size 3 is outside the capacity 2"),
              std::string::npos);
}

TEST(NrbfReader, NullRunsCountAgainstTheSlotLimit) {
    auto schema = TestSchema();
    NrbfObjectPtr holder = NrbfObject::Make(*schema->Find("Holder"));
    auto items = std::make_shared<NrbfArray>();
    items->ElementClass = schema->Find("Item");
    items->Elements.resize(5000);  // one ObjectNullMultiple record
    holder->Members[0] = items;
    auto bytes = NrbfWriter::Write(*schema, *holder);
    ASSERT_TRUE(bytes) << bytes.Error();
    EXPECT_TRUE(NrbfReader::Read(*schema, bytes.Value().data(), bytes.Value().size()));
    NrbfReadLimits limits;
    // One below the 5000 nulls. The same bytes were read under the default limits just before, so
    // the limit alone causes the refusal.
    limits.MaxSlots = 4999;
    auto refused = NrbfReader::Read(*schema, bytes.Value().data(), bytes.Value().size(), limits);
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.Error().find("array length 5000 exceeds the 4999 array slots"), std::string::npos);
}

TEST(NrbfJson, FloatTextIsTheShortestThatReadsBack) {
    const std::vector<std::pair<float, const char*>> cases = {
        {1.0f, "1.0"},
        {0.35f, "0.35"},
        {0.8f, "0.8"},
        {-0.0f, "-0.0"},
        {1e20f, "1E+20"},
        {1e-45f, "1E-45"},
        {123456.79f, "123456.79"},
        {16777216.0f, "16777216.0"},
        {0.0001f, "0.0001"},
        {1e-5f, "1E-05"},
        {INFINITY, "Infinity"},
        {NAN, "NaN"},
    };
    // Comparing text also tells -0.0 from 0.0 and lets NaN be checked, neither of which works by
    // comparing floats.
    for (const auto& [value, text] : cases) EXPECT_EQ(NrbfJson::FloatText(value), text) << text;
}

}  // namespace
