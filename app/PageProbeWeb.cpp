// The guard keeps a native build that globs app/ unaffected.
#ifdef __EMSCRIPTEN__

#include "app/PageProbe.hpp"

#include "app/GameApp.hpp"
#include "game/buildings/BaseBuilding.hpp"
#include "game/buildings/BuildingHandler.hpp"
#include "game/buildings/FoodStorage.hpp"
#include "game/people/module/TouchModule.hpp"
#include "game/people/PeopleController.hpp"
#include "game/ui/BuildingListScreenUI.hpp"
#include "game/ui/GlobalCanvasController.hpp"
#include "game/ui/SettingController.hpp"
#include "game/ui/ShopComponent.hpp"
#include "game/ui/UpgradesListScreenUI.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Screen.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"

#include <emscripten.h>
#include <nlohmann/json.hpp>

#include <string>

namespace App {

namespace {

// clang-format off
EM_JS(int, ProbeWanted, (), {
    return new URLSearchParams(window.location.search).get("probe") === "1" ? 1 : 0;
});
// A missing Module.qsTimeScale becomes NaN through Number, so it ends as 0 like text, infinity,
// zero and negative values do. 0 tells ProbeFrame that no scale is asked for; numeric text such as
// "2" is accepted.
EM_JS(double, WantedTimeScale, (), {
    const scale = Number(Module.qsTimeScale);
    return Number.isFinite(scale) && scale > 0 ? scale : 0;
});
// UTF8ToString makes a JavaScript string of its own, so the C++ buffer need only live until this
// call returns.
EM_JS(void, PublishProbe, (const char* text), { Module.qsProbe = UTF8ToString(text); });
// clang-format on

// [x, y, width, height] in canvas pixels, or null when the object is not shown.
nlohmann::json RectOf(const Platform::GameObject* object) {
    // A missing object, one switched off anywhere up its hierarchy and one without a RectTransform
    // all give null, so callers can pass the result of a search without testing it.
    if (!object || !object->ActiveInHierarchy()) return nullptr;
    const auto* rect = object->GetComponent<Platform::RectTransform>();
    if (!rect) return nullptr;
    const Platform::UiRect r = rect->PixelRect();
    return nlohmann::json::array({r.x, r.y, r.width, r.height});
}

template <typename T>
nlohmann::json RectOf(const Platform::Ref<T>& component) {
    // An unset reference takes the same way to null as a missing object.
    return RectOf(component ? &component->GetGameObject() : nullptr);
}

// An unset reference gives an empty text, so the keys filled from here hold a string in every
// case.
std::string TextOf(const Platform::Ref<Platform::Text>& text) {
    return text ? text->text : std::string();
}

// Climbs from the object to its root, putting each parent's name in front: "Close", then
// "Panel/Close", up to "Canvas/BuildingList/Panel/Close". Siblings with the same name get the same
// path, so a path need not be unique.
std::string PathOf(const Platform::Transform& transform) {
    std::string path = transform.Name();
    for (const Platform::Transform* up = transform.Parent(); up; up = up->Parent()) path = up->Name() + "/" + path;
    return path;
}

// Every shown button that a tap could reach now, by its path in the scene: where it is drawn and
// whether it is interactable. Buttons wholly outside the screen (a panel slid away) are left out.
nlohmann::json ShownButtons(Platform::Engine& engine, const Platform::Screen& screen) {
    nlohmann::json buttons = nlohmann::json::array();
    for (Platform::Button* button : engine.FindObjectsOfType<Platform::Button>()) {
        const auto* rect = button->GetGameObject().GetComponent<Platform::RectTransform>();
        if (!rect || !button->GetGameObject().ActiveInHierarchy()) continue;
        const Platform::UiRect r = rect->PixelRect();
        // A rectangle that only touches an edge is outside: on a canvas 800 wide, a button
        // starting at x = 800 is left out and one starting at 799 is kept. Partly visible buttons
        // stay, with their full rectangle, so its centre may lie off the canvas.
        if (r.XMax() <= 0 || r.YMax() <= 0 || r.x >= static_cast<float>(screen.width) ||
            r.y >= static_cast<float>(screen.height))
            continue;
        buttons.push_back({{"path", PathOf(button->GetTransform())},
                           {"rect", nlohmann::json::array({r.x, r.y, r.width, r.height})},
                           {"interactable", button->IsInteractable()}});
    }
    return buttons;
}

// Builds the whole description afresh for each call. Which keys it holds depends on how far the
// scene has come, so a reader must allow for missing ones: a screen whose reference is unset
// leaves out its key altogether, while a control that is merely hidden is present as null.
nlohmann::json Describe(Platform::Engine& engine) {
    const Platform::Screen& screen = engine.Service<Platform::Screen>();
    nlohmann::json probe = {{"width", screen.width},
                            {"height", screen.height},
                            {"pixelRatio", screen.pixelRatio},
                            {"time", engine.Time()},
                            {"timeScale", engine.TimeScale()}};
    probe["play"] = RectOf(engine.Find("StartScreen/Play"));
    probe["buttons"] = ShownButtons(engine, screen);
    auto* canvas = engine.FindObjectOfType<Game::UI::GlobalCanvasController>();
    // Until the canvas controller exists and is initialized, the description ends with the screen,
    // the time, "play" and "buttons"; even "food" and "waitingWorkers" are absent.
    if (!canvas || !canvas->Initialized()) return probe;
    probe["build"] = RectOf(canvas->buildingShopButton);
    probe["upgrades"] = RectOf(canvas->upgradeShopButton);
    if (auto* settings = canvas->settingController.Get()) probe["settings"] = RectOf(settings->openButton);
    if (auto* list = canvas->buildingListScreenUI.Get()) {
        nlohmann::json entries = nlohmann::json::array();
        for (const auto& entry : list->ShopComponents()) {
            // Empty entries are skipped, so a position in this array need not be the position in
            // the screen's own list.
            if (!entry) continue;
            // An entry may have no handler, or a handler no building; its name is then empty and
            // its built level 0, while its texts and button are still reported.
            const BaseBuilding* building = entry->Handler() ? entry->Handler()->Building() : nullptr;
            entries.push_back({{"building", building ? building->Name() : std::string()},
                               {"level", TextOf(entry->currentLevelText)},
                               {"caption", TextOf(entry->buttonsText)},
                               {"blocked", entry->IsBlocked()},
                               {"builtLevel", building ? building->BuildingLevel() : 0},
                               {"button", RectOf(entry->button)}});
        }
        probe["list"] = {{"open", list->IsOpen()},
                         {"blocked", list->IsBlocked()},
                         {"view", RectOf(engine.Find("Canvas/BuildingList/Panel/List"))},
                         {"close", RectOf(engine.Find("Canvas/BuildingList/Panel/Close"))},
                         {"entries", entries}};
    }
    if (auto* upgrades = canvas->upgradesListScreenUI.Get()) {
        nlohmann::json entries = nlohmann::json::array();
        for (const auto& entry : upgrades->UpgradeComponents()) {
            if (!entry) continue;
            const auto& costs = entry->LastResourcesCosts();
            // Only the first of the entry's costs is given as the price; with no costs, or an
            // empty first one, the price is an empty text.
            entries.push_back(
                {{"level", TextOf(entry->currentLevelText)},
                 {"caption", TextOf(entry->buttonsText)},
                 {"price", costs.empty() || !costs.front() ? std::string() : TextOf(costs.front()->count)},
                 {"button", RectOf(entry->button)}});
        }
        probe["upgradesList"] = {{"open", upgrades->IsOpen()},
                                 {"close", RectOf(engine.Find("Canvas/UpgradesList/Panel/Close"))},
                                 {"entries", entries}};
    }
    // Workers that wait for the player's tap, where their tap target is seen.
    nlohmann::json waiting = nlohmann::json::array();
    // Without a main camera nothing can be projected, and the list is published empty.
    if (Platform::Camera* camera = Platform::Camera::Main())
        for (PeopleController* people : engine.FindObjectsOfType<PeopleController>()) {
            // Both conditions must hold: a worker awaiting activation that is not also without
            // work is left out.
            if (!people->IsAwaitActivate() || !people->HasntWork()) continue;
            auto* touch = people->touchModule.Get();
            if (!touch) continue;
            const glm::vec3 seen = camera->WorldToScreenPoint(touch->GetTransform().Position());
            // A point behind the camera would still project to some x and y, so only those with a
            // positive depth are taken. Points beyond the canvas edges are not filtered out.
            if (seen.z > 0) waiting.push_back(nlohmann::json::array({seen.x, seen.y}));
        }
    probe["waitingWorkers"] = waiting;
    const FoodStorage* food = engine.FindObjectOfType<FoodStorage>();
    // 0 stands for an empty store as well as for none found or one that is not an active building.
    probe["food"] = food && food->IsActiveBuilding() ? food->CountFacticalResources() : 0;
    return probe;
}

}  // namespace

// Runs on both sides of a frame: the call before it only sets the time scale, the one after it
// only publishes, so the published state is that of the frame just finished.
void ProbeFrame(GameApp& app, bool before) {
    // The address is read once, at the first call; later calls reuse the answer, which keeps the
    // idle case to a single test.
    static const bool wanted = ProbeWanted() != 0;
    if (!wanted) return;
    Platform::Engine& engine = app.GetEngine();
    if (before) {
        // Applied again before every frame while the page asks for a scale. Once the page takes
        // its wish away, nothing here sets the earlier scale back.
        if (const double scale = WantedTimeScale(); scale > 0) engine.SetTimeScale(scale);
        return;
    }
    // The temporary string lives until the end of this statement, long enough for PublishProbe to
    // copy it.
    PublishProbe(Describe(engine).dump().c_str());
}

}  // namespace App

#endif  // __EMSCRIPTEN__
