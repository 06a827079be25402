/*
 * Checks the save format at two levels: the generic value that DecodeAny reads and NrbfWriter
 * writes, and the typed records of Decode and Encode. Fixtures must pass through the generic
 * value, JSON and typed record without a changed byte. Damaged copies must be refused with a
 * message naming the fault, or still be writable where a flipped byte leaves valid records.
 * Well-formed files with out-of-range values are built from JSON and must decode with the value
 * corrected and one note about it. The damage cases patch fixed offsets, so changing a fixture's
 * layout means revisiting them.
 */
#include "game/persistence/SaveFormat.hpp"

#include "platform/data/NrbfJson.hpp"
#include "platform/data/NrbfWriter.hpp"
#include "tests/game/persistence/FixtureFiles.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>

using namespace Morlun::GameData::Loader;
using Platform::Data::NrbfJson;
using Platform::Data::NrbfWriter;

namespace {

// Decodes into the typed record and encodes it again.
template <typename T>
std::vector<uint8_t> TypedRoundTrip(const std::vector<uint8_t>& bytes) {
    auto record = SaveFormat::Decode<T>(bytes.data(), bytes.size());
    EXPECT_TRUE(record) << record.Error();
    // EXPECT does not stop the function, so this return keeps a failed result from being
    // dereferenced. The empty vector then fails the caller's comparison too.
    if (!record) return {};
    auto encoded = SaveFormat::Encode(*record.Value());
    EXPECT_TRUE(encoded) << encoded.Error();
    return encoded ? encoded.Value() : std::vector<uint8_t>{};
}

// Turns the class name found in a file into the template argument, since the type is known just at
// run time.
std::vector<uint8_t> TypedRoundTrip(const std::string& className, const std::vector<uint8_t>& bytes) {
    if (className == SaveFormat::ClassName<SettingData>()) return TypedRoundTrip<SettingData>(bytes);
    if (className == SaveFormat::ClassName<AllBuildingsData>()) return TypedRoundTrip<AllBuildingsData>(bytes);
    if (className == SaveFormat::ClassName<WorldData>()) return TypedRoundTrip<WorldData>(bytes);
    // Names that match none of the three above land here, so a further record class needs its own
    // line.
    return TypedRoundTrip<AllPeoplesData>(bytes);
}

}  // namespace

// Each fixture takes three routes back to bytes: generic value to writer, JSON to writer, and
// typed decode to encode. The JSON text is also compared, so a mistake shared by reader and writer
// still shows.
TEST(SaveFormat, EveryFixtureReadsToItsJsonAndWritesBackByteForByte) {
    // A fixture added to the folder but not to the list would silently go untested.
    std::set<std::string> inFolder;
    // Throws when the folder does not exist, so a wrong source directory fails the test here.
    for (const auto& entry : std::filesystem::directory_iterator(FixtureFiles::Directory())) {
        // stem() strips the last extension alone: "AllBuildingsData.13.dat" becomes
        // "AllBuildingsData.13", the form used in the list.
        if (entry.path().extension() == ".dat") inFolder.insert(entry.path().stem().string());
    }
    EXPECT_EQ(inFolder, std::set<std::string>(FixtureFiles::Names().begin(), FixtureFiles::Names().end()));

    for (const std::string& name : FixtureFiles::Names()) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> bytes = FixtureFiles::Bytes(name + ".dat");
        const std::string json = FixtureFiles::Text(name + ".json");
        // Bytes() returns nothing for a file it cannot open, so this tells a missing file from one
        // that does not decode.
        ASSERT_FALSE(bytes.empty()) << "missing fixture in " << FixtureFiles::Directory();

        auto value = SaveFormat::DecodeAny(bytes.data(), bytes.size());
        ASSERT_TRUE(value) << value.Error();
        EXPECT_EQ(NrbfJson::Print(*value.Value()), json);

        auto written = NrbfWriter::Write(SaveFormat::Schema(), *value.Value());
        ASSERT_TRUE(written) << written.Error();
        EXPECT_EQ(written.Value(), bytes);

        // The class comes from the value decoded above, because the parser has to be told which
        // record the JSON describes.
        auto parsed = NrbfJson::Parse(*value.Value()->Class, json);
        ASSERT_TRUE(parsed) << parsed.Error();
        auto fromJson = NrbfWriter::Write(SaveFormat::Schema(), *parsed.Value());
        ASSERT_TRUE(fromJson) << fromJson.Error();
        EXPECT_EQ(fromJson.Value(), bytes);

        // The typed path has to keep what the generic one keeps, including details such as list
        // capacity that are part of the bytes.
        EXPECT_EQ(TypedRoundTrip(value.Value()->Class->Name, bytes), bytes);
    }
}

