/*
 * Turns an object tree into a binary stream, breadth first. Run writes the header and library
 * record, then takes objects and arrays from a queue; writing one emits its members and queues
 * whatever it references. One counter supplies the ids, and a map remembers which classes already
 * have their layout in the stream. The schema must have been resolved first, because member
 * targets are followed without a null check.
 */
#include "platform/data/NrbfWriter.hpp"

#include "platform/data/NrbfFormat.hpp"

#include <cstring>
#include <deque>
#include <string>
#include <unordered_map>

namespace Platform::Data {
namespace {

// Holds the state of a single stream: output, queue, id counter and class map. On failure the
// bytes written so far are dropped and only the message is returned.
class StreamWriter {
public:
    explicit StreamWriter(const NrbfSchema& schema) : _schema(schema) { _out.reserve(1024); }

    Result<std::vector<uint8_t>> Run(const NrbfObject& root) {
        if (!root.Class || root.Class->Kind != NrbfClassKind::Record) {
            return Result<std::vector<uint8_t>>::Fail("the root of a stream must be a record object");
        }
        // The root takes id 1 and the library id 2, so the first referenced object or inline
        // enumeration value gets 3.
        const int32_t rootId = _nextId++;
        Byte(Nrbf::SerializedStreamHeader);
        Int(rootId);
        Int(-1);
        Int(1);
        Int(0);
        // Every class of the schema that is not a system class lives in one library, and the
        // root is one of them: its library record comes right after the header.
        _libraryId = _nextId++;
        Byte(Nrbf::BinaryLibrary);
        Int(_libraryId);
        String(_schema.LibraryName());

        _queue.push_back({rootId, &root, nullptr});
        // Using a queue instead of recursion keeps the call stack flat however deep the tree is.
        // It ends because a resolved schema has no cycles.
        while (!_queue.empty()) {
            const Pending next = _queue.front();
            _queue.pop_front();
            const bool ok = next.Object ? WriteObject(next.Id, *next.Object) : WriteArray(next.Id, *next.Array);
            if (!ok) return Result<std::vector<uint8_t>>::Fail(_error);
        }
        Byte(Nrbf::MessageEnd);
        return Result<std::vector<uint8_t>>::Ok(std::move(_out));
    }

private:
    // Exactly one of the two pointers is set. They don't own their target; the caller's root keeps
    // it alive during Run.
    struct Pending {
        int32_t Id;
        const NrbfObject* Object;
        const NrbfArray* Array;
    };

    void Byte(uint8_t value) { _out.push_back(value); }
    // Low byte first, whatever the machine's own order: 1 becomes 01 00 00 00. Shifting the
    // unsigned form keeps negative values well defined.
    void Int(int32_t value) {
        uint32_t bits = static_cast<uint32_t>(value);
        for (int i = 0; i < 4; ++i) _out.push_back(static_cast<uint8_t>(bits >> (8 * i)));
    }
    void Float(float value) {
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        Int(static_cast<int32_t>(bits));
    }
    // The length prefix counts bytes, seven bits at a time from the low end, with the high bit set
    // while more follow. A length of 300 gives AC 02: 44 with the high bit, then 2. The loop tests
    // at its end so that an empty string still writes one zero byte.
    void String(const std::string& text) {
        size_t length = text.size();
        do {
            uint8_t part = length & 0x7f;
            length >>= 7;
            Byte(length ? part | 0x80 : part);
        } while (length);
        _out.insert(_out.end(), text.begin(), text.end());
    }

    bool Fail(std::string message) {
        _error = std::move(message);
        return false;
    }

