#pragma once

#include "platform/audio/AudioBackend.hpp"

namespace Platform {

// The backend of headless runs, tests and machines without a sound device: nothing is heard and no
// sound library is touched, but every voice keeps its playback clock exactly as with a device.
class NullAudioBackend final : public AudioBackend {
public:
    std::string_view Name() const override { return "No Output"; }
    bool IsAudible() const override { return false; }
};

}  // namespace Platform
