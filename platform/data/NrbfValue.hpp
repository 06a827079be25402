#pragma once

#include "platform/data/NrbfSchema.hpp"

#include <cstdint>
#include <memory>
#include <string_view>
#include <variant>
#include <vector>

namespace Platform::Data {

struct NrbfObject;
struct NrbfArray;
using NrbfObjectPtr = std::shared_ptr<NrbfObject>;
using NrbfArrayPtr = std::shared_ptr<NrbfArray>;

// One member or array slot: null, a primitive, a record or list object, or an array. An Enum
// member holds its numeric value as int32_t.
using NrbfValue = std::variant<std::monostate, bool, int32_t, float, NrbfObjectPtr, NrbfArrayPtr>;

// An object of a schema class; Members follow the class's member order.
struct NrbfObject {
    const NrbfClassSchema* Class = nullptr;
    std::vector<NrbfValue> Members;

    // The member of that name, or nullptr.
    NrbfValue* Member(std::string_view name);
    const NrbfValue* Member(std::string_view name) const;

    // A new object with every member at its zero value: false, 0, 0.0f or null.
    static NrbfObjectPtr Make(const NrbfClassSchema& schema);
};

// A single-dimension array of one record class; each element is null or an NrbfObjectPtr.
struct NrbfArray {
    const NrbfClassSchema* ElementClass = nullptr;
    std::vector<NrbfValue> Elements;
};

}  // namespace Platform::Data