// Ties the constructors' defaults to the golden files: changing a default value or the size of a
// default array breaks the comparison.
TEST(SaveFormat, DefaultRecordsWriteTheDefaultFixtures) {
    EXPECT_EQ(SaveFormat::Encode(SettingData()).Value(), FixtureFiles::Bytes("SettingData.default.dat"));
    EXPECT_EQ(SaveFormat::Encode(AllBuildingsData(1)).Value(), FixtureFiles::Bytes("AllBuildingsData.default.dat"));
    EXPECT_EQ(SaveFormat::Encode(WorldData()).Value(), FixtureFiles::Bytes("WorldData.default.dat"));
    EXPECT_EQ(SaveFormat::Encode(AllPeoplesData()).Value(), FixtureFiles::Bytes("AllPeoplesData.default.dat"));
}

// The bytes hold more of a list than its entries, so the test replays a history of calls instead
// of building the final contents directly.
TEST(SaveFormat, ListKeepsCapacityAndVersionThroughAddsAndRemovals) {
    WorldData world;
    world.WorldLevel = 5;
    world.WorldLevelDatas->at(0) = std::make_shared<WorldResourceLevelData>();
    world.WorldLevelDatas->at(0)->AmountSpentFreeResource = 7;
    RecordList<ResourceCapacity>& list = *world.RewardResources;
    list.Add({ResourceType::Wood, 1});
    list.Add({ResourceType::Rock, 2});
    list.Add({ResourceType::Ore, 3});
    list.Add({ResourceType::None, 4});
    list.Add({ResourceType::Eat, 5});
    // Removing index 0 three times drops Wood, Rock and Ore, since later entries move down after
    // each removal. None with 4 and Eat with 5 remain.
    for (int i = 0; i < 3; ++i) list.RemoveAt(0);
    EXPECT_EQ(SaveFormat::Encode(world).Value(), FixtureFiles::Bytes("WorldData.list-removed.dat"));

    // Two entries in a list of capacity 4 read back as two entries.
    const auto cap4 = FixtureFiles::Bytes("WorldData.populated-cap4.dat");
    auto read = SaveFormat::Decode<WorldData>(cap4.data(), cap4.size());
    ASSERT_TRUE(read) << read.Error();
    // Stops here on a wrong count, so that index 1 below is within the list.
    ASSERT_EQ(read.Value()->RewardResources->Count(), 2);
    EXPECT_EQ(read.Value()->RewardResources->Capacity(), 4);
    EXPECT_EQ((*read.Value()->RewardResources)[1], ResourceCapacity(ResourceType::Eat, 13));
    // A null array element must come back as a null pointer, not as a default record.
    EXPECT_EQ(read.Value()->WorldLevelDatas->at(1), nullptr);
}

TEST(SaveFormat, AFileOfAnotherRecordClassIsACastError) {
    const auto settings = FixtureFiles::Bytes("SettingData.default.dat");
    // The file itself is valid; the failure comes from asking for a different type than the one it
    // holds.
    auto read = SaveFormat::Decode<AllBuildingsData>(settings.data(), settings.size());
    ASSERT_FALSE(read);
    EXPECT_EQ(read.Error(),
              "Specified cast is not valid: the file holds a Morlun.GameData.Loader.SettingData, not a "
              "Morlun.GameData.Loader.AllBuildingsData");
}