    // Writes a class's full layout: names, then one type tag per member, then the details of those
    // tags. The tags and details are separate runs in the format, hence two loops, and both must
    // follow member order.
    void ClassHeader(const NrbfClassSchema& schema, int32_t id) {
        Byte(schema.IsSystem() ? Nrbf::SystemClassWithMembersAndTypes : Nrbf::ClassWithMembersAndTypes);
        Int(id);
        String(schema.Name);
        Int(static_cast<int32_t>(schema.Members.size()));
        for (const NrbfMemberSchema& member : schema.Members) String(member.Name);
        for (const NrbfMemberSchema& member : schema.Members) {
            switch (member.Type) {
                case NrbfMemberType::Boolean:
                case NrbfMemberType::Int32:
                case NrbfMemberType::Single:
                    Byte(Nrbf::Primitive);
                    break;
                case NrbfMemberType::Object:
                    Byte(member.Target->IsSystem() ? Nrbf::SystemClass : Nrbf::Class);
                    break;
                case NrbfMemberType::Array:
                case NrbfMemberType::Enum:
                    Byte(Nrbf::Class);
                    break;
            }
        }
        for (const NrbfMemberSchema& member : schema.Members) {
            switch (member.Type) {
                case NrbfMemberType::Boolean:
                    Byte(Nrbf::Boolean);
                    break;
                case NrbfMemberType::Int32:
                    Byte(Nrbf::Int32);
                    break;
                case NrbfMemberType::Single:
                    Byte(Nrbf::Single);
                    break;
                case NrbfMemberType::Object:
                    String(member.ClassName);
                    // A system class is named without a library; the id follows only for classes
                    // of the caller's library.
                    if (!member.Target->IsSystem()) Int(_libraryId);
                    break;
                case NrbfMemberType::Array:
                    String(member.ClassName + "[]");
                    Int(_libraryId);
                    break;
                case NrbfMemberType::Enum:
                    String(member.ClassName);
                    Int(_libraryId);
                    break;
            }
        }
        if (!schema.IsSystem()) Int(_libraryId);
    }

    // The class record for the first object of a class, a ClassWithId for every later one.
    void ObjectHeader(const NrbfClassSchema& schema, int32_t id) {
        // The id stored is that of the first object of the class, and later objects point back to
        // it for their layout. For an enumeration that id is negative.
        auto found = _metadata.find(&schema);
        if (found == _metadata.end()) {
            _metadata.emplace(&schema, id);
            ClassHeader(schema, id);
        } else {
            Byte(Nrbf::ClassWithId);
            Int(id);
            Int(found->second);
        }
    }

    bool WriteObject(int32_t id, const NrbfObject& object) {
        const NrbfClassSchema& schema = *object.Class;
        // Must come before CheckList, which indexes the first two members, and before the loop
        // that walks both lists together.
        if (object.Members.size() != schema.Members.size()) {
            return Fail(schema.Name + " has " + std::to_string(object.Members.size()) + " member values, expected " +
                        std::to_string(schema.Members.size()));
        }
        if (schema.Kind == NrbfClassKind::GenericList && !CheckList(object)) return false;
        ObjectHeader(schema, id);
        for (size_t i = 0; i < schema.Members.size(); ++i) {
            if (!WriteMember(schema, schema.Members[i], object.Members[i])) return false;
        }
        return true;
    }

    // _size counts the used slots and may be below the capacity: 3 used of 4 passes, 5 of 4 fails.
    // Null _items counts as capacity 0. A _size of the wrong type is left for WriteMember to
    // report.
    bool CheckList(const NrbfObject& list) {
        const auto* items = std::get_if<NrbfArrayPtr>(&list.Members[0]);
        const auto* size = std::get_if<int32_t>(&list.Members[1]);
        const size_t capacity = items && *items ? (*items)->Elements.size() : 0;
        if (size && (*size < 0 || static_cast<size_t>(*size) > capacity)) {
            return Fail(list.Class->Name + "._size " + std::to_string(*size) + " is outside the capacity " +
                        std::to_string(capacity));
        }
        return true;
    }

