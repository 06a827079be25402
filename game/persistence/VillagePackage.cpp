/*
 * Packs a village into one tar archive and unpacks it again with checks. Write gathers the save
 * files and the stored values, records a size and SHA-256 for each, and puts the manifest in
 * front. Read works in stages: member names, then the manifest's format and version, then the
 * match between manifest and members, and last the contents. Later stages rely on the earlier
 * ones, and the first failure ends the read without yielding any contents.
 */
#include "game/persistence/VillagePackage.hpp"

#include "platform/data/Sha256.hpp"
#include "platform/data/TarArchive.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <set>

namespace Morlun::GameData::Loader {
namespace {

using Platform::Data::Status;
using Platform::Data::TarMember;

std::vector<uint8_t> Bytes(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Read applies this both to the archive's members and to the names its manifest lists; in the
// second case it rules out the manifest itself separately.
bool KnownMember(const std::string& name) {
    if (name == VillagePackage::ManifestName || name == VillagePackage::ValuesName) return true;
    for (const std::string& file : VillageSnapshot::FileNames())
        if (name == file) return true;
    return false;
}

// A member of a JSON object, or null when it has none (a const object must not be indexed by a
// key it lacks).
const nlohmann::json& Member(const nlohmann::json& object, const char* key) {
    // Static because the function returns a reference, which must outlive the call. Null is not an
    // object either, so a lookup in a missing member gives null again instead of failing.
    static const nlohmann::json none;
    if (!object.is_object()) return none;
    auto it = object.find(key);
    return it == object.end() ? none : *it;
}

}  // namespace

Platform::Data::Result<std::vector<uint8_t>> VillagePackage::Write(const VillageSnapshot& village, int dataVersion) {
    using Outcome = Platform::Data::Result<std::vector<uint8_t>>;
    std::vector<TarMember> members;
    for (const std::string& name : VillageSnapshot::FileNames()) {
        auto it = village.Files.find(name);
        if (it == village.Files.end()) return Outcome::Fail("there is no save file " + name);
        members.push_back({name, it->second});
    }
    // Added before the loop below, so that the values get a size and checksum in the manifest as
    // the save files do.
    members.push_back({ValuesName, Bytes(VillageValues::ToJson(VillageValues::VillageOnly(village.Values)))});
    nlohmann::json files = nlohmann::json::object();
    // Runs before the manifest joins `members`, so the manifest does not list itself; Read refuses
    // one that does.
    for (const TarMember& member : members)
        files[member.Name] = {{"size", member.Bytes.size()}, {"sha256", Platform::Data::Sha256Hex(member.Bytes)}};
    const nlohmann::json manifest = {
        {"format", Format}, {"version", FormatVersion}, {"dataVersion", dataVersion}, {"files", files}};
    // The manifest first, so that a reader learns what the file is before anything else.
    members.insert(members.begin(), TarMember{ManifestName, Bytes(manifest.dump(2) + "\n")});
    return Platform::Data::TarArchive::Write(members);
}

Platform::Data::Result<VillagePackage::Contents> VillagePackage::Read(const std::vector<uint8_t>& bytes) {
    using Outcome = Platform::Data::Result<Contents>;
    // The limit is 16 << 20 = 16,777,216 bytes: a file of exactly that size goes on, one byte more
    // is refused before the archive is parsed.
    if (bytes.size() > MaxBytes)
        return Outcome::Fail("is too large to be a village (" + std::to_string(bytes.size()) + " bytes)");
    auto read = Platform::Data::TarArchive::Read(bytes.data(), bytes.size(), 8, MaxMemberBytes);
    if (!read) return Outcome::Fail("is not a village: " + read.Error());
    std::map<std::string, std::vector<uint8_t>> members;
    for (TarMember& member : read.Value()) {
        // Names are only compared with the known ones, never used as paths.
        if (!KnownMember(member.Name)) return Outcome::Fail("holds \"" + member.Name + "\", which no village holds");
        // A tar archive can hold one name twice. The map keeps a single entry, so without this
        // refusal the second copy would vanish unnoticed.
        if (!members.emplace(member.Name, std::move(member.Bytes)).second)
            return Outcome::Fail("holds \"" + member.Name + "\" twice");
    }
    auto manifestMember = members.find(ManifestName);
    if (manifestMember == members.end()) return Outcome::Fail("is not a village: it has no " + ManifestName);
    // With exceptions turned off, bad JSON gives a discarded value, which is not an object. Member
    // then yields null and the format comparison below reports the failure.
    const nlohmann::json manifest = nlohmann::json::parse(manifestMember->second, nullptr, false);
    if (Member(manifest, "format") != Format)
        return Outcome::Fail("is not a village of this game (its manifest does not say \"" + Format + "\")");
    const nlohmann::json& version = Member(manifest, "version");
    if (!version.is_number_integer() || version.get<int64_t>() < 1)
        return Outcome::Fail("has a manifest without a valid version");
    // Version 2 is refused here, while 0 or 1.0 has already failed as invalid. This comes before
    // the rest of the manifest is read, since a later layout may arrange it differently.
    if (version.get<int64_t>() > FormatVersion)
        return Outcome::Fail("was made by a newer game (village format " + std::to_string(version.get<int64_t>()) +
                             "; this game reads up to " + std::to_string(FormatVersion) + ")");
    // Only handed on in Contents::DataVersion; nothing here compares it with the data version of
    // the running game.
    const nlohmann::json& dataVersion = Member(manifest, "dataVersion");
    if (!dataVersion.is_number_integer() || dataVersion.get<int64_t>() < INT32_MIN ||
        dataVersion.get<int64_t>() > INT32_MAX)
        return Outcome::Fail("has a manifest without a valid data version");
    const nlohmann::json& files = Member(manifest, "files");
    if (!files.is_object()) return Outcome::Fail("has a manifest without its list of files");

    std::set<std::string> listed;
    // This loop goes from the manifest to the members and the next one from the members back, so
    // afterwards both name the same set, the manifest itself aside.
    for (const auto& [name, entry] : files.items()) {
        if (!KnownMember(name) || name == ManifestName)
            return Outcome::Fail("lists \"" + name + "\" in its manifest, which no village holds");
        auto member = members.find(name);
        if (member == members.end()) return Outcome::Fail("lacks " + name + ", which its manifest lists");
        // The parser stores a non-negative integer as unsigned, so a size of -5 or 12.0 is
        // refused. Passing also proves that both keys exist, which the const lookups below need.
        if (!Member(entry, "size").is_number_unsigned() || !Member(entry, "sha256").is_string())
            return Outcome::Fail("has a manifest entry for " + name + " without its size and checksum");
        if (entry["size"].get<uint64_t>() != member->second.size())
            return Outcome::Fail("is damaged: " + name + " holds " + std::to_string(member->second.size()) +
                                 " bytes, its manifest says " + std::to_string(entry["size"].get<uint64_t>()));
        if (entry["sha256"].get<std::string>() != Platform::Data::Sha256Hex(member->second))
            return Outcome::Fail("is damaged: the checksum of " + name + " does not match its manifest");
        listed.insert(name);
    }
    for (const auto& [name, unused] : members)
        if (name != ManifestName && !listed.count(name))
            return Outcome::Fail("holds " + name + ", which its manifest does not list");

    Contents contents;
    contents.DataVersion = static_cast<int>(dataVersion.get<int64_t>());
    // Manifest and members can agree and still both leave out a save file, so each is asked for by
    // name. The bytes are moved out of `members`, which is possible only because the checksums are
    // done with them.
    for (const std::string& name : VillageSnapshot::FileNames()) {
        auto member = members.find(name);
        if (member == members.end()) return Outcome::Fail("lacks the save file " + name);
        contents.Village.Files.emplace(name, std::move(member->second));
    }
    auto values = members.find(ValuesName);
    if (values == members.end()) return Outcome::Fail("lacks its stored values (" + ValuesName + ")");
    // FromJson settles the form, Check the keys and ranges: {"WoodCount": {"int": -1}} passes the
    // first and fails the second.
    auto parsed = VillageValues::FromJson(std::string(values->second.begin(), values->second.end()));
    if (!parsed) return Outcome::Fail("has bad stored values: " + parsed.Error());
    if (Status checked = VillageValues::Check(parsed.Value()); !checked)
        return Outcome::Fail("has bad stored values: " + checked.Error());
    contents.Village.Values = std::move(parsed).Value();
    // Matching checksums only show that the bytes are the ones the manifest describes, so the save
    // files themselves are checked as well.
    if (Status checked = contents.Village.CheckFiles(); !checked)
        return Outcome::Fail("is damaged: " + checked.Error());
    return Outcome::Ok(std::move(contents));
}

}  // namespace Morlun::GameData::Loader
