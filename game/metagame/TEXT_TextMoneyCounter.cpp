/*
 * Writes the counter's text into its label and keeps a copy, even without a label.
 */
#include "game/metagame/TEXT_TextMoneyCounter.hpp"

#include "platform/ui/Text.hpp"

namespace Game::UI::UIElements::Counter {

void TEXT_TextMoneyCounter::SetText(const std::string& text) {
    _shownText = text;
    if (Platform::Text* label = moneyCountText.Get()) label->text = text;
}

}  // namespace Game::UI::UIElements::Counter
