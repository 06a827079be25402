#pragma once

#include <cstdint>

namespace Game::TapticControl {

// The kinds of haptic pulse a caller can ask for.
enum class TapticMode : int32_t {
    None = 0,
    Warning = 1,
    Failure = 2,
    Success = 3,
    Light = 4,
    Medium = 5,
    Heavy = 6,
    Default = 7,
    Vibrate = 8,
    Selection = 9,
};

}  // namespace Game::TapticControl
