/*
 * Decodes a binary object stream into a tree of records, accepting only the classes, member
 * layouts and library that the schema describes. Run calls ReadAll, which checks the header and
 * then takes one record after another until MessageEnd. Objects and arrays are filed under their
 * ids as they are read, while references between them are queued, because the target may not have
 * been read yet. Link then resolves the queue, checks the lists and picks the root. All methods
 * share one read position that moves forward through the buffer, and the first failure fixes the
 * error text and ends the read.
 */
#include "platform/data/NrbfReader.hpp"

#include "platform/data/NrbfFormat.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Platform::Data {
namespace {

// A name from the stream, made safe to print: it may hold any bytes.
std::string Quote(std::string_view text) {
    std::string out = "\"";
    // Caps the message at 80 bytes of the name, with "..." marking a cut.
    const size_t shown = text.size() > 80 ? 80 : text.size();
    for (size_t i = 0; i < shown; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Quotes and backslashes are written as hex as well, \x22 and \x5c, so the closing quote
        // of the message cannot be mistaken for part of the name.
        if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            out += escaped;
        }
    }
    if (shown < text.size()) out += "...";
    return out + "\"";
}

// Gives "ObjectNull (0x0a)" style text for a named type, and the bare code when RecordTypeName
// returns null.
std::string RecordName(uint8_t type) {
    const char* name = Nrbf::RecordTypeName(type);
    char code[8];
    std::snprintf(code, sizeof code, "0x%02x", type);
    return name ? std::string(name) + " (" + code + ")" : std::string("unknown record type ") + code;
}

// Holds the state of one read and is meant for a single Run, which moves the root out. It keeps a
// reference to the schema and a pointer to the bytes, so both must outlive it.
class StreamReader {
public:
    StreamReader(const NrbfSchema& schema, const uint8_t* data, size_t size, const NrbfReadLimits& limits)
        : _schema(schema), _data(data), _size(size), _slotsLeft(limits.MaxSlots) {}

    Result<NrbfObjectPtr> Run() {
        if (!ReadAll()) return Result<NrbfObjectPtr>::Fail(_error);
        return Result<NrbfObjectPtr>::Ok(std::move(_root));
    }

private:
    // Everything a stream numbers: objects, arrays, inline values, the library, in one id space
    // so that an id used twice is caught whatever it numbered.
    struct Entry {
        // At most one of Object and Array is set. Both stay null for the library and for inline
        // enumeration values, which take up an id but cannot be the target of a reference.
        NrbfObjectPtr Object;
        NrbfArrayPtr Array;
        const NrbfClassSchema* Metadata = nullptr;  // set by a class record
        // Set by the first reference, or for the root by Link itself; a second reference is then
        // refused.
        bool Referenced = false;
        // Tells a claimed id from a gap: claiming id 3 first also creates table entries 0 to 2,
        // which are not in use.
        bool Used = false;
    };
    // A MemberReference waiting for its object, which usually comes later in the stream.
    struct Fixup {
        // Exactly one of Owner and OwnerArray is set. The raw pointers stay good because the
        // object or array is on the heap and its shared pointer is moved into its Entry; if
        // reading fails midway, Link never runs and they are not followed.
        NrbfObject* Owner;
        NrbfArray* OwnerArray;
        // A position instead of a pointer to the slot, because the element vector may reallocate
        // while the array is still growing.
        size_t Index;
        int32_t Id;
        // The class of the target object, or the element class when ExpectArray is set.
        const NrbfClassSchema* Expected;
        bool ExpectArray;
        size_t Offset;
    };

    // Only the first failure is stored. It returns false so that callers can pass it straight up.
    bool Fail(size_t offset, const std::string& message) {
        if (_error.empty()) {
            char where[32];
            std::snprintf(where, sizeof where, " (at byte 0x%zx)", offset);
            _error = message + where;
        }
        return false;
    }

