#include "platform/data/DataFile.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

using Platform::Data::DataNode;

namespace {

// An empty result marks the name as unknown, and GetEnum turns that into the "unknown colour"
// message.
std::optional<int> ParseColour(std::string_view name) {
    if (name == "Red") return 1;
    if (name == "Blue") return 2;
    return std::nullopt;
}

// What a small record reader makes of a text: "ok n=.. c=.. s=.." or the failure message.
std::string Read(const std::string& text) {
    int count = 0;
    int colour = 0;
    float size = 0.0f;
    // A fault in any getter ends the callback and comes back as the error of the result, so the
    // callback has no error handling of its own.
    auto read = Platform::Data::ReadDataText(text, "t.json", [&](const DataNode& root) {
        for (const DataNode& item : root.GetArray("items", "items", true)) {
            // Comes before the field reads so that an item such as 7 is reported as items[0] and
            // not as one of its fields.
            item.RequireObject();
            // The arguments are default, minimum and maximum. Counts add up while colour and size
            // keep the last item's values: in the first case the default 1 plus 3 gives n=4, with
            // c=2 from Blue.
            count += item.GetInt("n", 1, 1, 9);
            colour = item.GetEnum("colour", ParseColour, "colour");
            size = item.GetFloat("size", 1.0f, DataNode::Bound::Positive);
        }
    });
    if (!read) return read.Error();
    return "ok n=" + std::to_string(count) + " c=" + std::to_string(colour) + " s=" + std::to_string(size);
}

TEST(DataFile, ValuesAreReadWithDefaultsAndEveryFaultNamesItsPlace) {
    struct Case {
        const char* text;
        const char* result;
    };
    const Case cases[] = {
        {R"({"items": [{"colour": "Red"}, {"n": 3, "colour": "Blue", "size": 2}]})", "ok n=4 c=2 s=2.000000"},
        // null reads as absent, so an optional value may be written out as null
        {R"({"items": [{"n": null, "colour": "Red", "size": null}]})", "ok n=1 c=1 s=1.000000"},
        {"[1, 2", "t.json: not valid JSON"},
        {"[]", "t.json: (top): an object is required"},
        {R"({"items": []})", "t.json: items: a non-empty array of items is required"},
        {R"({"items": [7]})", "t.json: items[0]: an object is required"},
        {R"({"items": [{"colour": "Green"}]})", "t.json: items[0].colour: unknown colour \"Green\""},
        // a name quoted from the file keeps the message on one line
        {R"({"items": [{"colour": "Gr\neen\t"}]})", "t.json: items[0].colour: unknown colour \"Gr\\neen\\t\""},
        {R"({"items": [{"colour": 4}]})", "t.json: items[0].colour: a colour name is required"},
        {R"({"items": [{"colour": "Red", "n": 10}]})", "t.json: items[0].n: a whole number from 1 to 9 is required"},
        {R"({"items": [{"colour": "Red", "n": 2.5}]})", "t.json: items[0].n: a whole number from 1 to 9 is required"},
        // far past the 64-bit signed range: refused, not wrapped round into the range
        {R"({"items": [{"colour": "Red", "n": 18446744073709551615}]})",
         "t.json: items[0].n: a whole number from 1 to 9 is required"},
        {R"({"items": [{"colour": "Red", "size": 0}]})", "t.json: items[0].size: a positive number is required"},
        {R"({"items": [{"colour": "Red", "size": "big"}]})", "t.json: items[0].size: a positive number is required"},
        {R"({"items": [{"colour": "Red", "size": 1e300}]})",
         "t.json: items[0].size: a number within the single-precision range is required"},
    };
    for (const Case& c : cases) EXPECT_EQ(Read(c.text), c.result) << c.text;
}

TEST(DataFile, AFileThatCannotBeOpenedIsNamedWithTheReason) {
    bool called = false;
    auto read = Platform::Data::ReadDataFile("/nonexistent/list.json", [&](const DataNode&) { called = true; });
    ASSERT_FALSE(read);
    EXPECT_FALSE(called);
    EXPECT_EQ(read.Error(), "cannot open /nonexistent/list.json: No such file or directory");

    // What is not a regular file is refused unread: a device would be read without end, and a
    // pipe nobody writes to would be waited on forever.
    char pattern[] = "/tmp/qs-datafile-XXXXXX";
    const std::string folder = mkdtemp(pattern);
    std::vector<std::string> paths{"/dev/zero", folder};
#if !defined(__EMSCRIPTEN__)
    // The browser's file system has no pipes to wait on.
    const std::string pipe = folder + "/pipe.json";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    paths.push_back(pipe);
#endif
    for (const std::string& path : paths) {
        auto refused = Platform::Data::ReadDataFile(path, [&](const DataNode&) { called = true; });
        ASSERT_FALSE(refused) << path;
        EXPECT_EQ(refused.Error(), path + " is not a regular file");
    }
    EXPECT_FALSE(called);
    std::filesystem::remove_all(folder);
}

}  // namespace
