#pragma once

#include "game/persistence/RecordReset.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Ref.hpp"

#include <string>
#include <vector>

namespace Platform {
class Button;
class Text;
}  // namespace Platform

namespace Game::UI {

// Tells the player, once, that a save record no longer fitted this version of the game and the
// village was started again, and where the old one is kept. Built in code over everything else by
// the game manager's loading routine when the start made such a reset; the player closes it.
class RecordResetPanel final : public Platform::ComponentBase<RecordResetPanel> {
public:
    static RecordResetPanel& Show(const std::vector<Morlun::GameData::Loader::RecordResetNote>& notes);

    Platform::Button* CloseButton() const { return _close.Get(); }
    const std::string& MessageText() const;

private:
    void Build(const std::vector<Morlun::GameData::Loader::RecordResetNote>& notes);

    Platform::Ref<Platform::Text> _message;
    Platform::Ref<Platform::Button> _close;
};

}  // namespace Game::UI
