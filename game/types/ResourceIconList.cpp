/*
 * Reads the icon list from JSON text or a file and answers lookups by resource type. Both loaders
 * fill a local list through ReadList and pass it to Finish, which returns either the list or the
 * read error, so a partly filled list never reaches the caller. The source name is stored in the
 * list so that a later failed lookup can say which asset lacks the icon.
 */
#include "game/types/ResourceIconList.hpp"

#include "platform/core/Log.hpp"
#include "platform/data/DataFile.hpp"

namespace {

using IconResult = Platform::Data::Result<ResourceIconList>;
using Platform::Data::DataNode;

void ReadList(const DataNode& root, ResourceIconList& out) {
    root.RequireObject();
    for (const DataNode& record : root.GetArray("resourceIcons", "icon records", false)) {
        record.RequireObject();
        const ResourceType type = record.GetEnum("resourceType", ParseResourceType, "resource type");
        const std::string icon = record.GetName("icon", "a sprite name");
        const float correctSize = record.GetFloat("correctSize", 1.0f, DataNode::Bound::Positive);
        out.resourceIcons.emplace_back(type, icon, correctSize);
    }
}

IconResult Finish(const Platform::Data::Status& read, ResourceIconList& list) {
    if (!read) return IconResult::Fail(read.Error());
    return IconResult::Ok(std::move(list));
}

}  // namespace

IconResult ResourceIconList::FromJsonText(const std::string& text, const std::string& sourceName) {
    ResourceIconList list;
    list._sourceName = sourceName;
    const auto read =
        Platform::Data::ReadDataText(text, sourceName, [&](const DataNode& root) { ReadList(root, list); });
    return Finish(read, list);
}

IconResult ResourceIconList::LoadFile(const std::string& path) {
    ResourceIconList list;
    list._sourceName = path;
    const auto read = Platform::Data::ReadDataFile(path, [&](const DataNode& root) { ReadList(root, list); });
    return Finish(read, list);
}

const ResourceIcon& ResourceIconList::GetIconByType(ResourceType resourceType) const {
    for (const ResourceIcon& icon : resourceIcons)
        if (icon.ResourceType() == resourceType) return icon;
    // Static because the function returns a reference, so the fallback has to outlive the call.
    // Its own type is the default Wood, whatever type was asked for.
    static const ResourceIcon missing;
    Platform::Log::Error(std::string("ResourceIconList") + (_sourceName.empty() ? "" : " (" + _sourceName + ")") +
                         ": no icon for resource type " + ResourceTypeName(resourceType));
    return missing;
}
