/*
 * Decides each frame whether to show a line naming the cheapest level the player can order. Start
 * opens the stored order count and subscribes to the building list, whose start event raises the
 * count through OnOrder. Update compares the wanted state with _shown and acts on a change,
 * working the line out as the hint appears. Once the count reaches kOrdersToLead the hint stays
 * hidden.
 */
#include "game/ui/NextBuildHint.hpp"

#include "game/buildings/BaseBuilding.hpp"
#include "game/buildings/BuildingHandler.hpp"
#include "game/buildings/BuildLevelInfo.hpp"
#include "game/ui/BuildingListScreenUI.hpp"
#include "game/ui/GameTutorial.hpp"
#include "game/ui/ShopComponent.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Text.hpp"

#include <limits>

namespace Game::UI {

void NextBuildHint::Start() {
    _orders = std::make_unique<Morlun::GameData::PPSave::IntPrefsHandler>(kOrdersKey, 0);
    if (Screen::BuildingListScreenUI* list = buildingList.Get()) {
        list->OnStartBuild.Add(this, &NextBuildHint::OnOrder);
        // Kept separately so that OnDestroy unsubscribes from the list that was subscribed to,
        // even if buildingList is changed meanwhile.
        _subscribed = buildingList;
    }
    // Hides the panel whatever state the scene left it in, so that it agrees with _shown.
    Show(false);
}

void NextBuildHint::OnDestroy() {
    if (Screen::BuildingListScreenUI* list = _subscribed.Get())
        list->OnStartBuild.Remove(this, &NextBuildHint::OnOrder);
}

// Orders made while the tutorial still leads are its own, not the player's.
void NextBuildHint::OnOrder() {
    const GameTutorial* lead = tutorial.Get();
    // A missing tutorial counts as unfinished here and in Update, so without one nothing is
    // counted or shown.
    if (!_orders || !lead || !lead->IsComplete()) return;
    // The count stops at 3, so later orders no longer write to the stored value.
    if (_orders->Value() < kOrdersToLead) _orders->Value(_orders->Value() + 1);
}

void NextBuildHint::Update() {
    const GameTutorial* lead = tutorial.Get();
    const Screen::BuildingListScreenUI* list = buildingList.Get();
    const bool wanted = lead && lead->IsComplete() && list && !list->IsBlocked() && OrdersAlone() < kOrdersToLead;
    // Most frames end here. While the hint stays up its text is not worked out again; that happens
    // after it has been hidden and is wanted once more.
    if (wanted == _shown) return;
    if (wanted) {
        const std::string line = CheapestLine();
        // With nothing to name, _shown stays false, so the next frame tries again and the hint
        // appears as soon as a level becomes available.
        if (line.empty()) return;
        if (Platform::Text* text = hintText.Get()) text->text = line;
    }
    Show(wanted);
}

bool NextBuildHint::Shown() const {
    return _shown;
}

// The one place that changes _shown, so the flag and the panel move together.
void NextBuildHint::Show(bool shown) {
    _shown = shown;
    if (Platform::GameObject* shownPanel = panel.Get()) shownPanel->SetActive(shown);
}

// "Rock storage, level 1": the fewest units in all, among the levels whose conditions are met; the first listed keeps a
// tie, as the list shows them.
std::string NextBuildHint::CheapestLine() const {
    const Screen::BuildingListScreenUI* list = buildingList.Get();
    if (!list) return {};
    const BuildingHandler* best = nullptr;
    int bestLevel = 0;
    int bestUnits = std::numeric_limits<int>::max();
    for (const Platform::Ref<Screen::ShopComponent>& entry : list->ShopComponents()) {
        const Screen::ShopComponent* shown = entry.Get();
        const BuildingHandler* handler = shown ? shown->Handler() : nullptr;
        const BaseBuilding* building = handler ? handler->Building() : nullptr;
        // Entries without a handler or a building are passed over, as are buildings for which no
        // next level is given.
        if (!building) continue;
        const std::optional<BuildLevelInfo> next = building->GetCurrentLevelInfoCost();
        if (!next || !next->IsAwailable()) continue;
        // Units of different resources count alike: 5 of one and 3 of another make 8. A level that
        // needs nothing has 0 and beats those with a cost.
        int units = 0;
        for (const RequiredResourceCount& cost : next->RequiredResources()) units += cost.Count();
        // The strict comparison keeps the earlier entry on a tie: with totals 8, 6 and 6 the
        // second is chosen.
        if (units < bestUnits) {
            best = handler;
            bestUnits = units;
            // The line names the level to be built, one above the current one: a building at level
            // 0 is announced as level 1.
            bestLevel = building->BuildingLevel() + 1;
        }
    }
    if (!best) return {};
    return best->BuildingName() + ", level " + std::to_string(bestLevel);
}

}  // namespace Game::UI
