#pragma once

#include "game/metagame/BaseTextCounter.hpp"
#include "platform/scene/Ref.hpp"

#include <string>

namespace Platform {
class Text;
}

namespace Game::UI::UIElements::Counter {

// The balance counter written into one text label; kept inline in the component that owns it.
class TEXT_TextMoneyCounter final : public BaseTextCounter {
public:
    Platform::Ref<Platform::Text> moneyCountText;
    template <typename V>
    void Fields(V& v) {
        v("moneyCountText", moneyCountText);
    }

    // What the label was last given (also without a label).
    const std::string& ShownText() const { return _shownText; }

protected:
    void OnInit() override {}
    void SetText(const std::string& text) override;

private:
    std::string _shownText;
};

}  // namespace Game::UI::UIElements::Counter
