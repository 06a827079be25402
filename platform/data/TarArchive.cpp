/*
 * Packs named byte blocks into an uncompressed ustar archive in memory and unpacks such an archive
 * again. Both directions work on 512-byte blocks: a header, then the member's bytes padded with
 * zeros to a block boundary, with empty blocks at the end. They share the field offsets and the
 * header checksum, so a layout change has to suit both. Writing stops at the first unusable name;
 * reading stops at the first header or length it can't accept, and neither returns a partial
 * result.
 */
#include "platform/data/TarArchive.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace Platform::Data {
namespace {

constexpr size_t kBlock = 512;
constexpr size_t kNameAt = 0, kNameSize = 100;
constexpr size_t kModeAt = 100, kUidAt = 108, kGidAt = 116;
constexpr size_t kSizeAt = 124, kSizeSize = 12;
constexpr size_t kTimeAt = 136;
constexpr size_t kSumAt = 148, kSumSize = 8;
constexpr size_t kTypeAt = 156;
constexpr size_t kMagicAt = 257;
constexpr size_t kPrefixAt = 345, kPrefixSize = 155;

void PutOctal(uint8_t* field, size_t width, uint64_t value) {
    // width - 1 digits and a terminating NUL, as ustar asks.
    std::snprintf(reinterpret_cast<char*>(field), width, "%0*llo", static_cast<int>(width - 1),
                  static_cast<unsigned long long>(value));
}

// The checksum can't include itself, so its eight bytes count as spaces whatever they hold. That
// lets the writer sum a header whose field is still zero and the reader sum a finished one, with
// equal results.
uint64_t HeaderSum(const uint8_t* header) {
    uint64_t sum = 0;
    for (size_t i = 0; i < kBlock; ++i) sum += (i >= kSumAt && i < kSumAt + kSumSize) ? ' ' : header[i];
    return sum;
}

// An octal field: digits, optionally led by spaces and ended by a NUL or a space.
bool ReadOctal(const uint8_t* field, size_t width, uint64_t& value) {
    size_t i = 0;
    while (i < width && field[i] == ' ') ++i;
    value = 0;
    bool digits = false;
    for (; i < width && field[i] >= '0' && field[i] <= '7'; ++i) {
        // Tested before multiplying: a value of at most 2^60 grows to at most 2^63 + 7, which
        // still fits in 64 bits.
        if (value > (uint64_t{1} << 60)) return false;
        value = value * 8 + static_cast<uint64_t>(field[i] - '0');
        digits = true;
    }
    return digits && (i == width || field[i] == 0 || field[i] == ' ');
}

// A field filled to its full width has no NUL, so the search is bounded by the width.
std::string Field(const uint8_t* field, size_t width) {
    const auto* end = std::find(field, field + width, uint8_t{0});
    return std::string(field, end);
}

}  // namespace

Result<std::vector<uint8_t>> TarArchive::Write(const std::vector<TarMember>& members) {
    std::vector<uint8_t> out;
    for (const TarMember& member : members) {
        // At most 99 bytes, so the zeroed header always leaves a NUL after the name.
        if (member.Name.empty() || member.Name.size() >= kNameSize)
            return Result<std::vector<uint8_t>>::Fail("tar: the member name \"" + member.Name +
                                                      "\" is empty or too long");
        uint8_t header[kBlock] = {};
        std::memcpy(header + kNameAt, member.Name.data(), member.Name.size());
        PutOctal(header + kModeAt, 8, 0644);
        PutOctal(header + kUidAt, 8, 0);
        PutOctal(header + kGidAt, 8, 0);
        PutOctal(header + kSizeAt, kSizeSize, member.Bytes.size());
        // No time: the same village gives the same archive, byte for byte.
        PutOctal(header + kTimeAt, 12, 0);
        header[kTypeAt] = '0';
        std::memcpy(header + kMagicAt,
                    "ustar\0"
                    "00",
                    8);
        // Six digits and a NUL, then a space in the eighth byte. Six digits are enough: 512 bytes
        // of 255 sum to 130560, octal 377000. This must come after every other field is set, since
        // the sum covers them.
        PutOctal(header + kSumAt, 7, HeaderSum(header));
        header[kSumAt + 7] = ' ';
        out.insert(out.end(), header, header + kBlock);
        out.insert(out.end(), member.Bytes.begin(), member.Bytes.end());
        // For 700 bytes the remainder is 188, so 324 zeros follow; the outer modulo turns a full
        // 512 into 0 when the size is already a multiple.
        out.resize(out.size() + (kBlock - member.Bytes.size() % kBlock) % kBlock, 0);
    }
    // Two empty blocks end the archive.
    out.resize(out.size() + 2 * kBlock, 0);
    return Result<std::vector<uint8_t>>::Ok(std::move(out));
}

