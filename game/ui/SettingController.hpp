#pragma once

#include "platform/core/Event.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Fields.hpp"
#include "platform/scene/Ref.hpp"
#include "platform/ui/PointerHandler.hpp"

#include <memory>

namespace Morlun::GameData::Loader {
class SettingData;
}

namespace Platform {
class Button;
class GameObject;
class Slider;
class UIAnimation;
}  // namespace Platform

namespace Game::UI::UIElements::Buttons {
class Pellik_CheckBox;
}
namespace Morlun::GameData::PPSave {
class BoolPrefsHandler;
}

namespace Game::UI::Control::Setting {

// The settings panel: music and sound volumes, applied to the mixer as a slider moves and saved
// when the panel closes; and the check box of progress while away, a stored value of its own
// ("Setting.AwayProgress", off by default), written when it is tapped.
class SettingController final : public Platform::ComponentBase<SettingController> {
public:
    Platform::Ref<Platform::UIAnimation> showAnimation;
    Platform::Ref<Platform::Slider> musicVolumeSlider;
    Platform::Ref<Platform::Slider> soundVolumeSlider;
    Platform::Ref<Platform::Button> openButton;   // taps call Show
    Platform::Ref<Platform::Button> closeButton;  // taps call Hide
    Platform::Ref<UIElements::Buttons::Pellik_CheckBox> awayProgressCheckBox;
    template <typename V>
    void Fields(V& v) {
        v("showAnimation", showAnimation);
        v("musicVolumeSlider", musicVolumeSlider);
        v("soundVolumeSlider", soundVolumeSlider);
        v("openButton", openButton);
        v("closeButton", closeButton);
        v("awayProgressCheckBox", awayProgressCheckBox);
    }

    ~SettingController() override;

    bool IsOpen() const { return _isOpen; }
    // The progress-while-away setting as stored.
    bool AwayProgressEnabled() const;

    void Init();
    void Show();
    void Hide();
    // Bound to the end of the close clip.
    void Deactivate();
    void MusicVolumeChanged();
    void SoundVolumeChanged();

private:
    void ShowRecord();
    void Apply();
    void ShowAwayProgress();

    bool _isOpen = false;
    std::unique_ptr<Morlun::GameData::PPSave::BoolPrefsHandler> _awayProgress;
    bool _bound = false;
    std::shared_ptr<Morlun::GameData::Loader::SettingData> _settingData;
};

}  // namespace Game::UI::Control::Setting

namespace Game::UI::UIElements::Buttons {

// A tap-to-toggle check box.
// NOLINTNEXTLINE(readability-identifier-naming): the game's own name
class Pellik_CheckBox final : public Platform::ComponentBase<Pellik_CheckBox>, public Platform::PointerHandler {
public:
    Platform::Ref<Platform::GameObject> checkMark;
    template <typename V>
    void Fields(V& v) {
        v("checkMark", checkMark);
    }

    Platform::Event<> ChangeState;
    bool IsChecked() const { return _isChecked; }

    void Init(bool isChecked);
    void ToogleChecked();
    // Shows or hides the mark only.
    void ChangeChecked(bool isChecked);

    bool WantsClick() const override { return true; }
    void OnPointerClick(const Platform::PointerEventData& event) override;

private:
    bool _isChecked = false;
};

}  // namespace Game::UI::UIElements::Buttons