    bool WriteMember(const NrbfClassSchema& owner, const NrbfMemberSchema& member, const NrbfValue& value) {
        auto mismatch = [&](const char* expected) {
            return Fail(owner.Name + "." + member.Name + " must hold " + expected);
        };
        switch (member.Type) {
            case NrbfMemberType::Boolean:
                if (const bool* flag = std::get_if<bool>(&value)) {
                    Byte(*flag ? 1 : 0);
                    return true;
                }
                return mismatch("a Boolean");
            case NrbfMemberType::Int32:
                if (const int32_t* number = std::get_if<int32_t>(&value)) {
                    Int(*number);
                    return true;
                }
                return mismatch("an Int32");
            case NrbfMemberType::Single:
                if (const float* number = std::get_if<float>(&value)) {
                    Float(*number);
                    return true;
                }
                return mismatch("a Single");
            case NrbfMemberType::Enum:
                if (const int32_t* number = std::get_if<int32_t>(&value)) {
                    // Enumeration values are boxed inline and take a negative id from the same
                    // counter as the objects.
                    ObjectHeader(*member.Target, -(_nextId++));
                    Int(*number);
                    return true;
                }
                return mismatch("an enumeration value");
            case NrbfMemberType::Object:
                if (std::holds_alternative<std::monostate>(value)) return Null();
                // Null must be given as monostate here; an empty pointer is reported as a
                // mismatch.
                if (const auto* object = std::get_if<NrbfObjectPtr>(&value); object && *object) {
                    // Classes are compared by address, so an object made from another schema is
                    // refused even if the class name is equal.
                    if ((*object)->Class != member.Target) return mismatch(member.ClassName.c_str());
                    Reference(*object, nullptr);
                    return true;
                }
                return mismatch(member.ClassName.c_str());
            case NrbfMemberType::Array:
                if (std::holds_alternative<std::monostate>(value)) return Null();
                if (const auto* array = std::get_if<NrbfArrayPtr>(&value); array && *array) {
                    if ((*array)->ElementClass != member.Target) return mismatch((member.ClassName + "[]").c_str());
                    Reference(nullptr, *array);
                    return true;
                }
                return mismatch((member.ClassName + "[]").c_str());
        }
        // Reached only if Type holds a value outside the enumeration.
        return mismatch("a known member type");
    }

    bool Null() {
        Byte(Nrbf::ObjectNull);
        return true;
    }

    // Writes just the id and leaves the target for later. Each call takes a new id, so an object
    // referenced from two places is written twice and the stream stays a tree.
    void Reference(const NrbfObjectPtr& object, const NrbfArrayPtr& array) {
        const int32_t id = _nextId++;
        Byte(Nrbf::MemberReference);
        Int(id);
        _queue.push_back({id, object.get(), array.get()});
    }

    // Picks the record by count: 1 has its own, 2 to 255 fit a one-byte count, and 256 upwards
    // need four bytes. Callers never pass 0.
    void NullRun(size_t count) {
        if (count == 1) {
            Byte(Nrbf::ObjectNull);
        } else if (count < 256) {
            Byte(Nrbf::ObjectNullMultiple256);
            Byte(static_cast<uint8_t>(count));
        } else {
            Byte(Nrbf::ObjectNullMultiple);
            Int(static_cast<int32_t>(count));
        }
    }

    bool WriteArray(int32_t id, const NrbfArray& array) {
        const NrbfClassSchema& element = *array.ElementClass;
        // The length and any null run are written as Int32, so this bound keeps both conversions
        // exact.
        if (array.Elements.size() > 0x7fffffffu) return Fail("array of " + element.Name + " is too long");
        Byte(Nrbf::BinaryArray);
        Int(id);
        Byte(0);  // single-dimension, zero-based
        Int(1);
        Int(static_cast<int32_t>(array.Elements.size()));
        Byte(Nrbf::Class);
        String(element.Name);
        Int(_libraryId);
        // Nulls are only counted until an object or the end of the array is met. Slots null, null,
        // A, null give a run of 2, a reference to A and a single null.
        size_t nulls = 0;
        for (size_t i = 0; i < array.Elements.size(); ++i) {
            const NrbfValue& slot = array.Elements[i];
            const auto* object = std::get_if<NrbfObjectPtr>(&slot);
            // Unlike a member, an element may also be null as an empty pointer.
            if (std::holds_alternative<std::monostate>(slot) || (object && !*object)) {
                ++nulls;
                continue;
            }
            if (!object || (*object)->Class != &element) {
                return Fail("element " + std::to_string(i) + " of an array of " + element.Name + " must hold a " +
                            element.Name + " or null");
            }
            if (nulls) NullRun(nulls);
            nulls = 0;
            Reference(*object, nullptr);
        }
        // Writes the nulls at the end of the array, which no later object would flush.
        if (nulls) NullRun(nulls);
        return true;
    }

    const NrbfSchema& _schema;
    std::vector<uint8_t> _out;
    std::deque<Pending> _queue;
    std::unordered_map<const NrbfClassSchema*, int32_t> _metadata;
    int32_t _nextId = 1;
    int32_t _libraryId = 0;
    std::string _error;
};

}  // namespace

// A new writer for each call, so ids restart at 1 and no class layout carries over from an earlier
// stream.
Result<std::vector<uint8_t>> NrbfWriter::Write(const NrbfSchema& schema, const NrbfObject& root) {
    return StreamWriter(schema).Run(root);
}

}  // namespace Platform::Data
