/*
 * Checks the SHA-256 function against known digests, and the tar writer and reader against each
 * other. The tar tests work on byte vectors in memory: one writes members and reads them back, the
 * other spoils a good archive in one way at a time and expects a fitting message. Their offsets
 * follow from tar's 512-byte blocks, where a header block is followed by the member's bytes,
 * padded to a whole block.
 */
#include "platform/data/Sha256.hpp"
#include "platform/data/TarArchive.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Platform::Data::Sha256Hex;
using Platform::Data::TarArchive;
using Platform::Data::TarMember;

std::vector<uint8_t> Bytes(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

// The 64-byte block that ends a message also holds a marker byte and an 8-byte length, so at most
// 55 bytes fit in one block. The 112-byte case leaves 48 for its second block, which still has
// room for those 9. A million bytes is exactly 15625 blocks, so the padding gets a block of its
// own.
TEST(Sha256, MatchesThePublishedVectorsAcrossBlockEdges) {
    struct Case {
        std::string Input;
        std::string Digest;
    };
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        // 56 bytes: the length no longer fits in the first block.
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqr"
         "stu",
         "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const Case& c : cases) EXPECT_EQ(Sha256Hex(Bytes(c.Input)), c.Digest) << c.Input.size() << " bytes";
}

TEST(TarArchive, WritesWhatItReadsBackWholeAndTheSameEveryTime) {
    // The sizes lie around the block edge: 0 bytes needs a header only, 2 is padded to one block,
    // 512 needs no padding, and 513 spills into a second block.
    const std::vector<TarMember> members = {{"manifest.json", Bytes("{}")},
                                            {"empty", {}},
                                            {"block.bin", std::vector<uint8_t>(512, 7)},
                                            {"odd.bin", std::vector<uint8_t>(513, 9)}};
    auto written = TarArchive::Write(members);
    ASSERT_TRUE(written) << written.Error();
    EXPECT_EQ(written.Value().size() % 512, 0u);
    EXPECT_EQ(TarArchive::Write(members).Value(), written.Value()) << "no time or owner makes two writes differ";
    auto read = TarArchive::Read(written.Value().data(), written.Value().size(), 8, 1 << 20);
    ASSERT_TRUE(read) << read.Error();
    ASSERT_EQ(read.Value().size(), members.size());
    for (size_t i = 0; i < members.size(); ++i) {
        EXPECT_EQ(read.Value()[i].Name, members[i].Name);
        EXPECT_EQ(read.Value()[i].Bytes, members[i].Bytes) << members[i].Name;
    }
}

TEST(TarArchive, RefusesWhatItCannotTrust) {
    // The header of a.dat is at 0 and its 700 bytes take two blocks, so the header of b.dat starts
    // at 512 + 1024 = 1536.
    auto archive = TarArchive::Write({{"a.dat", std::vector<uint8_t>(700, 1)}, {"b.dat", Bytes("bee")}}).Value();
    struct Case {
        std::string What;
        std::vector<uint8_t> Bytes;
        // Both limits stay wide except in the two cases about them, so the others are refused for
        // their bytes alone.
        size_t MaxMembers = 8;
        size_t MaxMemberBytes = 1 << 20;
        std::string Expected;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}, 8, 1 << 20, "the file is empty"});
    cases.push_back({"not tar", Bytes(std::string(1024, 'x')), 8, 1 << 20, "not a tar archive"});
    auto truncated = archive;
    // Byte 600 is 88 bytes into the data of a.dat, after a whole and valid header.
    truncated.resize(600);
    cases.push_back({"truncated in a member", truncated, 8, 1 << 20, "truncated"});
    auto noEnd = archive;
    noEnd.resize(archive.size() - 1024 - 100);
    cases.push_back({"truncated in the end blocks", noEnd, 8, 1 << 20, "truncated"});
    auto flipped = archive;
    // The name "b.dat" is five bytes long, so byte 10 is a zero behind its end: the name still
    // reads the same and only the checksum gives the damage away.
    flipped[1536 + 10] ^= 1;  // the second header's name
    cases.push_back({"damaged header", flipped, 8, 1 << 20, "checksum"});
    cases.push_back({"too many", archive, 1, 1 << 20, "more than 1 members"});
    cases.push_back({"too large", archive, 8, 512, "too large"});
    // A symbolic link member, its checksum made right: refused for its type, not its checksum.
    auto link = archive;
    link[156] = '2';
    unsigned sum = 0;
    // The checksum field, bytes 148 to 155, counts as spaces while the header is summed.
    for (size_t i = 0; i < 512; ++i) sum += (i >= 148 && i < 156) ? ' ' : link[i];
    // Six octal digits and a closing zero fill 7 bytes. The largest possible sum, 512 × 255 =
    // 130560, is 377000 in octal, so six digits are enough.
    std::snprintf(reinterpret_cast<char*>(link.data() + 148), 7, "%06o", sum);
    cases.push_back({"link", link, 8, 1 << 20, "not a regular file"});
    for (const Case& c : cases) {
        auto read = TarArchive::Read(c.Bytes.data(), c.Bytes.size(), c.MaxMembers, c.MaxMemberBytes);
        ASSERT_FALSE(read) << c.What;
        EXPECT_NE(read.Error().find(c.Expected), std::string::npos) << c.What << ": " << read.Error();
    }
}

}  // namespace