namespace {

// One way to spoil a fixture: Patch overwrites the bytes at Offset, leaving the file length as it
// was, and Expected must occur in the resulting error.
struct Damage {
    const char* What;
    // A stem; the test adds .dat.
    const char* File;
    size_t Offset;  // where the patch goes; SIZE_MAX appends
    std::vector<uint8_t> Patch;
    const char* Expected;  // part of the message
};

// Appends the value in little-endian order, whatever the host's byte order. The cast to unsigned
// comes before the shift, so -1 gives ff ff ff ff and 99 gives 63 00 00 00.
void PutInt(std::vector<uint8_t>& patch, int32_t value) {
    for (int i = 0; i < 4; ++i) patch.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i)));
}
// Returns a patch in one expression, so a case in the table can replace a four-byte integer
// inline.
std::vector<uint8_t> Int(int32_t value) {
    std::vector<uint8_t> patch;
    PutInt(patch, value);
    return patch;
}

}  // namespace

// Offsets are those of the walk-through of WorldData.populated-cap4.dat.
TEST(SaveFormat, DamagedInputsAreRejectedNamingTheFault) {
    // A position in a message is where the record starts, not where the patch lands. The dangling
    // reference patches the id at 0x171, while its record begins one byte earlier, at 0x170. The
    // string length case writes four bytes of seven bits each, lowest group first: ff ff ff 0f
    // reads as 33554431, far past the end of the file.
    const std::vector<Damage> cases = {
        {"unknown class",
         "WorldData.populated-cap4",
         0x82,
         {'X'},
         "class \"Morlun.GameData.Loader.WorldDatX\" is not a save file class (at byte 0x5d)"},
        {"unknown library", "WorldData.populated-cap4", 0x17, {'B'}, "library \"Bssembly-CSharp"},
        {"unknown record kind", "WorldData.populated-cap4", 0x28c, {0x06}, "BinaryObjectString (0x06) is not accepted"},
        {"huge array length", "WorldData.populated-cap4", 0x184, Int(0x7fffffff),
         "array length 2147483647 exceeds the"},
        {"negative array length", "WorldData.populated-cap4", 0x184, Int(-1), "array length -1 is negative"},
        {"dangling reference", "WorldData.populated-cap4", 0x171, Int(99),
         "the reference to object 99 does not resolve (at byte 0x170)"},
        {"object referenced twice", "WorldData.populated-cap4", 0x1c2, Int(5), "object 5 is referenced more than once"},
        {"reference to the wrong class", "WorldData.populated-cap4", 0x171, Int(4),
         "object 4 is a System.Collections.Generic.List`1"},
        {"metadata never defined", "WorldData.populated-cap4", 0x2ea, Int(40), "ClassWithId refers to metadata 40"},
        {"list size beyond capacity", "WorldData.populated-cap4", 0x284, Int(5), "has _size 5 outside its capacity 4"},
        {"null run overrunning its array", "WorldData.populated-cap4", 0x321, {0x03}, "a run of 3 nulls does not fit"},
        {"string length beyond the end", "WorldData.populated-cap4", 0x62, {0xff, 0xff, 0xff, 0x0f}, "exceeds the"},
        {"member renamed", "WorldData.populated-cap4", 0x88, {'w'}, "has the member \"worldLevel\" where WorldLevel"},
        {"enum member by reference", "WorldData.populated-cap4", 0x367, {0x09}, "not an inline ResourceType value"},
        {"trailing byte", "WorldData.populated-cap4", SIZE_MAX, {0x00}, "1 bytes follow the MessageEnd record"},
        {"Boolean that is neither 0 nor 1", "SettingData.default", 0xc0, {0x02}, "EnableTaptic holds 2, not a Boolean"},
        {"other format version", "SettingData.default", 0x09, Int(2), "format version 2.0 is not accepted"},
        {"root id naming nothing", "SettingData.default", 0x01, Int(7), "the root id 7 does not name a record object"},
    };
    for (const Damage& damage : cases) {
        SCOPED_TRACE(damage.What);
        // Read afresh for each case, so one patch does not carry over into the next.
        std::vector<uint8_t> bytes = FixtureFiles::Bytes(std::string(damage.File) + ".dat");
        ASSERT_FALSE(bytes.empty());
        if (damage.Offset == SIZE_MAX) {
            bytes.insert(bytes.end(), damage.Patch.begin(), damage.Patch.end());
        } else {
            // Keeps the copy below inside the buffer if a fixture has become shorter than an
            // offset assumes.
            ASSERT_LE(damage.Offset + damage.Patch.size(), bytes.size());
            std::memcpy(bytes.data() + damage.Offset, damage.Patch.data(), damage.Patch.size());
        }
        auto read = SaveFormat::DecodeAny(bytes.data(), bytes.size());
        ASSERT_FALSE(read);
        // Searches for a part of the message, so wording around the named fault can change without
        // breaking the case.
        EXPECT_NE(read.Error().find(damage.Expected), std::string::npos) << read.Error();
    }
}

