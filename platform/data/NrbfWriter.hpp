#pragma once

#include "platform/data/NrbfValue.hpp"
#include "platform/data/Result.hpp"

#include <cstdint>
#include <vector>

namespace Platform::Data {

// Writes one object graph as a binary object stream, laid out exactly as the platform's binary
// object serializer lays it out: one library record, objects breadth first in the order of their
// ids, metadata of each class written once and reused, enumeration values inline with negative
// ids, runs of null array slots folded into null-run records.
//
// Each reference in the value model is written as its own object: records never share objects.
class NrbfWriter {
public:
    // Fails, naming the member, when a value does not fit the schema (wrong primitive type, an
    // object of another class, a list whose size exceeds its capacity).
    static Result<std::vector<uint8_t>> Write(const NrbfSchema& schema, const NrbfObject& root);
};

}  // namespace Platform::Data