Result<std::vector<TarMember>> TarArchive::Read(const uint8_t* data, size_t size, size_t maxMembers,
                                                size_t maxMemberBytes) {
    using Outcome = Result<std::vector<TarMember>>;
    std::vector<TarMember> members;
    size_t at = 0;
    while (true) {
        // `at` never passes `size`, so the subtraction can't wrap. Input that stops right after a
        // member, with no empty block, is refused here too.
        if (size - at < kBlock) {
            return Outcome::Fail(members.empty() && size == 0
                                     ? "the file is empty"
                                     : "it ends in the middle (truncated at byte " + std::to_string(size) + ")");
        }
        const uint8_t* header = data + at;
        // One empty block is enough to end the reading; whatever follows it is not looked at.
        if (std::all_of(header, header + kBlock, [](uint8_t b) { return b == 0; })) break;
        uint64_t sum = 0;
        if (!ReadOctal(header + kSumAt, kSumSize, sum) || sum != HeaderSum(header))
            return Outcome::Fail(members.empty() ? "it is not a tar archive (no valid header at its start)"
                                                 : "the tar header at byte " + std::to_string(at) +
                                                       " is damaged (its checksum does not match)");
        std::string name = Field(header + kNameAt, kNameSize);
        if (std::memcmp(header + kMagicAt, "ustar", 5) == 0) {
            const std::string prefix = Field(header + kPrefixAt, kPrefixSize);
            if (!prefix.empty()) name = prefix + "/" + name;
        }
        const uint8_t type = header[kTypeAt];
        // Older tar headers mark a regular file with a NUL instead of '0'.
        if (type != '0' && type != 0)
            return Outcome::Fail("the member \"" + name + "\" is not a regular file (tar type '" +
                                 std::string(1, static_cast<char>(type ? type : '?')) + "')");
        uint64_t length = 0;
        if (!ReadOctal(header + kSizeAt, kSizeSize, length))
            return Outcome::Fail("the member \"" + name + "\" has an unreadable size");
        // The limit and the bytes left are both checked before the member is copied, so a false
        // length can't cause a large allocation.
        if (length > maxMemberBytes)
            return Outcome::Fail("the member \"" + name + "\" is too large (" + std::to_string(length) +
                                 " bytes, at most " + std::to_string(maxMemberBytes) + ")");
        at += kBlock;
        if (length > size - at)
            return Outcome::Fail("it ends in the middle of the member \"" + name + "\" (truncated)");
        // Checked only once a further member has turned up, so exactly `maxMembers` are accepted.
        if (members.size() == maxMembers)
            return Outcome::Fail("it holds more than " + std::to_string(maxMembers) + " members");
        members.push_back({std::move(name), std::vector<uint8_t>(data + at, data + at + length)});
        const size_t padded = static_cast<size_t>(length) + (kBlock - length % kBlock) % kBlock;
        // Clamped because the last member's padding may be cut short; `at` then equals `size` and
        // the next pass reports truncation.
        at += std::min(padded, size - at);
    }
    return Outcome::Ok(std::move(members));
}

}  // namespace Platform::Data
