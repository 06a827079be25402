/*
 * Initialises the social service at startup, or activates the application if that is already done,
 * and repeats this on each resume.
 */
#include "game/monetization/SocialSdkManager.hpp"

#include "game/ui/ScreenLog.hpp"
#include "platform/sdk/SocialService.hpp"

#include <exception>

void SocialSdkManager::InitOrActivate() {
    Platform::Sdk::SocialService& social = Platform::Sdk::SocialService::Current();
    // A first initialisation activates the application from its callback, since activation has to
    // wait for it.
    if (social.IsInitialized())
        social.ActivateApp();
    else
        social.Init([] { Platform::Sdk::SocialService::Current().ActivateApp(); });
}

void SocialSdkManager::Awake() {
#if defined(__cpp_exceptions)
    try {
        InitOrActivate();
    } catch (const std::exception& e) {
        Morlun::Screen::ScreenLog(std::string("SOCIAL SDK init error: ") + e.what(), glm::vec4(1, 0, 0, 1));
    }
#else
    InitOrActivate();
#endif
}

void SocialSdkManager::OnApplicationPause(bool paused) {
    // A resume also retries initialisation if the service is not yet ready.
    if (!paused) InitOrActivate();
}
