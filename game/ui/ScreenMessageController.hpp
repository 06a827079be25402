#pragma once

#include "platform/scene/Component.hpp"
#include "platform/scene/Fields.hpp"

namespace Morlun::Screen {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

inline const auto& EnumNames(ScreenOrientation) {
    static const Platform::EnumName<ScreenOrientation> names[] = {
        {"Portrait", ScreenOrientation::Portrait},
        {"PortraitUpsideDown", ScreenOrientation::PortraitUpsideDown},
        {"LandscapeLeft", ScreenOrientation::LandscapeLeft},
        {"LandscapeRight", ScreenOrientation::LandscapeRight},
    };
    return names;
}

// Lives for the whole run: applies the application's screen settings when it wakes (orientation,
// never dimmed, 30 frames per second) and draws the debug overlay through the immediate-mode
// interface: the frame rate, the on-screen log, the wipe-all-data button and, when asked, a
// time-scale slider.
class ScreenMessageController final : public Platform::ComponentBase<ScreenMessageController> {
public:
    bool showGUI = true;
    bool showDebug = true;
    bool showTimeSlider = false;
    ScreenOrientation screenOrientation = ScreenOrientation::Portrait;
    template <typename V>
    void Fields(V& v) {
        v("showGUI", showGUI);
        v("showDebug", showDebug);
        v("showTimeSlider", showTimeSlider);
        v("screenOrientation", screenOrientation);
    }

    // The wipe asks twice: a first tap arms it for this long (real time), a second tap wipes.
    static constexpr float kConfirmSeconds = 4.0f;
    static constexpr const char* kClearCaption = "Clear data and exit";
    static constexpr const char* kConfirmCaption = "Tap again: erase ALL progress";

    int FramesPerSecond() const { return counter; }
    bool ClearArmed() const { return _confirmUntil > 0.0; }
    float TimescaleSliderValue() const { return _timescaleSliderValue; }

    void Awake() override;
    void Update() override;

private:
    void DrawOverlay();

    int accumulator = 0;  // NOLINT(readability-identifier-naming): the game's own name
    int counter = 0;      // NOLINT(readability-identifier-naming): the game's own name
    float timer = 0.0f;   // NOLINT(readability-identifier-naming): the game's own name
    float _timescaleSliderValue = 1.0f;
    double _confirmUntil = 0.0;
};

}  // namespace Morlun::Screen
