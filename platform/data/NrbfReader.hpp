#pragma once

#include "platform/data/NrbfValue.hpp"
#include "platform/data/Result.hpp"

#include <cstddef>
#include <cstdint>

namespace Platform::Data {

struct NrbfReadLimits {
    // Array slots over the whole stream. Null runs describe many slots in a few bytes, so the
    // input's size alone does not bound them; every other count is bounded by the bytes left.
    size_t MaxSlots = size_t{1} << 20;
};

// Reads a binary object stream into the value model, accepting only what the schema describes:
// its library, its classes with exactly their member names and types, and the record kinds the
// serializer writes for them. Anything else is refused with a message that names it and the byte
// offset where it was found. Every count is checked against the bytes left before anything is
// allocated; parsing is iterative (only an enumeration value nests, one level deep); references
// must resolve to an object of the member's class, each object is referenced at most once, and
// nothing may follow the message end. The result is always a tree.
class NrbfReader {
public:
    static Result<NrbfObjectPtr> Read(const NrbfSchema& schema, const uint8_t* data, size_t size,
                                      const NrbfReadLimits& limits = {});
};

}  // namespace Platform::Data
