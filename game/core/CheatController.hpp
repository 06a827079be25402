#pragma once

#include "game/persistence/BoolPrefsHandler.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Ref.hpp"
#include "platform/ui/PointerHandler.hpp"

#include <memory>
#include <vector>

class AdsController;
namespace Morlun::Analytics {
class AttributionEventSender;
}
namespace Morlun::Screen {
class ScreenMessageController;
}
namespace Platform {
class Button;
class GameObject;
class Slider;
class Toggle;
}  // namespace Platform

// The developer menu: game speed, analytics kept from the service, a set of interface buttons
// hidden for clean screen captures, and the debug overlays (the frame rate, the on-screen log and
// its wipe-all-data button; the ad network's debugger button), which a player never sees. The
// switches are stored, so a tester's choice survives a restart. Opened through the hidden
// CheatMenuButton.
class CheatController final : public Platform::ComponentBase<CheatController> {
public:
    Platform::Ref<Platform::GameObject> baseObject;
    Platform::Ref<Morlun::Analytics::AttributionEventSender> analytics;
    Platform::Ref<Platform::Toggle> analyticToogle;
    Platform::Ref<Platform::Toggle> buttonsToogle;
    std::vector<Platform::Ref<Platform::GameObject>> disabledButtons;
    Platform::Ref<Platform::Toggle> debugOverlayToogle;
    Platform::Ref<Morlun::Screen::ScreenMessageController> screenMessages;
    Platform::Ref<AdsController> adsController;
    Platform::Ref<Platform::Slider> speedSlider;  // its value is the game speed
    Platform::Ref<Platform::Button> closeButton;  // taps hide the menu
    template <typename V>
    void Fields(V& v) {
        v("baseObject", baseObject);
        v("analytics", analytics);
        v("analyticToogle", analyticToogle);
        v("buttonsToogle", buttonsToogle);
        v("disabledButtons", disabledButtons);
        v("debugOverlayToogle", debugOverlayToogle);
        v("screenMessages", screenMessages);
        v("adsController", adsController);
        v("speedSlider", speedSlider);
        v("closeButton", closeButton);
    }

    static constexpr const char* kAnalyticsKey = "Cheat.Analytics";
    static constexpr const char* kButtonsKey = "Cheat.Buttons";
    static constexpr const char* kDebugOverlayKey = "Cheat.DebugOverlay";

    // Called last by the game's loading routine.
    void Init();
    // On: the analytics sender keeps every event to itself.
    void SetAnalytics(bool enable);
    // On: the listed buttons are shown.
    void EnableButtons(bool enable);
    // On: both debug overlays are drawn. Off (a fresh install): neither is.
    void ShowDebugOverlay(bool show);
    void SetActive(bool active);
    void SetSpeed(float speed);

    bool IsOpen() const;

private:
    std::unique_ptr<Morlun::GameData::PPSave::BoolPrefsHandler> _analyticsSwitch;
    std::unique_ptr<Morlun::GameData::PPSave::BoolPrefsHandler> _buttonsSwitch;
    std::unique_ptr<Morlun::GameData::PPSave::BoolPrefsHandler> _debugOverlaySwitch;
};

// A tap target nobody sees: a few taps do nothing, then every further tap opens the developer
// menu. The count starts again with every run.
class CheatMenuButton final : public Platform::ComponentBase<CheatMenuButton>, public Platform::PointerHandler {
public:
    Platform::Ref<CheatController> cheatController;
    template <typename V>
    void Fields(V& v) {
        v("cheatController", cheatController);
    }

    // Taps up to this many do nothing.
    static constexpr int kTapThreshold = 5;

    int ClickCount() const { return _clickCount; }
    void Click();

    bool WantsClick() const override { return true; }
    void OnPointerClick(const Platform::PointerEventData& event) override;

private:
    int _clickCount = 0;
};
