/*
 * Turns a tree of stream records into JSON text and builds such a tree back from JSON, with the
 * class schema steering both directions. Printing walks from the root record down, appending to
 * one output string; nested lists and arrays come back to the same record method for their
 * elements. Parsing first lets nlohmann::json read the whole text, then descends schema and JSON
 * side by side, carrying a path such as $.a.items[2] for messages. The first error recorded is
 * kept, and a false or null result then unwinds every level, so a partly built tree is not
 * returned.
 */
#include "platform/data/NrbfJson.hpp"

#include "platform/data/NrbfReader.hpp"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace Platform::Data {
namespace {

using Json = nlohmann::json;

void Indent(std::string& out, int depth) {
    out.append(static_cast<size_t>(2 * depth), ' ');
}

// Bytes from 0x80 up are copied as they are, so UTF-8 text stays UTF-8.
void PrintString(std::string& out, std::string_view text) {
    out += '"';
    for (const char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                // The cast matters where char is signed: byte 0xe9 would compare as negative and
                // be taken for a control character.
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                    out += escaped;
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

// A null object or array pointer counts as scalar because it prints as the single word null.
// Object uses this to decide whether a record fits on one line.
bool IsScalar(const NrbfValue& value) {
    if (const auto* object = std::get_if<NrbfObjectPtr>(&value)) return !*object;
    if (const auto* array = std::get_if<NrbfArrayPtr>(&value)) return !*array;
    return true;
}

class Printer {
public:
    std::string Out;

    void Object(const NrbfObject& object, int depth, bool withType) {
        const NrbfClassSchema& schema = *object.Class;
        if (schema.Kind == NrbfClassKind::GenericList) return List(object, depth);
        // A record goes on one line only when it is nested, carries no "$type" and has nothing but
        // scalar members. One non-null object or array member is enough to spread it over several
        // lines.
        bool flat = depth > 0 && !withType;
        for (const NrbfValue& member : object.Members) flat = flat && IsScalar(member);
        if (schema.Members.empty() && !withType) {
            Out += "{}";
            return;
        }
        const char* separator = flat ? ", " : ",\n";
        Out += flat ? "{ " : "{\n";
        bool first = true;
        // The separator goes before every key but the first, so neither layout ends in a trailing
        // comma, which JSON forbids.
        auto key = [&](std::string_view name) {
            if (!first) Out += separator;
            first = false;
            if (!flat) Indent(Out, depth + 1);
            PrintString(Out, name);
            Out += ": ";
        };
        if (withType) {
            key("$type");
            PrintString(Out, schema.Name);
        }
        for (size_t i = 0; i < schema.Members.size(); ++i) {
            key(schema.Members[i].Name);
            Value(schema.Members[i], object.Members[i], depth + 1);
        }
        if (flat) {
            Out += " }";
        } else {
            Out += '\n';
            Indent(Out, depth);
            Out += '}';
        }
    }

    // Relies on the member order of a list class: the items array at 0, the used size at 1, the
    // version at 2. The same order is filled in by Builder::List.
    void List(const NrbfObject& list, int depth) {
        const auto* held = std::get_if<NrbfArrayPtr>(&list.Members[0]);
        const NrbfArrayPtr items = held ? *held : nullptr;
        const size_t capacity = items ? items->Elements.size() : 0;
        const int32_t size = std::get<int32_t>(list.Members[1]);
        Out += "{\n";
        Indent(Out, depth + 1);
        Out += "\"capacity\": " + std::to_string(capacity) + ",\n";
        Indent(Out, depth + 1);
        Out += "\"version\": " + std::to_string(std::get<int32_t>(list.Members[2])) + ",\n";
        Indent(Out, depth + 1);
        Out += "\"items\": ";
        // Only the used part is printed. An array of 8 slots with size 5 gives "capacity": 8 and
        // five items; the clamp keeps a negative size or one beyond the array from reading outside
        // it.
        Elements(items.get(), size < 0 ? 0 : std::min<size_t>(static_cast<size_t>(size), capacity), depth + 1);
        Out += '\n';
        Indent(Out, depth);
        Out += '}';
    }

    void Elements(const NrbfArray* array, size_t count, int depth) {
        // Must come before the array is touched: List passes a null pointer when the list has no
        // array, and its count is then 0.
        if (count == 0) {
            Out += "[]";
            return;
        }
        Out += "[\n";
        for (size_t i = 0; i < count; ++i) {
            Indent(Out, depth + 1);
            const auto* element = std::get_if<NrbfObjectPtr>(&array->Elements[i]);
            if (element && *element) {
                Object(**element, depth + 1, false);
            } else {
                Out += "null";
            }
            Out += i + 1 < count ? ",\n" : "\n";
        }
        Indent(Out, depth);
        Out += ']';
    }

    void Value(const NrbfMemberSchema& member, const NrbfValue& value, int depth) {
        if (const bool* flag = std::get_if<bool>(&value)) {
            Out += *flag ? "true" : "false";
        } else if (const int32_t* number = std::get_if<int32_t>(&value)) {
            // EnumName gives a null pointer for a number without a name; the number itself is
            // printed then, and Builder::Member accepts it again.
            const char* name = member.Type == NrbfMemberType::Enum ? member.Target->EnumName(*number) : nullptr;
            if (name) {
                PrintString(Out, name);
            } else {
                Out += std::to_string(*number);
            }
        } else if (const float* single = std::get_if<float>(&value)) {
            const std::string text = NrbfJson::FloatText(*single);
            if (std::isfinite(*single)) {
                Out += text;
            } else {
                // JSON has no literal for NaN or the infinities, so these go out as quoted
                // strings, which Builder::Single recognizes.
                PrintString(Out, text);
            }
        } else if (const auto* object = std::get_if<NrbfObjectPtr>(&value); object && *object) {
            Object(**object, depth, false);
        } else if (const auto* array = std::get_if<NrbfArrayPtr>(&value); array && *array) {
            Elements(array->get(), (*array)->Elements.size(), depth);
        } else {
            Out += "null";
        }
    }
};

class Builder {
public:
    std::string Error;

    // Keeps the first message only, so a later failure cannot hide the original cause. It returns
    // false for the bool methods; those that return a pointer write `Fail(...), nullptr`, which
    // records the message and yields null.
    bool Fail(const std::string& path, const std::string& message) {
        if (Error.empty()) Error = path + ": " + message;
        return false;
    }

    // Two passes make the keys match the schema exactly: the first refuses keys the class does not
    // have, the second refuses members the JSON lacks. Members are filled in schema order,
    // whatever the order in the text.
    NrbfObjectPtr Record(const NrbfClassSchema& schema, const Json& json, const std::string& path, bool root) {
        if (!json.is_object()) return Fail(path, "expected an object for " + schema.Name), nullptr;
        for (auto it = json.begin(); it != json.end(); ++it) {
            // "$type" is special at the root alone; in a nested record it is checked like any
            // other key.
            if (root && it.key() == "$type") {
                if (!it.value().is_string() || it.value().get<std::string>() != schema.Name) {
                    return Fail(path + ".$type", "expected \"" + schema.Name + "\""), nullptr;
                }
            } else if (schema.MemberIndex(it.key()) < 0) {
                return Fail(path + "." + it.key(), "unknown member of " + schema.Name), nullptr;
            }
        }
        NrbfObjectPtr object = NrbfObject::Make(schema);
        for (size_t i = 0; i < schema.Members.size(); ++i) {
            const NrbfMemberSchema& member = schema.Members[i];
            const std::string memberPath = path + "." + member.Name;
            auto found = json.find(member.Name);
            if (found == json.end()) return Fail(memberPath, "missing"), nullptr;
            if (!Member(member, *found, memberPath, object->Members[i])) return nullptr;
        }
        return object;
    }

    bool Int(const Json& json, const std::string& path, int32_t& out) {
        if (json.is_number_integer()) {
            const bool isUnsigned = json.is_number_unsigned();
            // An unsigned value above INT64_MAX is clamped before the cast. Otherwise
            // 18446744073709551615 would turn into -1 and pass the range check below; clamped, it
            // fails as too large.
            const int64_t value = isUnsigned ? static_cast<int64_t>(std::min<uint64_t>(json.get<uint64_t>(), INT64_MAX))
                                             : json.get<int64_t>();
            if (value >= INT32_MIN && value <= INT32_MAX) {
                out = static_cast<int32_t>(value);
                return true;
            }
        }
        return Fail(path, "expected an integer from -2147483648 to 2147483647");
    }

    bool Member(const NrbfMemberSchema& member, const Json& json, const std::string& path, NrbfValue& out) {
        switch (member.Type) {
            case NrbfMemberType::Boolean:
                if (!json.is_boolean()) return Fail(path, "expected true or false");
                out = json.get<bool>();
                return true;
            case NrbfMemberType::Int32: {
                int32_t value;
                if (!Int(json, path, value)) return false;
                out = value;
                return true;
            }
            case NrbfMemberType::Single:
                return Single(json, path, out);
            case NrbfMemberType::Enum: {
                if (json.is_string()) {
                    // Names must match exactly, including case. A string of digits is not read as
                    // a number.
                    for (const auto& [value, name] : member.Target->EnumNames) {
                        if (name == json.get<std::string>()) {
                            out = value;
                            return true;
                        }
                    }
                    // Appended to a string that holds the quote already: `"\"" + temporary` makes g++ 12
                    // at -O2 warn (-Wrestrict) about its own inlined insert, a known false positive.
                    std::string message = "\"";
                    message += json.get<std::string>();
                    message += "\" is not a ";
                    message += member.ClassName;
                    return Fail(path, message);
                }
                int32_t value;
                // Checked ahead of Int so that a wrong type is reported with the enumeration's
                // class name; Int then only has the range left to refuse.
                if (!json.is_number_integer()) return Fail(path, "expected a " + member.ClassName + " name or number");
                // The number need not have a name in EnumNames, which lets undefined values
                // survive printing and parsing.
                if (!Int(json, path, value)) return false;
                out = value;
                return true;
            }
            case NrbfMemberType::Array: {
                // Null succeeds without touching `out`, so the member keeps the value
                // NrbfObject::Make gave it.
                if (json.is_null()) return true;
                if (!json.is_array()) return Fail(path, "expected an array or null");
                auto array = std::make_shared<NrbfArray>();
                array->ElementClass = member.Target;
                if (!Elements(*array, json, path)) return false;
                out = std::move(array);
                return true;
            }
            case NrbfMemberType::Object: {
                if (json.is_null()) return true;
                // Lists have their own JSON shape with "items", so they cannot go through Record,
                // which would look for the raw member names.
                NrbfObjectPtr object = member.Target->Kind == NrbfClassKind::GenericList
                                           ? List(*member.Target, json, path)
                                           : Record(*member.Target, json, path, false);
                if (!object) return false;
                out = std::move(object);
                return true;
            }
        }
        return Fail(path, "unsupported member");
    }

    // Slot i of the JSON becomes slot i of the array, nulls included, so positions are kept. It
    // serves both plain array members and the items of a list.
    bool Elements(NrbfArray& array, const Json& json, const std::string& path) {
        array.Elements.reserve(json.size());
        for (size_t i = 0; i < json.size(); ++i) {
            const std::string itemPath = path + "[" + std::to_string(i) + "]";
            if (json[i].is_null()) {
                array.Elements.emplace_back(std::monostate{});
                continue;
            }
            NrbfObjectPtr element = Record(*array.ElementClass, json[i], itemPath, false);
            if (!element) return false;
            array.Elements.emplace_back(std::move(element));
        }
        return true;
    }

    bool Single(const Json& json, const std::string& path, NrbfValue& out) {
        if (json.is_string()) {
            const std::string text = json.get<std::string>();
            // The bit pattern is set through memcpy because a NaN from the library may differ in
            // sign or payload. FloatText prints all NaNs alike, so any of them comes back as this
            // one.
            if (text == "NaN") {
                // The serializer's own NaN, so a value read from its files is written back alike.
                const uint32_t bits = 0xffc00000u;
                float nan;
                std::memcpy(&nan, &bits, sizeof nan);
                out = nan;
                return true;
            }
            if (text == "Infinity" || text == "-Infinity") {
                out = text[0] == '-' ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
                return true;
            }
            return Fail(path, "expected a number, \"NaN\", \"Infinity\" or \"-Infinity\"");
        }
        if (!json.is_number()) return Fail(path, "expected a number");
        // Whole numbers are accepted too, so 5 and 5.0 give the same float. The finite check
        // follows the narrowing because a number can fit a double and still be too large for a
        // float.
        const float value = static_cast<float>(json.get<double>());
        if (!std::isfinite(value)) return Fail(path, "outside the range of a 32-bit float");
        out = value;
        return true;
    }

    NrbfObjectPtr List(const NrbfClassSchema& schema, const Json& json, const std::string& path) {
        if (!json.is_object()) return Fail(path, "expected an object with \"items\""), nullptr;
        for (auto it = json.begin(); it != json.end(); ++it) {
            // The size has no key of its own: it is derived from the number of items, so the two
            // cannot disagree.
            if (it.key() != "items" && it.key() != "capacity" && it.key() != "version") {
                return Fail(path + "." + it.key(), "unknown member of a list"), nullptr;
            }
        }
        auto items = json.find("items");
        if (items == json.end()) return Fail(path + ".items", "missing"), nullptr;
        if (!items->is_array()) return Fail(path + ".items", "expected an array"), nullptr;
        auto array = std::make_shared<NrbfArray>();
        array->ElementClass = schema.Members[0].Target;
        if (!Elements(*array, *items, path + ".items")) return nullptr;
        // Taken before the array is resized to its capacity below, after which Elements.size() no
        // longer tells how many items are in use.
        const size_t count = array->Elements.size();
        if (count > static_cast<size_t>(INT32_MAX)) return Fail(path + ".items", "too many items"), nullptr;

        // Without "version" the count stands in for it, one step per added item: three items give
        // version 3.
        int32_t capacity = 0, version = static_cast<int32_t>(count);
        auto capacityJson = json.find("capacity");
        if (capacityJson != json.end()) {
            if (!Int(*capacityJson, path + ".capacity", capacity)) return nullptr;
            // The negative test has to come first, since -1 cast to size_t would be huge and pass
            // as a large capacity.
            if (capacity < 0 || static_cast<size_t>(capacity) < count) {
                return Fail(path + ".capacity", "must be at least the number of items, " + std::to_string(count)),
                       nullptr;
            }
            // What the reader would refuse is not written: a file the game cannot load is no save.
            const size_t limit = NrbfReadLimits{}.MaxSlots;
            if (static_cast<size_t>(capacity) > limit) {
                return Fail(path + ".capacity", std::to_string(capacity) + " slots exceed the " +
                                                    std::to_string(limit) + " a save file may hold"),
                       nullptr;
            }
        } else {
            // A list that grew by adding: room for 4 at the first item, doubled whenever full.
            int64_t grown = count ? 4 : 0;
            while (grown < static_cast<int64_t>(count)) grown *= 2;
            capacity = static_cast<int32_t>(std::min<int64_t>(grown, INT32_MAX));
        }
        auto versionJson = json.find("version");
        if (versionJson != json.end() && !Int(*versionJson, path + ".version", version)) return nullptr;

        // Adds the unused slots after the items: 5 items with capacity 8 gain 3 empty ones.
        // Printer::List shows them only through the "capacity" number.
        array->Elements.resize(static_cast<size_t>(capacity));
        NrbfObjectPtr list = NrbfObject::Make(schema);
        list->Members[0] = std::move(array);
        list->Members[1] = static_cast<int32_t>(count);
        list->Members[2] = version;
        return list;
    }
};

}  // namespace

std::string NrbfJson::FloatText(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // -0.0 compares equal to 0.0, so only signbit can tell them apart; the text keeps the sign.
    if (value == 0.0f) return std::signbit(value) ? "-0.0" : "0.0";
    char text[48];
    // Tries more digits until the text reads back equal; nine significant digits are enough for
    // any 32-bit float. 0.1f stops at one digit with "0.1", while 16777216 needs eight.
    for (int precision = 1; precision <= 9; ++precision) {
        std::snprintf(text, sizeof text, "%.*G", precision, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) break;
    }
    std::string out = text;
    // Marks the text as a floating-point number: 5 becomes "5.0". A text with an exponent is left
    // alone, so 100, which is already exact at one digit, comes out as "1E+02".
    if (out.find('.') == std::string::npos && out.find('E') == std::string::npos) out += ".0";
    return out;
}

std::string NrbfJson::Print(const NrbfObject& root) {
    Printer printer;
    // Depth 0 together with the type key means the root is never printed on one line.
    printer.Object(root, 0, true);
    printer.Out += '\n';
    return std::move(printer.Out);
}

Result<NrbfObjectPtr> NrbfJson::Parse(const NrbfClassSchema& rootClass, std::string_view text) {
    // With exceptions turned off, a syntax error gives a discarded value instead of throwing, so
    // it has to be tested before the value is used.
    Json json = Json::parse(text.begin(), text.end(), nullptr, false);
    if (json.is_discarded()) return Result<NrbfObjectPtr>::Fail("$: not valid JSON");
    Builder builder;
    NrbfObjectPtr root = builder.Record(rootClass, json, "$", true);
    if (!root) return Result<NrbfObjectPtr>::Fail(builder.Error);
    return Result<NrbfObjectPtr>::Ok(std::move(root));
}

}  // namespace Platform::Data
