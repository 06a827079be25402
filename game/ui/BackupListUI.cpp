/*
 * Lets the player pick a stored backup and restarts the game on it. Open reads the backups into
 * _shown and matches them to the entry buttons by position, Ask remembers the tapped index and
 * puts the question, and Confirm passes that entry's folder to BackupRestore::Choose before
 * requesting the restart. An index therefore has meaning only against the list read by the latest
 * Open.
 */
#include "game/ui/BackupListUI.hpp"

#include "game/persistence/DataLoader.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Text.hpp"

#include <ctime>

namespace Game::UI::Control::Setting {

using Morlun::GameData::Loader::BackupRestore;
using Morlun::GameData::Loader::DataLoader;

void BackupListUI::Awake() {
    // A second Awake would add every handler again, and one tap would then run its action twice.
    if (_bound) return;
    _bound = true;
    if (Platform::Button* button = openButton.Get()) button->OnClick.Add(this, &BackupListUI::Open);
    if (Platform::Button* button = closeButton.Get()) button->OnClick.Add(this, &BackupListUI::Close);
    if (Platform::Button* button = confirmButton.Get()) button->OnClick.Add(this, &BackupListUI::Confirm);
    if (Platform::Button* button = cancelButton.Get()) button->OnClick.Add(this, &BackupListUI::Cancel);
    // The index is captured by value, so each button keeps asking about its own position.
    for (size_t i = 0; i < entries.size(); ++i)
        if (Platform::Button* button = entries[i].Get()) button->OnClick.Add([this, i] { Ask(i); });
}

// Formats in UTC whatever the local time zone. The usual result is 20 characters, which fits the
// buffer with its terminator.
std::string BackupListUI::TimeText(std::chrono::system_clock::time_point time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M UTC", &parts);
    return text;
}

void BackupListUI::SetMessage(const std::string& text) {
    if (Platform::Text* label = message.Get()) label->text = text;
}

void BackupListUI::Open() {
    _shown = DataLoader::Loaded() ? BackupRestore::List(DataLoader::DataPath())
                                  : std::vector<Morlun::GameData::Loader::BackupEntry>{};
    // Backups beyond the number of buttons are dropped from the end: 12 backups and 8 buttons
    // leave the first 8.
    if (_shown.size() > entries.size()) _shown.resize(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        Platform::Button* button = entries[i].Get();
        if (!button) continue;
        const bool used = i < _shown.size();
        button->GetGameObject().SetActive(used);
        if (!used) continue;
        // An unreadable backup is still listed but cannot be tapped; Ask checks the same flag for
        // calls that do not come from a button.
        button->interactable = _shown[i].Readable;
        if (i < entryTexts.size())
            if (Platform::Text* label = entryTexts[i].Get())
                label->text = TimeText(_shown[i].Time) + ", " + _shown[i].Kind + "\n" + _shown[i].Summary;
    }
    SetMessage(_shown.empty() ? "No backups yet: one is made at each start and after every hour of play" : "");
    if (Platform::GameObject* confirm = confirmPanel.Get()) confirm->SetActive(false);
    if (Platform::GameObject* list = panel.Get()) list->SetActive(true);
}

void BackupListUI::Close() {
    if (Platform::GameObject* confirm = confirmPanel.Get()) confirm->SetActive(false);
    if (Platform::GameObject* list = panel.Get()) list->SetActive(false);
}

void BackupListUI::Ask(size_t index) {
    if (index >= _shown.size() || !_shown[index].Readable) return;
    _asked = index;
    if (Platform::Text* label = confirmText.Get())
        label->text = "Go back to the village of " + TimeText(_shown[index].Time) + " (" + _shown[index].Summary +
                      ")? The village as it is now is kept as a backup first.";
    // A failed Confirm switches this button off, so each new question has to switch it on again.
    if (Platform::Button* button = confirmButton.Get()) button->interactable = true;
    if (Platform::GameObject* confirm = confirmPanel.Get()) confirm->SetActive(true);
}

// _asked starts at 0, so the range check also covers an empty list. When Choose fails, the
// question stays open with the error in place of its text, and no restart is requested.
void BackupListUI::Confirm() {
    if (_asked >= _shown.size()) return;
    auto chosen = BackupRestore::Choose(_shown[_asked].Folder);
    if (!chosen) {
        if (Platform::Text* label = confirmText.Get()) label->text = "The backup cannot be restored: " + chosen.Error();
        if (Platform::Button* button = confirmButton.Get()) button->interactable = false;
        return;
    }
    if (Platform::Text* label = confirmText.Get()) label->text = "Restarting on the chosen village...";
    Platform::Engine::Current().RequestRestart();
}

void BackupListUI::Cancel() {
    if (Platform::GameObject* confirm = confirmPanel.Get()) confirm->SetActive(false);
}

}  // namespace Game::UI::Control::Setting
