#pragma once

#include "platform/scene/Component.hpp"
#include "platform/scene/Ref.hpp"

#include <string>

namespace Platform {
class Button;
class Text;
}  // namespace Platform

namespace Game::UI {

// Shown instead of the loading wait when a save file cannot be loaded: which file, why, and the
// player's two ways on, quit or keep the damaged file aside and start that file fresh. Built in
// code, over everything else, by the game manager's loading routine; it destroys itself once the
// files have loaded.
class SaveErrorPanel final : public Platform::ComponentBase<SaveErrorPanel> {
public:
    // Creates the panel for the loader's current failure.
    static SaveErrorPanel& Show();
    // Whether a panel is up in the current engine; the debug overlay keeps its log lines off it.
    static bool IsShown();
    Platform::Text* TitleText() const { return _title.Get(); }

    Platform::Button* QuitButton() const { return _quit.Get(); }
    Platform::Button* StartFreshButton() const { return _startFresh.Get(); }
    const std::string& FileText() const;
    const std::string& ReasonText() const;

private:
    void Build();
    void Refresh();
    void OnStartFresh();

    Platform::Ref<Platform::Text> _title;
    Platform::Ref<Platform::Text> _file;
    Platform::Ref<Platform::Text> _reason;
    Platform::Ref<Platform::Button> _quit;
    Platform::Ref<Platform::Button> _startFresh;
};

}  // namespace Game::UI