TEST(SaveFormat, EveryTruncationAndEveryByteFlipIsHandled) {
    for (const char* name : {"WorldData.populated-cap4", "AllPeoplesData.populated"}) {
        const std::vector<uint8_t> bytes = FixtureFiles::Bytes(std::string(name) + ".dat");
        // Runs over the proper prefixes, from zero bytes to one short of the whole file; none of
        // them may decode.
        for (size_t length = 0; length < bytes.size(); ++length) {
            auto read = SaveFormat::DecodeAny(bytes.data(), length);
            ASSERT_FALSE(read) << name << " cut at " << length;
            ASSERT_FALSE(read.Error().empty());
        }
        // A cut in the middle has to be reported as too few bytes left, not as some later
        // consequence.
        auto cut = SaveFormat::DecodeAny(bytes.data(), bytes.size() / 2);
        EXPECT_NE(cut.Error().find("left"), std::string::npos) << cut.Error();
        // A flipped byte either still describes valid records or is refused: it never crashes,
        // and whatever is accepted writes out again.
        for (size_t i = 0; i < bytes.size(); ++i) {
            std::vector<uint8_t> flipped = bytes;
            // Inverts all eight bits of one byte, starting from a fresh copy so that damage does
            // not add up.
            flipped[i] ^= 0xff;
            auto read = SaveFormat::DecodeAny(flipped.data(), flipped.size());
            // Refusal is a valid outcome here and needs no check. An accepted value must satisfy
            // the writer, which would expose a reader that is laxer than it.
            if (read) {
                EXPECT_TRUE(NrbfWriter::Write(SaveFormat::Schema(), *read.Value())) << name << " byte " << i;
            }
        }
    }
}

namespace {

// Makes a structurally valid file around values the test chooses. Going through the generic parser
// and writer lets an out-of-range number reach the bytes, so the correction is left to the typed
// Decode under test.
std::vector<uint8_t> FileFromJson(const char* className, const std::string& json) {
    // Callers pass the short class name; the schema knows records by their full name.
    const auto* schema = SaveFormat::Schema().Find(std::string("Morlun.GameData.Loader.") + className);
    EXPECT_NE(schema, nullptr) << className;
    auto value = NrbfJson::Parse(*schema, json);
    EXPECT_TRUE(value) << value.Error();
    auto bytes = NrbfWriter::Write(SaveFormat::Schema(), *value.Value());
    EXPECT_TRUE(bytes) << bytes.Error();
    return bytes.Value();
}

}  // namespace

