#pragma once

#include "platform/data/Result.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Platform::Data {

// One file of a tar archive. The name is only a name: the reader never turns it into a path.
struct TarMember {
    std::string Name;
    std::vector<uint8_t> Bytes;
};

// The POSIX ustar form of tar, as far as a handful of small regular files need it: what `tar`
// lists and extracts, and nothing a reader here would have to trust.
class TarArchive {
public:
    // Names longer than 99 bytes are not written (the caller's names are fixed and short).
    static Result<std::vector<uint8_t>> Write(const std::vector<TarMember>& members);

    // Reads every member of an archive held in memory. Refuses, naming what is wrong: a header
    // whose checksum does not match, a member that is not a regular file (a link, a folder, a
    // device), a size beyond the end of the data, more than `maxMembers` members, and a member
    // larger than `maxMemberBytes`.
    static Result<std::vector<TarMember>> Read(const uint8_t* data, size_t size, size_t maxMembers,
                                               size_t maxMemberBytes);
};

}  // namespace Platform::Data
