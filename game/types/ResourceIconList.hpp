#pragma once

#include "game/types/ResourceIcon.hpp"
#include "platform/data/Result.hpp"

#include <string>
#include <vector>

// The icons of the resource types, an authored data asset (assets/data/ResourceIconList.json):
//   { "resourceIcons": [ { "resourceType": "Wood", "icon": "icon_wood", "correctSize": 1.0 } ] }
// Loaded once at start-up by whoever draws resources; read-only afterwards.
class ResourceIconList {
public:
    std::vector<ResourceIcon> resourceIcons;

    // A bad asset is refused with a message that names the source and the JSON path.
    static Platform::Data::Result<ResourceIconList> FromJsonText(const std::string& text,
                                                                 const std::string& sourceName);
    static Platform::Data::Result<ResourceIconList> LoadFile(const std::string& path);

    // The first record, in array order, for the type. A type without a record is a configuration
    // fault: it is logged as an error naming the type, and an empty icon of size 1 stands in so
    // the screen that asked still draws.
    const ResourceIcon& GetIconByType(ResourceType resourceType) const;

private:
    std::string _sourceName;
};
