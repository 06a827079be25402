#pragma once

#include "platform/data/Result.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform::Data {

class NrbfClassSchema;

// What a member holds, and so how it is laid out in the stream.
enum class NrbfMemberType : uint8_t {
    Boolean,  // primitive Boolean, one byte
    Int32,    // primitive Int32
    Single,   // primitive Single, the 4 bytes of the binary32 value
    Object,   // a record or list object, written later and referenced; may be null
    Array,    // a single-dimension array of a record class, referenced; may be null
    Enum,     // an enumeration value, written inline as a class record with `value__`
};

enum class NrbfClassKind : uint8_t {
    Record,       // a class of the caller's library
    GenericList,  // the system generic list of one record class (`_items`, `_size`, `_version`)
    Enum,         // an enumeration of the caller's library, underlying type Int32
};

struct NrbfMemberSchema {
    std::string Name;
    NrbfMemberType Type = NrbfMemberType::Int32;
    // The class of an Object or Enum member, the element class of an Array member.
    std::string ClassName;
    const NrbfClassSchema* Target = nullptr;  // set by NrbfSchema::Resolve
};

class NrbfClassSchema {
public:
    std::string Name;
    NrbfClassKind Kind = NrbfClassKind::Record;
    std::vector<NrbfMemberSchema> Members;
    // For an enumeration: the names of its defined values.
    std::vector<std::pair<int32_t, std::string>> EnumNames;

    bool IsSystem() const { return Kind == NrbfClassKind::GenericList; }
    int MemberIndex(std::string_view name) const;
    const char* EnumName(int32_t value) const;  // nullptr for an undefined value
};

// The whitelist of classes a stream may hold, with their exact member layout. Both the writer and
// the reader are driven by it: the reader accepts nothing that is not described here, the writer
// emits exactly these names and member types.
//
// Build it once (Add... then Resolve) and keep it: values point into it.
class NrbfSchema {
public:
    explicit NrbfSchema(std::string libraryName);
    NrbfSchema(const NrbfSchema&) = delete;
    NrbfSchema& operator=(const NrbfSchema&) = delete;

    void AddRecord(std::string name, std::vector<NrbfMemberSchema> members);
    // Adds the generic list of `elementClass`; returns the list's class name as the stream spells
    // it, for use as the ClassName of Object members that hold such a list.
    std::string AddList(const std::string& elementClass);
    void AddEnum(std::string name, std::vector<std::pair<int32_t, std::string>> names);

    // Links members to their classes; fails naming a member whose class is missing or of the
    // wrong kind. The schema must form no cycle of references (records hold records below them).
    Status Resolve();

    const std::string& LibraryName() const { return _libraryName; }
    const NrbfClassSchema* Find(std::string_view name) const;
    const std::vector<std::unique_ptr<NrbfClassSchema>>& Classes() const { return _classes; }

    static std::string ListClassName(const std::string& elementClass, const std::string& library);

private:
    std::string _libraryName;
    std::vector<std::unique_ptr<NrbfClassSchema>> _classes;
};

}  // namespace Platform::Data
