#pragma once

#include "game/persistence/BackupRestore.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Fields.hpp"
#include "platform/scene/Ref.hpp"

#include <vector>

namespace Platform {
class Button;
class GameObject;
class Text;
}  // namespace Platform

namespace Game::UI::Control::Setting {

// "Restore a backup" in the settings: the list of the backups kept in the data folder (when, why
// and a line of what each holds, newest first), one question before going back to one, and a
// restart on it. The current game is kept as a backup of its own first.
class BackupListUI final : public Platform::ComponentBase<BackupListUI> {
public:
    Platform::Ref<Platform::Button> openButton;  // in the settings panel
    Platform::Ref<Platform::GameObject> panel;   // the list
    Platform::Ref<Platform::Button> closeButton;
    std::vector<Platform::Ref<Platform::Button>> entries;  // one per backup shown, newest first
    std::vector<Platform::Ref<Platform::Text>> entryTexts;
    Platform::Ref<Platform::Text> message;  // "No backups yet", or what went wrong
    Platform::Ref<Platform::GameObject> confirmPanel;
    Platform::Ref<Platform::Text> confirmText;
    Platform::Ref<Platform::Button> confirmButton;
    Platform::Ref<Platform::Button> cancelButton;
    template <typename V>
    void Fields(V& v) {
        v("openButton", openButton);
        v("panel", panel);
        v("closeButton", closeButton);
        v("entries", entries);
        v("entryTexts", entryTexts);
        v("message", message);
        v("confirmPanel", confirmPanel);
        v("confirmText", confirmText);
        v("confirmButton", confirmButton);
        v("cancelButton", cancelButton);
    }

    void Awake() override;
    void Open();
    void Close();
    // Asks about the backup shown at `index`.
    void Ask(size_t index);
    void Confirm();
    void Cancel();

    const std::vector<Morlun::GameData::Loader::BackupEntry>& Shown() const { return _shown; }
    // "2027-01-04 14:52 UTC".
    static std::string TimeText(std::chrono::system_clock::time_point time);

private:
    void SetMessage(const std::string& text);

    std::vector<Morlun::GameData::Loader::BackupEntry> _shown;
    size_t _asked = 0;
    bool _bound = false;
};

}  // namespace Game::UI::Control::Setting