// A value no game could have written is read as the nearest sane one, and each correction is named;
// a sane value reads as it is and says nothing.
TEST(SaveFormat, OutOfBoundsValuesReadAsTheNearestSaneOneWithALine) {
    // Taken from the constant, so the expected messages follow when the limit changes.
    const std::string max = std::to_string(SaveFormat::MaxRewardCount);
    struct Case {
        const char* What;
        const char* Class;
        std::string Json;
        std::string Expected;  // the one correction, or "" for none
    };
    // The first count, 16777280, is 64 with its highest byte changed from 0 to 1: 16777216 + 64.
    // The case of -2147483648 takes the lowest int, which has no positive counterpart; it must
    // become 0 like other negatives. The last case sits exactly on the limit and must pass without
    // a note, so the bound is inclusive.
    const std::vector<Case> cases = {
        {"a flipped byte in a reward count", "WorldData",
         R"({"WorldLevel": 1, "WorldLevelDatas": [], "RewardResources": {"items": [{"resourceType": "Wood", "count": 16777280}]}})",
         "RewardResources entry 0 asks for 16777280 Wood units; " + max + " are restored"},
        {"a reward count of 2^31 - 1", "WorldData",
         R"({"WorldLevel": 0, "WorldLevelDatas": [], "RewardResources": {"items": [{"resourceType": "Rock", "count": 64}, {"resourceType": "Eat", "count": 2147483647}]}})",
         "RewardResources entry 1 asks for 2147483647 Eat units; " + max + " are restored"},
        {"more full entries than there are resource types", "WorldData",
         R"({"WorldLevel": 0, "WorldLevelDatas": [], "RewardResources": {"items": [)" +
             [] {
                 // Builds seven entries of 10000. As one note is expected, entries 0 to 5 must
                 // pass unchanged and entry 6 alone drops to 0, which shows a bound on the total
                 // besides the one per entry.
                 std::string items;
                 for (int i = 0; i < 7; ++i)
                     items += std::string(i ? ", " : "") + R"({"resourceType": "Wood", "count": 10000})";
                 return items;
             }() +
             "]}}",
         "RewardResources entry 6 asks for 10000 Wood units; 0 are restored"},
        {"a negative world level", "WorldData", R"({"WorldLevel": -3, "WorldLevelDatas": [], "RewardResources": null})",
         "WorldLevel -3 is negative; it reads as 0"},
        {"a negative building level", "AllBuildingsData",
         R"({"BuildingsDatas": [{"BuildingLevel": 4}, {"BuildingLevel": -2147483648}]})",
         "BuildingsDatas[1].BuildingLevel -2147483648 is negative; it reads as 0"},
        {"sane values", "WorldData",
         R"({"WorldLevel": 2, "WorldLevelDatas": [], "RewardResources": {"items": [{"resourceType": "Wood", "count": )" +
             max + "}]}}",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const std::vector<uint8_t> bytes = FileFromJson(c.Class, c.Json);
        // Fresh for each case, so the count below covers this decode alone.
        std::vector<std::string> notes;
        if (std::string(c.Class) == "WorldData") {
            auto read = SaveFormat::Decode<WorldData>(bytes.data(), bytes.size(), &notes);
            ASSERT_TRUE(read) << read.Error();
            const WorldData& record = *read.Value();
            EXPECT_GE(record.WorldLevel, 0);
            // The list may be null, as in the negative world level case, and then there are no
            // entries to check.
            if (record.RewardResources) {
                for (const ResourceCapacity& entry : record.RewardResources->Items())
                    EXPECT_LE(entry.Count(), SaveFormat::MaxRewardCount);
            }
        } else {
            auto read = SaveFormat::Decode<AllBuildingsData>(bytes.data(), bytes.size(), &notes);
            ASSERT_TRUE(read) << read.Error();
            // The sane neighbour keeps its 4: correcting one element must not disturb the others.
            EXPECT_EQ(read.Value()->BuildingsDatas->at(0)->BuildingLevel, 4);
            EXPECT_EQ(read.Value()->BuildingsDatas->at(1)->BuildingLevel, 0);
        }
        if (c.Expected.empty()) {
            // The streamed text is evaluated just when the check fails, so front() is not called
            // on an empty list.
            EXPECT_TRUE(notes.empty()) << notes.front();
        } else {
            // Exactly one note: a second would mean that a sane value was altered too. Stopping
            // here also guards the index below.
            ASSERT_EQ(notes.size(), 1u);
            EXPECT_EQ(notes[0], c.Expected);
        }
    }
}
