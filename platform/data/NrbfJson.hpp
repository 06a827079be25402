#pragma once

#include "platform/data/NrbfValue.hpp"
#include "platform/data/Result.hpp"

#include <string>
#include <string_view>

namespace Platform::Data {

// The JSON text form of a stream's root record, for the save tools and for tests: one object with
// "$type" and the members in stream order; floats as the shortest text that reads back to the
// same 32-bit value ("NaN", "Infinity", "-Infinity" as strings); enumeration values by name (an
// undefined one as its number); a generic list as { "capacity", "version", "items" }.
class NrbfJson {
public:
    static std::string Print(const NrbfObject& root);

    // Builds the record that `text` describes. "$type" may be left out; when present it must name
    // `rootClass`. A list without "capacity" and "version" is built as a list that had its items
    // added one by one. Fails with the JSON path of the first thing that is wrong.
    static Result<NrbfObjectPtr> Parse(const NrbfClassSchema& rootClass, std::string_view text);

    // Shortest decimal text that reads back to the same float, with ".0" added to integral values.
    static std::string FloatText(float value);
};

}  // namespace Platform::Data
