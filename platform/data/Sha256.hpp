#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Platform::Data {

// SHA-256 (FIPS 180-4) of a block of bytes, as 64 lower-case hexadecimal digits: the checksum of
// the files in an exported village. Written here because the browser build has no hashing
// library and both builds must agree on every digit.
std::string Sha256Hex(const uint8_t* data, size_t size);
inline std::string Sha256Hex(const std::vector<uint8_t>& bytes) {
    return Sha256Hex(bytes.data(), bytes.size());
}

}  // namespace Platform::Data
