/*
 * Connects the settings panel's controls to two separate stores. A slider move writes its volume
 * into the settings record and Apply passes both volumes to the sound controller; the record is
 * saved only in Hide. A check box tap goes through ChangeState straight to the preference handler.
 * Init has to run first, since it fetches the record, creates that handler and binds the controls.
 */
#include "game/ui/SettingController.hpp"

#include "game/audio/SoundController.hpp"
#include "game/persistence/BoolPrefsHandler.hpp"
#include "game/persistence/DataLoader.hpp"
#include "game/persistence/SaveRecords.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/UIAnimation.hpp"

namespace Game::UI::Control::Setting {

using Morlun::GameData::Loader::DataLoader;

// Defined here because destroying the unique_ptr needs the complete BoolPrefsHandler type, which
// the header only forward-declares.
SettingController::~SettingController() = default;

void SettingController::Init() {
    if (auto* handler = DataLoader::SettingDataHandler()) _settingData = handler->Value();
    if (!_awayProgress)
        _awayProgress = std::make_unique<Morlun::GameData::PPSave::BoolPrefsHandler>("Setting.AwayProgress", false);
    // Init may run again to fetch the record anew; without this guard each tap or slider move
    // would then be handled twice.
    if (!_bound) {
        _bound = true;
        if (Platform::Slider* slider = musicVolumeSlider.Get())
            slider->OnValueChanged.Add([this](float) { MusicVolumeChanged(); });
        if (Platform::Slider* slider = soundVolumeSlider.Get())
            slider->OnValueChanged.Add([this](float) { SoundVolumeChanged(); });
        if (Platform::Button* button = openButton.Get()) button->OnClick.Add(this, &SettingController::Show);
        if (Platform::Button* button = closeButton.Get()) button->OnClick.Add(this, &SettingController::Hide);
        if (Platform::UIAnimation* animation = showAnimation.Get())
            animation->OnClipEnd.Add([this](const std::string& clip) {
                // If Show runs while the closing clip still plays, _isOpen is true again and the
                // clip's end must not hide the reopened panel.
                if (clip == "SettingClose" && !_isOpen) Deactivate();
            });
    }
    ShowRecord();
}

bool SettingController::AwayProgressEnabled() const {
    return _awayProgress && _awayProgress->Value();
}

void SettingController::ShowAwayProgress() {
    UIElements::Buttons::Pellik_CheckBox* box = awayProgressCheckBox.Get();
    if (!box || !_awayProgress) return;
    // Init drops the box's listeners, so the store's is added again each time.
    box->Init(_awayProgress->Value());
    // The box is looked up again at each tap, and its state is read then, so the stored value is
    // the one after the toggle.
    box->ChangeState.Add([this] {
        if (UIElements::Buttons::Pellik_CheckBox* tapped = awayProgressCheckBox.Get(); tapped && _awayProgress)
            _awayProgress->Value(tapped->IsChecked());
    });
}

void SettingController::ShowRecord() {
    ShowAwayProgress();
    // The check box is filled in before this test because it doesn't depend on the settings
    // record.
    if (!_settingData) return;
    // Setting the sliders is not a change by the player: nothing is applied or saved by it.
    if (Platform::Slider* slider = musicVolumeSlider.Get()) slider->SetValueWithoutNotify(_settingData->MusicVolume);
    if (Platform::Slider* slider = soundVolumeSlider.Get()) slider->SetValueWithoutNotify(_settingData->SoundVolume);
}

void SettingController::Show() {
    ShowRecord();
    GetGameObject().SetActive(true);
    _isOpen = true;
    // An opening clip is the scene's choice; the panel shows either way.
    if (Platform::UIAnimation* animation = showAnimation.Get())
        for (const Platform::UiAnimationClip& clip : animation->clips)
            if (clip.name == "SettingOpen") animation->Play(clip.name);
}

void SettingController::Hide() {
    // Cleared before the clip starts, since the clip-end listener deactivates the panel only when
    // this is false.
    _isOpen = false;
    if (DataLoader::Loaded())
        if (auto* handler = DataLoader::SettingDataHandler()) handler->Save();
    Platform::UIAnimation* animation = showAnimation.Get();
    // With no animation, or when Play reports failure, no clip end will come, so the panel is
    // hidden at once.
    if (!animation || !animation->Play("SettingClose")) Deactivate();
}

void SettingController::Deactivate() {
    GetGameObject().SetActive(false);
}

void SettingController::Apply() {
    if (_settingData) Game::Audio::SoundController::SetVolume(_settingData->MusicVolume, _settingData->SoundVolume);
}

void SettingController::MusicVolumeChanged() {
    if (!_settingData) return;
    if (Platform::Slider* slider = musicVolumeSlider.Get()) _settingData->MusicVolume = slider->value;
    Apply();
}

void SettingController::SoundVolumeChanged() {
    if (!_settingData) return;
    if (Platform::Slider* slider = soundVolumeSlider.Get()) _settingData->SoundVolume = slider->value;
    Apply();
}

}  // namespace Game::UI::Control::Setting

namespace Game::UI::UIElements::Buttons {

void Pellik_CheckBox::Init(bool isChecked) {
    // Old listeners go first, and ChangeState isn't invoked here, so showing a stored value never
    // writes it back.
    ChangeState.Clear();
    _isChecked = isChecked;
    ChangeChecked(isChecked);
}

void Pellik_CheckBox::ToogleChecked() {
    _isChecked = !_isChecked;
    ChangeChecked(_isChecked);
}

void Pellik_CheckBox::ChangeChecked(bool isChecked) {
    if (Platform::GameObject* mark = checkMark.Get()) mark->SetActive(isChecked);
}

void Pellik_CheckBox::OnPointerClick(const Platform::PointerEventData&) {
    // The toggle precedes the event because listeners read IsChecked. Calling ToogleChecked alone
    // changes the box without telling them.
    ToogleChecked();
    ChangeState.Invoke();
}

}  // namespace Game::UI::UIElements::Buttons
