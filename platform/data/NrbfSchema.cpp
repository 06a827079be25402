/*
 * Holds the descriptions of the classes a stream may contain and links them into a graph. The Add
 * methods append descriptions that refer to each other only by name; Resolve then turns the names
 * into Target pointers and refuses duplicates, misfits and cycles. Each class is a separate heap
 * object, so its address stays the same while the list grows, and Target pointers and values can
 * hold it.
 */
#include "platform/data/NrbfSchema.hpp"

#include <functional>
#include <unordered_map>

namespace Platform::Data {

// Returns the first match by linear search, or -1. The index also addresses the values of an
// NrbfObject, which follow the same order.
int NrbfClassSchema::MemberIndex(std::string_view name) const {
    for (size_t i = 0; i < Members.size(); ++i) {
        if (Members[i].Name == name) return static_cast<int>(i);
    }
    return -1;
}

// The returned text belongs to this schema's EnumNames and lives no longer than that entry.
const char* NrbfClassSchema::EnumName(int32_t value) const {
    for (const auto& entry : EnumNames) {
        if (entry.first == value) return entry.second.c_str();
    }
    return nullptr;
}

NrbfSchema::NrbfSchema(std::string libraryName) : _libraryName(std::move(libraryName)) {}

void NrbfSchema::AddRecord(std::string name, std::vector<NrbfMemberSchema> members) {
    auto schema = std::make_unique<NrbfClassSchema>();
    schema->Name = std::move(name);
    schema->Kind = NrbfClassKind::Record;
    schema->Members = std::move(members);
    _classes.push_back(std::move(schema));
}

std::string NrbfSchema::ListClassName(const std::string& elementClass, const std::string& library) {
    return "System.Collections.Generic.List`1[[" + elementClass + ", " + library + "]]";
}

// The member order matters: the writer's list check takes _items at index 0 and _size at index 1.
std::string NrbfSchema::AddList(const std::string& elementClass) {
    auto schema = std::make_unique<NrbfClassSchema>();
    schema->Name = ListClassName(elementClass, _libraryName);
    schema->Kind = NrbfClassKind::GenericList;
    schema->Members = {
        {"_items", NrbfMemberType::Array, elementClass, nullptr},
        {"_size", NrbfMemberType::Int32, "", nullptr},
        {"_version", NrbfMemberType::Int32, "", nullptr},
    };
    // Copied before the move below, after which schema is null.
    std::string name = schema->Name;
    _classes.push_back(std::move(schema));
    return name;
}

void NrbfSchema::AddEnum(std::string name, std::vector<std::pair<int32_t, std::string>> names) {
    auto schema = std::make_unique<NrbfClassSchema>();
    schema->Name = std::move(name);
    schema->Kind = NrbfClassKind::Enum;
    schema->Members = {{"value__", NrbfMemberType::Int32, "", nullptr}};
    schema->EnumNames = std::move(names);
    _classes.push_back(std::move(schema));
}

const NrbfClassSchema* NrbfSchema::Find(std::string_view name) const {
    for (const auto& schema : _classes) {
        if (schema->Name == name) return schema.get();
    }
    return nullptr;
}

Status NrbfSchema::Resolve() {
    for (const auto& schema : _classes) {
        // Find returns the first class of a name, so a second one with the same name gets a
        // different pointer back and is caught here.
        if (Find(schema->Name) != schema.get()) return Status::Fail("class " + schema->Name + " is described twice");
        for (NrbfMemberSchema& member : schema->Members) {
            const bool needsClass = member.Type == NrbfMemberType::Object || member.Type == NrbfMemberType::Array ||
                                    member.Type == NrbfMemberType::Enum;
            if (!needsClass) continue;
            const NrbfClassSchema* target = Find(member.ClassName);
            const std::string where = schema->Name + "." + member.Name;
            if (!target) return Status::Fail(where + " names the unknown class " + member.ClassName);
            // An Enum member needs an enumeration and an Array member a record, so arrays of lists
            // are refused. An Object member takes a record or a list.
            const bool fits = member.Type == NrbfMemberType::Enum    ? target->Kind == NrbfClassKind::Enum
                              : member.Type == NrbfMemberType::Array ? target->Kind == NrbfClassKind::Record
                                                                     : target->Kind != NrbfClassKind::Enum;
            if (!fits) return Status::Fail(where + " cannot hold the class " + member.ClassName);
            member.Target = target;
        }
    }
    // The reader relies on the absence of cycles: every reference leads to a class further down,
    // so a stream can never describe an object that contains itself.
    std::unordered_map<const NrbfClassSchema*, int> state;  // 1 visiting, 2 done
    // Depth-first search over Target links. Meeting a class still marked 1 means the path has
    // returned to it: with A holding B and B holding A, the second visit to A fails. Mark 2 lets a
    // class shared by several owners pass without another walk.
    std::function<bool(const NrbfClassSchema*)> acyclic = [&](const NrbfClassSchema* node) {
        const int mark = state[node];
        if (mark == 1) return false;
        if (mark == 2) return true;
        state[node] = 1;
        for (const NrbfMemberSchema& member : node->Members) {
            if (member.Target && !acyclic(member.Target)) return false;
        }
        state[node] = 2;
        return true;
    };
    for (const auto& schema : _classes) {
        if (!acyclic(schema.get())) return Status::Fail("class " + schema->Name + " can contain itself");
    }
    return Status::Ok();
}

}  // namespace Platform::Data
