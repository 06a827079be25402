/*
 * Loads the services' settings named by a scene field, resolving the name against the scene file's
 * folder.
 */
#include "game/monetization/SdkSettingsFile.hpp"

#include "platform/scene/SceneFile.hpp"

namespace Morlun::Monetizate {

void SdkSettingsFile::Read(const Platform::SceneNode& node, std::shared_ptr<const Platform::Sdk::SdkSettings>& out) {
    const std::string& source = node.SourceName();
    // "scenes/main.json" yields "scenes/"; a source without a slash yields an empty folder.
    const std::string folder = source.substr(0, source.find_last_of('/') + 1);
    auto settings = Platform::Sdk::SdkSettings::LoadFile(folder + node.AsString());
    if (!settings) node.Fail(settings.Error());
    out = std::make_shared<const Platform::Sdk::SdkSettings>(std::move(settings).Value());
}

}  // namespace Morlun::Monetizate
