#pragma once

#include "platform/scene/Component.hpp"

// Starts the social network service when it wakes and reports every app activation to it (at
// start and on each resume from a pause).
class SocialSdkManager final : public Platform::ComponentBase<SocialSdkManager> {
public:
    void Awake() override;
    void OnApplicationPause(bool paused) override;

private:
    static void InitOrActivate();
};
