#pragma once

#include "game/persistence/IntPrefsHandler.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Ref.hpp"

#include <memory>
#include <string>

namespace Platform {
class GameObject;
class Text;
}  // namespace Platform

namespace Game::UI {

class GameTutorial;
namespace Screen {
class BuildingListScreenUI;
}

// Once the tutorial is over, a line names the cheapest level the player can order now, until the
// player has ordered a few levels without the tutorial. It is shown only while an order can be
// taken (no build running) and worked out again whenever it comes back, so it follows what each
// completed level opened. The count of orders is stored, so a restart does not start it over.
class NextBuildHint final : public Platform::ComponentBase<NextBuildHint> {
public:
    Platform::Ref<Platform::GameObject> panel;
    Platform::Ref<Platform::Text> hintText;
    Platform::Ref<GameTutorial> tutorial;
    Platform::Ref<Screen::BuildingListScreenUI> buildingList;
    template <typename V>
    void Fields(V& v) {
        v("panel", panel);
        v("hintText", hintText);
        v("tutorial", tutorial);
        v("buildingList", buildingList);
    }

    static constexpr const char* kOrdersKey = "TutorialOrdersAlone";
    // The hint leads this many orders after the tutorial.
    static constexpr int kOrdersToLead = 3;

    int OrdersAlone() const { return _orders ? _orders->Value() : 0; }
    bool Shown() const;
    // The cheapest level that can be ordered now, named; empty when none can.
    std::string CheapestLine() const;

    void Start() override;
    void OnDestroy() override;
    void Update() override;

private:
    void OnOrder();
    void Show(bool shown);

    std::unique_ptr<Morlun::GameData::PPSave::IntPrefsHandler> _orders;
    Platform::Ref<Screen::BuildingListScreenUI> _subscribed;
    bool _shown = false;
};

}  // namespace Game::UI
