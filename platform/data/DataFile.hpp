#pragma once

#include "platform/data/Result.hpp"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Data {

// One value of an authored JSON data file (level lists, price lists, icon lists), with its place
// in the file. A wrong value stops the read with a message of the form
// "file: buildLevelInfos[0].requiredResources[1].count: a whole number from 1 to 1000000 is required".
// Nodes live only inside the read function given to ReadDataFile / ReadDataText.
class DataNode {
public:
    DataNode(const nlohmann::json& value, std::string path, const std::string& source);

    const std::string& Path() const { return _path; }
    const std::string& Source() const { return _source; }

    // Present and not null: null reads as absent, so an optional value may be written as null.
    bool Has(std::string_view key) const;
    // The value under key, present or not: its path names it in a failure of the caller's own.
    DataNode Child(std::string_view key) const;
    // The array under key; `what` names its elements in the message ("prices").
    std::vector<DataNode> GetArray(std::string_view key, const char* what, bool nonEmpty) const;
    // This value as an object (an element of an array, say), or a failure.
    void RequireObject() const;

    std::string GetText(std::string_view key) const;  // required
    std::string GetText(std::string_view key, const std::string& fallback) const;
    // A required text that must not be empty; `what` names it ("a sprite name").
    std::string GetName(std::string_view key, const char* what) const;

    enum class Bound { Any, AtLeastZero, Positive };
    float GetFloat(std::string_view key, float fallback, Bound bound) const;
    bool GetBool(std::string_view key, bool fallback) const;
    // A whole number in [min, max]; without a fallback the value is required.
    int GetInt(std::string_view key, int64_t min, int64_t max) const;
    int GetInt(std::string_view key, int fallback, int64_t min, int64_t max) const;
    // This value as a whole number in [min, max].
    int AsInt(int64_t min, int64_t max) const;

    // A required enumeration value by name: `parse` maps a name to an optional value (none for
    // an unknown name); `what` names the enumeration in messages ("resource type").
    template <typename Parse>
    auto GetEnum(std::string_view key, Parse parse, const char* what) const {
        const std::string name = EnumText(key, what);
        auto value = parse(std::string_view(name));
        if (!value) Child(key).Fail("unknown " + std::string(what) + " \"" + name + "\"");
        return *value;
    }

    [[noreturn]] void Fail(const std::string& what) const;

private:
    const nlohmann::json* Find(std::string_view key) const;
    std::string EnumText(std::string_view key, const char* what) const;

    const nlohmann::json* _value;
    std::string _path;
    const std::string& _source;
};

// Parses `text` as JSON and hands its top value to `read`, which fills the caller's record. The
// first failure of `read` (or a text that is not JSON) is the result's message; nothing thrown
// inside leaves this function.
Status ReadDataText(const std::string& text, const std::string& sourceName,
                    const std::function<void(const DataNode& root)>& read);
// The same for a file, read whole; the file's path is the source in messages.
Status ReadDataFile(const std::string& path, const std::function<void(const DataNode& root)>& read);

}  // namespace Platform::Data
