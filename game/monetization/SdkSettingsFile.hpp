#pragma once

#include "platform/sdk/SdkSettings.hpp"

#include <memory>

namespace Platform {
class SceneNode;
}

namespace Morlun::Monetizate {

// A scene field naming the services' settings file, relative to the scene file.
struct SdkSettingsFile {
    static void Read(const Platform::SceneNode& node, std::shared_ptr<const Platform::Sdk::SdkSettings>& out);
};

}  // namespace Morlun::Monetizate
