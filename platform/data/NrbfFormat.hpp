#pragma once

#include <cstdint>

// Record and type codes of the binary object stream, shared by the reader and the writer.
namespace Platform::Data::Nrbf {

enum RecordType : uint8_t {
    SerializedStreamHeader = 0x00,
    ClassWithId = 0x01,
    SystemClassWithMembers = 0x02,
    ClassWithMembers = 0x03,
    SystemClassWithMembersAndTypes = 0x04,
    ClassWithMembersAndTypes = 0x05,
    BinaryObjectString = 0x06,
    BinaryArray = 0x07,
    MemberPrimitiveTyped = 0x08,
    MemberReference = 0x09,
    ObjectNull = 0x0a,
    MessageEnd = 0x0b,
    BinaryLibrary = 0x0c,
    ObjectNullMultiple256 = 0x0d,
    ObjectNullMultiple = 0x0e,
    ArraySinglePrimitive = 0x0f,
    ArraySingleObject = 0x10,
    ArraySingleString = 0x11,
    MethodCall = 0x15,
    MethodReturn = 0x16,
};

enum BinaryType : uint8_t { Primitive = 0, SystemClass = 3, Class = 4 };

enum PrimitiveType : uint8_t { Boolean = 1, Int32 = 8, Single = 11 };

// The name of a record type for messages, "record type 0x13" style for codes that have none.
const char* RecordTypeName(uint8_t type);

}  // namespace Platform::Data::Nrbf
