/*
 * Creates objects shaped by a schema class and finds their members by name. The class supplies the
 * index and the object the value at that index, so both lists must keep the same order.
 */
#include "platform/data/NrbfValue.hpp"

namespace Platform::Data {

NrbfValue* NrbfObject::Member(std::string_view name) {
    const int index = Class ? Class->MemberIndex(name) : -1;
    // An object without a class, or with fewer values than its class has members, yields nullptr
    // instead of an access past the end.
    return index < 0 || static_cast<size_t>(index) >= Members.size() ? nullptr : &Members[index];
}

const NrbfValue* NrbfObject::Member(std::string_view name) const {
    return const_cast<NrbfObject*>(this)->Member(name);
}

// Object and Array members start as null, so nothing nested is created. A new list has null _items
// and _size 0, which the writer accepts.
NrbfObjectPtr NrbfObject::Make(const NrbfClassSchema& schema) {
    auto object = std::make_shared<NrbfObject>();
    object->Class = &schema;
    object->Members.reserve(schema.Members.size());
    for (const NrbfMemberSchema& member : schema.Members) {
        switch (member.Type) {
            case NrbfMemberType::Boolean:
                object->Members.emplace_back(false);
                break;
            case NrbfMemberType::Int32:
            case NrbfMemberType::Enum:
                object->Members.emplace_back(int32_t{0});
                break;
            case NrbfMemberType::Single:
                object->Members.emplace_back(0.0f);
                break;
            case NrbfMemberType::Object:
            case NrbfMemberType::Array:
                object->Members.emplace_back(std::monostate{});
                break;
        }
    }
    return object;
}

}  // namespace Platform::Data
