/*
 * Reads authored JSON into a caller's record, stopping at the first wrong value. ReadDataFile
 * loads the bytes and passes them to ReadDataText, which parses them and hands the callback a node
 * for the top value; deeper values are reached through Child and GetArray, which lengthen the path
 * as they go. A failed check throws from Fail, and ReadDataText turns that into a failed Status.
 * Nodes only point into the tree, a local of ReadDataText, so none may be kept once the callback
 * returns.
 */
#include "platform/data/DataFile.hpp"

#include "platform/core/OneLine.hpp"
#include "platform/data/FileSystem.hpp"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace Platform::Data {

namespace {

using nlohmann::json;

// Carries a message from a read function to the edge of ReadDataText; never leaves it. The
// message is one line: names quoted from the file have their control characters escaped.
class DataFileError : public std::runtime_error {
public:
    explicit DataFileError(const std::string& what) : std::runtime_error(OneLine(what)) {}
};

// A max of INT32_MAX or more counts as no upper limit: 1 and INT32_MAX give "at least 1", 1 and
// 100 give "from 1 to 100".
std::string Range(int64_t min, int64_t max) {
    if (max >= INT32_MAX) return "a whole number of at least " + std::to_string(min) + " is required";
    return "a whole number from " + std::to_string(min) + " to " + std::to_string(max) + " is required";
}

}  // namespace

DataNode::DataNode(const json& value, std::string path, const std::string& source)
    : _value(&value), _path(std::move(path)), _source(source) {}

void DataNode::Fail(const std::string& what) const {
    throw DataFileError(_source + ": " + (_path.empty() ? std::string("(top)") : _path) + ": " + what);
}

const json* DataNode::Find(std::string_view key) const {
    if (!_value->is_object()) return nullptr;
    auto it = _value->find(std::string(key));
    if (it == _value->end() || it->is_null()) return nullptr;
    return &*it;
}

DataNode DataNode::Child(std::string_view key) const {
    // Null stands in for a missing value and fails the kind checks of the getters, so the message
    // carries the path of the missing key. It is static because the node keeps its address.
    static const json absent;
    const json* found = Find(key);
    return DataNode(found ? *found : absent, _path.empty() ? std::string(key) : _path + "." + std::string(key),
                    _source);
}

bool DataNode::Has(std::string_view key) const {
    return Find(key) != nullptr;
}

void DataNode::RequireObject() const {
    if (!_value->is_object()) Fail("an object is required");
}

std::vector<DataNode> DataNode::GetArray(std::string_view key, const char* what, bool nonEmpty) const {
    RequireObject();
    const DataNode array = Child(key);
    if (!array._value->is_array() || (nonEmpty && array._value->empty()))
        array.Fail(std::string(nonEmpty ? "a non-empty array of " : "an array of ") + what + " is required");
    std::vector<DataNode> items;
    // Elements are numbered from zero, so the second entry of prices is prices[1]. They point into
    // the parsed tree, not into the local node, and so outlive it.
    for (size_t i = 0; i < array._value->size(); ++i)
        items.emplace_back((*array._value)[i], array._path + "[" + std::to_string(i) + "]", _source);
    return items;
}

std::string DataNode::GetText(std::string_view key) const {
    RequireObject();
    const DataNode value = Child(key);
    if (!value._value->is_string()) value.Fail("a text is required");
    return value._value->get<std::string>();
}

std::string DataNode::GetText(std::string_view key, const std::string& fallback) const {
    return Has(key) ? GetText(key) : fallback;
}

std::string DataNode::GetName(std::string_view key, const char* what) const {
    RequireObject();
    const DataNode value = Child(key);
    if (!value._value->is_string() || value._value->get<std::string>().empty())
        value.Fail(std::string(what) + " is required");
    return value._value->get<std::string>();
}

float DataNode::GetFloat(std::string_view key, float fallback, Bound bound) const {
    RequireObject();
    // The fallback is returned as given, without being held to bound.
    if (!Has(key)) return fallback;
    const DataNode value = Child(key);
    const bool number = value._value->is_number();
    // The 0.0 is only a placeholder: get would throw the library's own error on a non-number,
    // without the path. Each case below tests number first.
    const double read = number ? value._value->get<double>() : 0.0;
    // Read as a double, kept as a float: a value past the float range would not survive.
    if (number && !(std::fabs(read) <= static_cast<double>(std::numeric_limits<float>::max())))
        value.Fail("a number within the single-precision range is required");
    switch (bound) {
        case Bound::Any:
            if (!number) value.Fail("a number is required");
            break;
        case Bound::AtLeastZero:
            if (!number || !(read >= 0.0)) value.Fail("a number of at least 0 is required");
            break;
        case Bound::Positive:
            if (!number || !(read > 0.0)) value.Fail("a positive number is required");
            break;
    }
    return static_cast<float>(read);
}

bool DataNode::GetBool(std::string_view key, bool fallback) const {
    RequireObject();
    if (!Has(key)) return fallback;
    const DataNode value = Child(key);
    if (!value._value->is_boolean()) value.Fail("true or false is required");
    return value._value->get<bool>();
}

// A number written with a fraction or an exponent, such as 3.0, parses as floating point and is
// refused even though it is whole.
int DataNode::AsInt(int64_t min, int64_t max) const {
    // Unsigned values above the signed range are refused before they could wrap.
    if (!_value->is_number_integer() || (_value->is_number_unsigned() && _value->get<uint64_t>() > INT64_MAX))
        Fail(Range(min, max));
    const int64_t read = _value->get<int64_t>();
    if (read < min || read > max) Fail(Range(min, max));
    // The range check is what makes this narrowing exact, so callers must pass a min and max that
    // fit an int.
    return static_cast<int>(read);
}

int DataNode::GetInt(std::string_view key, int64_t min, int64_t max) const {
    RequireObject();
    return Child(key).AsInt(min, max);
}

int DataNode::GetInt(std::string_view key, int fallback, int64_t min, int64_t max) const {
    RequireObject();
    return Has(key) ? Child(key).AsInt(min, max) : fallback;
}

// Only fetches the text; GetEnum matches it, so a wrong kind and an unknown name get different
// messages.
std::string DataNode::EnumText(std::string_view key, const char* what) const {
    RequireObject();
    const DataNode value = Child(key);
    if (!value._value->is_string()) value.Fail(std::string("a ") + what + " name is required");
    return value._value->get<std::string>();
}

Status ReadDataText(const std::string& text, const std::string& sourceName,
                    const std::function<void(const DataNode& root)>& read) {
    // The false makes bad syntax come back as a discarded value instead of an exception.
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) return Status::Fail(sourceName + ": not valid JSON");
    try {
        // Nothing undoes what read stored before a failure, so after a failed Status the caller's
        // record may be partly filled.
        read(DataNode(root, "", sourceName));
    } catch (const DataFileError& error) {
        return Status::Fail(error.what());
    }
    return Status::Ok();
}

Status ReadDataFile(const std::string& path, const std::function<void(const DataNode& root)>& read) {
    Result<std::vector<uint8_t>> bytes = FileSystem::ReadFile(path);
    // The messages of ReadFile already name the path, so they pass through unchanged.
    if (!bytes) return Status::Fail(bytes.Error());
    return ReadDataText(std::string(bytes.Value().begin(), bytes.Value().end()), path, read);
}

}  // namespace Platform::Data
