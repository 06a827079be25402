#pragma once

#include "game/types/ResourceType.hpp"

#include <string>
#include <utility>

// The picture of one resource type and the uniform scale its image is drawn at. The picture is
// named by its sprite in the interface atlas ("icon_wood"); the interface draws it.
class ResourceIcon {
public:
    ResourceIcon() = default;
    ResourceIcon(::ResourceType resourceType_, std::string icon_, float correctSize_ = 1.0f)
        : resourceType(resourceType_), icon(std::move(icon_)), correctSize(correctSize_) {}

    ::ResourceType ResourceType() const { return resourceType; }
    const std::string& Icon() const { return icon; }
    float CorrectSize() const { return correctSize; }

private:
    ::ResourceType resourceType = ::ResourceType::Wood;
    std::string icon;
    float correctSize = 1.0f;
};