    bool Need(size_t count, const char* what) {
        // _pos never exceeds _size, so the subtraction cannot wrap, whereas _pos + count could
        // overflow for a large count.
        if (_size - _pos >= count) return true;
        return Fail(_pos, std::string("the stream ends inside ") + what + ": " + std::to_string(count) +
                              " bytes needed, " + std::to_string(_size - _pos) + " left");
    }
    bool Byte(uint8_t& value, const char* what) {
        if (!Need(1, what)) return false;
        value = _data[_pos++];
        return true;
    }
    bool Int(int32_t& value, const char* what) {
        if (!Need(4, what)) return false;
        uint32_t bits = 0;
        // Little-endian: the bytes 2c 01 00 00 give 0x12c, which is 300. Assembling in an unsigned
        // value avoids shifting into a sign bit and does not depend on the machine's byte order or
        // alignment.
        for (int i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(_data[_pos + i]) << (8 * i);
        _pos += 4;
        value = static_cast<int32_t>(bits);
        return true;
    }
    bool Float(float& value, const char* what) {
        int32_t bits;
        if (!Int(bits, what)) return false;
        // Copies the bits unchanged, so NaN payloads and the sign of zero are preserved.
        std::memcpy(&value, &bits, sizeof value);
        return true;
    }
    // The length comes first, seven bits per byte with the lowest group first, and the high bit
    // says that another byte follows: ac 02 is 44 + (2 << 7) = 300.
    bool String(std::string_view& text, const char* what) {
        const size_t start = _pos;
        uint64_t length = 0;
        for (int shift = 0;; shift += 7) {
            uint8_t part;
            if (!Byte(part, what)) return false;
            // The fifth byte may add only three bits, making 31 in total, and may not announce a
            // sixth. This bounds the loop and keeps the length within 2147483647.
            if (shift == 28 && (part & 0xf8))
                return Fail(start, std::string("the length of ") + what + " is malformed");
            length |= static_cast<uint64_t>(part & 0x7f) << shift;
            if (!(part & 0x80)) break;
        }
        // Compared in 64 bits before the cast to size_t, so an oversized length is refused before
        // a view is made from it.
        if (length > _size - _pos) {
            return Fail(start, std::string("the length ") + std::to_string(length) + " of " + what + " exceeds the " +
                                   std::to_string(_size - _pos) + " bytes left");
        }
        // A view into the input, not a copy: it is valid only while the buffer lives. The bytes
        // are not checked as text, which is why messages pass them through Quote.
        text = std::string_view(reinterpret_cast<const char*>(_data + _pos), static_cast<size_t>(length));
        _pos += static_cast<size_t>(length);
        return true;
    }

    bool ReadAll() {
        if (!ReadHeader()) return false;
        for (;;) {
            // Remembered before the type byte is consumed, so messages point at the start of the
            // record.
            const size_t offset = _pos;
            uint8_t type = 0;
            // Gives a truncated stream its own message. It also means that the Byte call below
            // cannot fail, so its result is not tested.
            if (_pos >= _size) return Fail(_pos, "the stream ends before its MessageEnd record");
            Byte(type, "a record");
            switch (type) {
                case Nrbf::BinaryLibrary:
                    if (!ReadLibrary(offset)) return false;
                    break;
                case Nrbf::ClassWithMembersAndTypes:
                case Nrbf::SystemClassWithMembersAndTypes:
                case Nrbf::ClassWithId:
                    // With no inline enumeration expected, ReadObject takes this as a top-level
                    // object and refuses enumeration classes.
                    if (!ReadObject(type, offset, nullptr, nullptr)) return false;
                    break;
                case Nrbf::BinaryArray:
                    if (!ReadArray(offset)) return false;
                    break;
                case Nrbf::MessageEnd:
                    // MessageEnd has to be the very last byte; anything after it makes the whole
                    // stream fail.
                    if (_pos != _size) {
                        return Fail(_pos, std::to_string(_size - _pos) + " bytes follow the MessageEnd record");
                    }
                    return Link();
                default:
                    return Fail(offset, RecordName(type) + " is not accepted in a save file");
            }
        }
    }

    // The header takes 17 bytes: the type at 0, root id at 1, header id at 5, major version at 9
    // and minor version at 13. The fixed offsets in the messages below come from this. The header
    // id is read only to step over it.
    bool ReadHeader() {
        uint8_t type;
        if (!Byte(type, "the stream header")) return false;
        if (type != Nrbf::SerializedStreamHeader) {
            return Fail(0, "the stream starts with " + RecordName(type) + ", not a SerializedStreamHeader");
        }
        int32_t headerId, major, minor;
        if (!Int(_rootId, "the stream header") || !Int(headerId, "the stream header") ||
            !Int(major, "the stream header") || !Int(minor, "the stream header")) {
            return false;
        }
        if (major != 1 || minor != 0) {
            return Fail(9, "format version " + std::to_string(major) + "." + std::to_string(minor) +
                               " is not accepted (only 1.0)");
        }
        if (_rootId <= 0) return Fail(1, "root id " + std::to_string(_rootId) + " is not a valid object id");
        return true;
    }

    // The library must be declared before the first class that belongs to it, since ReadLibraryId
    // compares with _libraryId. Its id is claimed in the same space as object ids, so no object
    // can reuse it.
    bool ReadLibrary(size_t offset) {
        int32_t id;
        std::string_view name;
        if (!Int(id, "a BinaryLibrary record") || !String(name, "a library name")) return false;
        if (name != _schema.LibraryName()) return Fail(offset, "library " + Quote(name) + " is not accepted");
        if (_libraryId != 0) return Fail(offset, "a second BinaryLibrary record");
        if (id <= 0 || !Insert(id)) {
            return Fail(offset, "library id " + std::to_string(id) + " is not a free positive id");
        }
        _libraryId = id;
        return true;
    }

    // Zero is never a valid id, and negative ids are allowed only for inline enumeration values.
    // Link depends on that when it leaves the negative table out of its list check.
    Entry* ClaimId(int32_t id, size_t offset, bool inlineValue) {
        if (id == 0 || (!inlineValue && id < 0)) {
            Fail(offset, "object id " + std::to_string(id) + " is not valid here");
            return nullptr;
        }
        Entry* entry = Insert(id);
        if (!entry) Fail(offset, "object id " + std::to_string(id) + " is used twice");
        return entry;
    }

    // The entry of a new id, or nullptr when the id is taken. Entries never move.
    Entry* Insert(int32_t id) {
        // Widened to 64 bits before negating, because -id would overflow for the smallest int32_t.
        // For -5 the unsigned subtraction gives 5.
        const size_t index = id < 0 ? 0 - static_cast<size_t>(static_cast<int64_t>(id)) : static_cast<size_t>(id);
        std::deque<Entry>& table = id < 0 ? _negative : _positive;
        // The limit also bounds the memory one id can cost: a table never grows past 4096 entries,
        // however large the id in the stream.
        if (index < DenseIds) {
            // The serializer numbers densely from 1 (enumeration values from -1 down), so small
            // ids index a table; a deque keeps its entries in place as it grows.
            while (table.size() <= index) table.emplace_back();
            if (table[index].Used) return nullptr;
            table[index].Used = true;
            return &table[index];
        }
        // Keyed by the signed id, so distant positive and negative ids share this map without
        // colliding.
        auto [found, inserted] = _sparse.try_emplace(id);
        if (!inserted) return nullptr;
        found->second.Used = true;
        return &found->second;
    }

    // Finds a claimed id without creating anything; a gap in a table counts as absent, the same as
    // an id beyond its end.
    Entry* Lookup(int32_t id) {
        const size_t index = id < 0 ? 0 - static_cast<size_t>(static_cast<int64_t>(id)) : static_cast<size_t>(id);
        std::deque<Entry>& table = id < 0 ? _negative : _positive;
        if (index < DenseIds) return index < table.size() && table[index].Used ? &table[index] : nullptr;
        auto found = _sparse.find(id);
        return found == _sparse.end() ? nullptr : &found->second;
    }

    // Checks a class record's member list against the schema, field by field.
    bool ReadClassLayout(const NrbfClassSchema& schema, size_t offset) {
        // The stream stores the layout in groups: the count, all names, all binary types, then the
        // details of each type. Hence three loops over the members instead of one. Once they pass,
        // ReadMembers can decode the values from the schema alone.
        int32_t count;
        if (!Int(count, "a member count")) return false;
        // The negative test comes first because the cast would turn -1 into a huge count.
        if (count < 0 || static_cast<size_t>(count) != schema.Members.size()) {
            return Fail(offset, "class " + schema.Name + " has " + std::to_string(count) + " members, expected " +
                                    std::to_string(schema.Members.size()));
        }
        for (const NrbfMemberSchema& member : schema.Members) {
            std::string_view name;
            const size_t at = _pos;
            if (!String(name, "a member name")) return false;
            if (name != member.Name) {
                return Fail(at, "class " + schema.Name + " has the member " + Quote(name) + " where " + member.Name +
                                    " is expected");
            }
        }
        for (const NrbfMemberSchema& member : schema.Members) {
            uint8_t binaryType, expected;
            const size_t at = _pos;
            if (!Byte(binaryType, "a member type")) return false;
            switch (member.Type) {
                case NrbfMemberType::Boolean:
                case NrbfMemberType::Int32:
                case NrbfMemberType::Single:
                    expected = Nrbf::Primitive;
                    break;
                case NrbfMemberType::Object:
                    expected = member.Target->IsSystem() ? Nrbf::SystemClass : Nrbf::Class;
                    break;
                // Arrays and enumerations are both announced as Class, also when the enclosing
                // class is a system class.
                default:
                    expected = Nrbf::Class;
                    break;
            }
            if (binaryType != expected) {
                return Fail(at, schema.Name + "." + member.Name + " has binary type " + std::to_string(binaryType) +
                                    ", expected " + std::to_string(expected));
            }
        }
        for (const NrbfMemberSchema& member : schema.Members) {
            const size_t at = _pos;
            // Primitive members carry one type byte here, the others a class name. An array
            // member's name is its element class with "[]" added.
            uint8_t primitive = 0;
            std::string_view typeName;
            switch (member.Type) {
                case NrbfMemberType::Boolean:
                case NrbfMemberType::Int32:
                case NrbfMemberType::Single: {
                    const uint8_t expected = member.Type == NrbfMemberType::Boolean ? Nrbf::Boolean
                                             : member.Type == NrbfMemberType::Int32 ? Nrbf::Int32
                                                                                    : Nrbf::Single;
                    if (!Byte(primitive, "a primitive type")) return false;
                    if (primitive != expected) {
                        return Fail(at, schema.Name + "." + member.Name + " has primitive type " +
                                            std::to_string(primitive) + ", expected " + std::to_string(expected));
                    }
                    break;
                }
                default: {
                    if (!String(typeName, "a member class name")) return false;
                    const std::string expected =
                        member.Type == NrbfMemberType::Array ? member.ClassName + "[]" : member.ClassName;
                    if (typeName != expected) {
                        return Fail(at, schema.Name + "." + member.Name + " has the class " + Quote(typeName) +
                                            ", expected " + expected);
                    }
                    // A system class is given by name only. Every other class name is followed by
                    // a library id, which must be consumed here or the next member would be read
                    // from the wrong position.
                    if (!(member.Type == NrbfMemberType::Object && member.Target->IsSystem()) &&
                        !ReadLibraryId("a member's library id")) {
                        return false;
                    }
                    break;
                }
            }
        }
        if (!schema.IsSystem() && !ReadLibraryId("a class's library id")) return false;
        return true;
    }

    bool ReadLibraryId(const char* what) {
        const size_t at = _pos;
        int32_t id;
        if (!Int(id, what)) return false;
        // The test for 0 makes a class that comes before the library record fail, even if it names
        // library id 0.
        if (_libraryId == 0 || id != _libraryId) {
            return Fail(at, "library id " + std::to_string(id) + " does not name the declared library");
        }
        return true;
    }

    // A class record or ClassWithId. `inlineEnum` is the enumeration expected for a value written
    // inside a member; top-level records may be of any record or list class. An inline value
    // stores its number in `*enumValue`.
    bool ReadObject(uint8_t type, size_t offset, const NrbfClassSchema* inlineEnum, int32_t* enumValue) {
        // `inlineEnum` and `enumValue` go together: both are set for a value inside a member, both
        // null at the top level. The recursion through ReadMembers stays shallow, since an inline
        // value returns before any members are read.
        int32_t id;
        if (!Int(id, "an object id")) return false;
        Entry* entry = ClaimId(id, offset, inlineEnum != nullptr);
        if (!entry) return false;
        const NrbfClassSchema* schema = nullptr;
        if (type == Nrbf::ClassWithId) {
            int32_t metadataId;
            if (!Int(metadataId, "a metadata id")) return false;
            // The record's own id is already claimed at this point but has no Metadata yet, so a
            // ClassWithId that names itself is refused. Another ClassWithId is no valid source
            // either, because only full class records set Metadata.
            const Entry* found = Lookup(metadataId);
            if (!found || !found->Metadata) {
                return Fail(offset, "ClassWithId refers to metadata " + std::to_string(metadataId) +
                                        ", which no earlier class record defines");
            }
            schema = found->Metadata;
        } else {
            std::string_view name;
            if (!String(name, "a class name")) return false;
            schema = _schema.Find(name);
            if (!schema) return Fail(offset, "class " + Quote(name) + " is not a save file class");
            // The record type has to agree with the schema: system classes come in the system
            // form, all others in the form that carries a library id.
            if ((type == Nrbf::SystemClassWithMembersAndTypes) != schema->IsSystem()) {
                return Fail(offset, "class " + schema->Name + " may not be written as " + RecordName(type));
            }
        }
        // Inside a member the class must be exactly the expected enumeration; at the top level any
        // class but an enumeration passes.
        if (inlineEnum ? schema != inlineEnum : schema->Kind == NrbfClassKind::Enum) {
            return Fail(offset, inlineEnum
                                    ? "a " + schema->Name + " stands where a " + inlineEnum->Name + " value is expected"
                                    : "an enumeration value " + schema->Name + " stands outside a member");
        }
        if (type != Nrbf::ClassWithId) {
            if (!ReadClassLayout(*schema, offset)) return false;
            // Set before the early return for enumerations, so the first full value of an
            // enumeration can serve as metadata for later ClassWithId values. It is set only after
            // the layout has been checked.
            entry->Metadata = schema;
        }
        // The number goes straight to the member and the entry gets no Object, so a reference to
        // this id fails in Link. Numbers without a name are accepted.
        if (inlineEnum) return Int(*enumValue, "an enumeration value");
        NrbfObjectPtr object = NrbfObject::Make(*schema);
        if (!ReadMembers(*object)) return false;
        // Entries of an unordered_map stay in place when it rehashes, so `entry` is still good
        // after the members' enumeration values claimed their ids.
        entry->Object = std::move(object);
        return true;
    }

    // Primitive values stand in the stream without type bytes, in schema order, so decoding relies
    // wholly on the layout checked for the class record. Enumerations are nested records, while
    // objects and arrays appear only as a reference or null.
    bool ReadMembers(NrbfObject& object) {
        const NrbfClassSchema& schema = *object.Class;
        for (size_t i = 0; i < schema.Members.size(); ++i) {
            const NrbfMemberSchema& member = schema.Members[i];
            const size_t at = _pos;
            switch (member.Type) {
                case NrbfMemberType::Boolean: {
                    uint8_t flag;
                    if (!Byte(flag, "a Boolean value")) return false;
                    // Only 0 and 1 are accepted, so each Boolean has a single form in the stream.
                    if (flag > 1) {
                        return Fail(
                            at, schema.Name + "." + member.Name + " holds " + std::to_string(flag) + ", not a Boolean");
                    }
                    object.Members[i] = flag == 1;
                    break;
                }
                case NrbfMemberType::Int32: {
                    int32_t number;
                    if (!Int(number, "an Int32 value")) return false;
                    object.Members[i] = number;
                    break;
                }
                case NrbfMemberType::Single: {
                    float number;
                    if (!Float(number, "a Single value")) return false;
                    object.Members[i] = number;
                    break;
                }
                case NrbfMemberType::Enum: {
                    uint8_t type;
                    if (!Byte(type, "an enumeration value")) return false;
                    if (type != Nrbf::ClassWithMembersAndTypes && type != Nrbf::ClassWithId) {
                        return Fail(at, schema.Name + "." + member.Name + " holds " + RecordName(type) +
                                            ", not an inline " + member.ClassName + " value");
                    }
                    int32_t number = 0;
                    if (!ReadObject(type, at, member.Target, &number)) return false;
                    object.Members[i] = number;
                    break;
                }
                case NrbfMemberType::Object:
                case NrbfMemberType::Array: {
                    uint8_t type;
                    if (!Byte(type, "a member value")) return false;
                    // Null leaves the member as NrbfObject::Make set it, and no fixup is queued.
                    if (type == Nrbf::ObjectNull) break;
                    if (type != Nrbf::MemberReference) {
                        return Fail(at, schema.Name + "." + member.Name + " holds " + RecordName(type) +
                                            ", not a reference or null");
                    }
                    int32_t id;
                    if (!Int(id, "a MemberReference")) return false;
                    // For an array member, member.Target is the element class, and the flag tells
                    // Link to compare it with the array's ElementClass.
                    _fixups.push_back(
                        {&object, nullptr, i, id, member.Target, member.Type == NrbfMemberType::Array, at});
                    break;
                }
            }
        }
        return true;
    }

    bool ReadArray(size_t offset) {
        int32_t id, rank, length;
        uint8_t arrayType, elementType;
        std::string_view elementName;
        Entry* entry = nullptr;
        if (!Int(id, "an object id") || !(entry = ClaimId(id, offset, false))) return false;
        if (!Byte(arrayType, "an array type")) return false;
        if (arrayType != 0) {
            return Fail(offset, "BinaryArrayType " + std::to_string(arrayType) +
                                    " is not accepted (only single-dimension arrays)");
        }
        if (!Int(rank, "an array rank")) return false;
        if (rank != 1) return Fail(offset, "array rank " + std::to_string(rank) + " is not accepted (only 1)");
        const size_t lengthAt = _pos;
        if (!Int(length, "an array length")) return false;
        if (length < 0) return Fail(lengthAt, "array length " + std::to_string(length) + " is negative");
        // The slot budget is shared by all arrays of the stream and is checked before memory is
        // reserved. With 10 slots allowed, an array of 6 leaves 4, so a following array of 5 is
        // refused.
        if (static_cast<size_t>(length) > _slotsLeft) {
            return Fail(lengthAt, "array length " + std::to_string(length) + " exceeds the " +
                                      std::to_string(_slotsLeft) + " array slots a save file may hold");
        }
        _slotsLeft -= static_cast<size_t>(length);
        if (!Byte(elementType, "an array element type")) return false;
        if (elementType != Nrbf::Class) {
            return Fail(offset, "arrays of binary type " + std::to_string(elementType) +
                                    " are not accepted (only arrays of save file classes)");
        }
        if (!String(elementName, "an array element class")) return false;
        const NrbfClassSchema* element = _schema.Find(elementName);
        // Only record classes may be elements; lists and enumerations are refused even when the
        // schema knows them.
        if (!element || element->Kind != NrbfClassKind::Record) {
            return Fail(offset, "an array of class " + Quote(elementName) + " is not accepted");
        }
        if (!ReadLibraryId("an array's library id")) return false;

        auto array = std::make_shared<NrbfArray>();
        array->ElementClass = element;
        // Null runs let a few bytes stand for many slots, so only what the bytes left can hold is
        // reserved up front; the rest (within the slot limit) grows as the runs are read.
        const size_t total = static_cast<size_t>(length);
        array->Elements.reserve(total < _size - _pos ? total : _size - _pos);
        // Counts filled slots, not records, since one null run can fill several. Every pass adds
        // at least one slot or fails, so the loop ends.
        while (array->Elements.size() < total) {
            const size_t at = _pos;
            uint8_t type;
            if (!Byte(type, "an array slot")) return false;
            size_t nulls = 0;
            if (type == Nrbf::MemberReference) {
                int32_t ref;
                if (!Int(ref, "a MemberReference")) return false;
                // The current size is the index of this slot, so it has to be taken before the
                // placeholder is appended. Link overwrites the placeholder later.
                _fixups.push_back({nullptr, array.get(), array->Elements.size(), ref, element, false, at});
                array->Elements.emplace_back(std::monostate{});
                continue;
            }
            if (type == Nrbf::ObjectNull) {
                nulls = 1;
            } else if (type == Nrbf::ObjectNullMultiple256) {
                uint8_t count;
                if (!Byte(count, "a null run")) return false;
                nulls = count;
            } else if (type == Nrbf::ObjectNullMultiple) {
                int32_t count;
                if (!Int(count, "a null run")) return false;
                // A negative count becomes 0, which the check below refuses along with a real run
                // of 0.
                nulls = count < 0 ? 0 : static_cast<size_t>(count);
            } else {
                return Fail(at, "an array slot holds " + RecordName(type) + ", not a reference or null");
            }
            // A run may not spill over the end: with 10 slots and 7 filled, a run of 4 is refused
            // because 3 are left.
            if (nulls == 0 || nulls > total - array->Elements.size()) {
                return Fail(at, "a run of " + std::to_string(nulls) + " nulls does not fit the " +
                                    std::to_string(total - array->Elements.size()) + " slots left in the array");
            }
            array->Elements.resize(array->Elements.size() + nulls);
        }
        entry->Array = std::move(array);
        return true;
    }

    // Resolves references once the whole stream is read, checking every one against the class
    // its member or slot expects.
    bool Link() {
        // The root must be a record object; a list, an array or an id that was never claimed is
        // refused.
        Entry* root = Lookup(_rootId);
        if (!root || !root->Object || root->Object->Class->Kind != NrbfClassKind::Record) {
            return Fail(1, "the root id " + std::to_string(_rootId) + " does not name a record object");
        }
        // The root counts as referenced from the start, so a reference from any object back to it
        // is refused as a second one.
        root->Referenced = true;
        for (const Fixup& fixup : _fixups) {
            Entry* found = Lookup(fixup.Id);
            // Also catches ids that exist but hold no object, such as the library's or an inline
            // enumeration value's.
            if (!found || (!found->Object && !found->Array)) {
                return Fail(fixup.Offset, "the reference to object " + std::to_string(fixup.Id) + " does not resolve");
            }
            Entry& entry = *found;
            // Classes are compared by address, so the schema must hold one instance of each class
            // and hand out pointers to it.
            const bool fits = fixup.ExpectArray ? entry.Array && entry.Array->ElementClass == fixup.Expected
                                                : entry.Object && entry.Object->Class == fixup.Expected;
            if (!fits) {
                const std::string actual =
                    entry.Array ? "an array of " + entry.Array->ElementClass->Name : "a " + entry.Object->Class->Name;
                return Fail(fixup.Offset, "object " + std::to_string(fixup.Id) + " is " + actual + " where " +
                                              (fixup.ExpectArray ? "an array of " : "a ") + fixup.Expected->Name +
                                              " is expected");
            }
            // One reference per object, and none to the root, makes everything reachable from the
            // root a tree. Printing relies on this, because it descends without looking for
            // cycles.
            if (entry.Referenced) {
                return Fail(fixup.Offset, "object " + std::to_string(fixup.Id) + " is referenced more than once");
            }
            entry.Referenced = true;
            // Copies the shared pointer, so the entry still holds the object for the list checks
            // below.
            NrbfValue value = entry.Array ? NrbfValue(entry.Array) : NrbfValue(entry.Object);
            if (fixup.Owner) {
                fixup.Owner->Members[fixup.Index] = std::move(value);
            } else {
                fixup.OwnerArray->Elements[fixup.Index] = std::move(value);
            }
        }
        // Lists are checked only after all fixups, because their items array is itself a reference
        // and is missing until then. The negative table is skipped: its ids belong to inline
        // values, which have no Object.
        for (size_t id = 0; id < _positive.size(); ++id) {
            if (!CheckList(static_cast<int32_t>(id), _positive[id])) return false;
        }
        for (const auto& [id, entry] : _sparse) {
            if (!CheckList(id, entry)) return false;
        }
        _root = root->Object;
        return true;
    }

    // Entries that hold no list pass at once. A list needs an items array, and its size must lie
    // between 0 and the array's length: size 5 over 4 slots is refused.
    bool CheckList(int32_t id, const Entry& entry) {
        if (!entry.Object || entry.Object->Class->Kind != NrbfClassKind::GenericList) return true;
        const auto* items = std::get_if<NrbfArrayPtr>(&entry.Object->Members[0]);
        const int32_t size = std::get<int32_t>(entry.Object->Members[1]);
        if (!items || !*items) return Fail(0, "list object " + std::to_string(id) + " has no _items array");
        if (size < 0 || static_cast<size_t>(size) > (*items)->Elements.size()) {
            // An entry does not store where it was read, so the message gives the id and a byte
            // offset of 0.
            return Fail(0, "list object " + std::to_string(id) + " has _size " + std::to_string(size) +
                               " outside its capacity " + std::to_string((*items)->Elements.size()));
        }
        return true;
    }

    const NrbfSchema& _schema;
    const uint8_t* _data;
    size_t _size;
    // The next unread byte; moved only after Need or the length check has passed, so it never goes
    // beyond _size.
    size_t _pos = 0;
    size_t _slotsLeft;
    int32_t _rootId = 0;
    // 0 means that no library has been declared yet; ReadLibrary accepts positive ids only.
    int32_t _libraryId = 0;
    static constexpr size_t DenseIds = 4096;
    // Indexed by the id, or by its absolute value in _negative. Pointers to entries are held while
    // further ids are claimed, and a deque that grows at its end does not move its elements; a
    // vector would.
    std::deque<Entry> _positive;
    std::deque<Entry> _negative;
    std::unordered_map<int32_t, Entry> _sparse;
    std::vector<Fixup> _fixups;
    NrbfObjectPtr _root;
    std::string _error;
};

}  // namespace

Result<NrbfObjectPtr> NrbfReader::Read(const NrbfSchema& schema, const uint8_t* data, size_t size,
                                       const NrbfReadLimits& limits) {
    // A fresh reader for each call, so nothing carries over between streams. The result keeps
    // pointers to the schema's classes but none into `data`, so the schema must outlive it while
    // the buffer need not.
    return StreamReader(schema, data, size, limits).Run();
}

}  // namespace Platform::Data
