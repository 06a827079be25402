/*
 * Turns a record type byte into the name that error messages show, through a switch with no table
 * or state behind it. The strings are literals, so the returned pointer stays valid for the whole
 * run and must not be freed.
 */
#include "platform/data/NrbfFormat.hpp"

namespace Platform::Data::Nrbf {

const char* RecordTypeName(uint8_t type) {
    switch (type) {
        case SerializedStreamHeader:
            return "SerializedStreamHeader";
        case ClassWithId:
            return "ClassWithId";
        case SystemClassWithMembers:
            return "SystemClassWithMembers";
        case ClassWithMembers:
            return "ClassWithMembers";
        case SystemClassWithMembersAndTypes:
            return "SystemClassWithMembersAndTypes";
        case ClassWithMembersAndTypes:
            return "ClassWithMembersAndTypes";
        case BinaryObjectString:
            return "BinaryObjectString";
        case BinaryArray:
            return "BinaryArray";
        case MemberPrimitiveTyped:
            return "MemberPrimitiveTyped";
        case MemberReference:
            return "MemberReference";
        case ObjectNull:
            return "ObjectNull";
        case MessageEnd:
            return "MessageEnd";
        case BinaryLibrary:
            return "BinaryLibrary";
        case ObjectNullMultiple256:
            return "ObjectNullMultiple256";
        case ObjectNullMultiple:
            return "ObjectNullMultiple";
        case ArraySinglePrimitive:
            return "ArraySinglePrimitive";
        case ArraySingleObject:
            return "ArraySingleObject";
        case ArraySingleString:
            return "ArraySingleString";
        case MethodCall:
            return "MethodCall";
        case MethodReturn:
            return "MethodReturn";
        // Codes with no enumerator, such as 0x13, give nullptr and not a text, so a caller must
        // test the result before building a string from it. The reader's `RecordName` does this
        // and prints the number in that case.
        default:
            return nullptr;
    }
}

}  // namespace Platform::Data::Nrbf
