#pragma once

#include "game/types/ResourceType.hpp"

#include <string>
#include <utility>

// The picture of one resource type and the uniform scale its image is drawn at. The picture is
// named by its sprite in the interface atlas ("icon_wood"); the interface draws it.
class ResourceIcon {
public:
    ResourceIcon() = default;
    ResourceIcon(::ResourceType type, std::string sprite, float scale = 1.0f)
        : resourceType(type), icon(std::move(sprite)), correctSize(scale) {}

    ::ResourceType ResourceType() const { return resourceType; }
    const std::string& Icon() const { return icon; }
    float CorrectSize() const { return correctSize; }

private:
    // Serialized fields (the icon list's data asset holds them): camelCase without the underscore.
    ::ResourceType resourceType = ::ResourceType::Wood;  // NOLINT(readability-identifier-naming)
    std::string icon;                                    // NOLINT(readability-identifier-naming)
    float correctSize = 1.0f;                            // NOLINT(readability-identifier-naming)
};
