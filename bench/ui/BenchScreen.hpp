/*
 * Builds one fixed widget tree in the caller's engine, so that the interface and the render
 * benchmarks measure the same screen. BuildScreen makes the canvas, the view and the scrolled
 * content, then hangs the rows below, using Add for each rectangle under the canvas. It returns
 * nothing and runs no layout: callers reach the result through the engine's UiSystem or by
 * stepping the engine. A second call on one engine would add a second canvas.
 */
#pragma once

// The interface screen the benchmarks draw: a scroll list of 50 rows, each a sliced panel, an
// icon, a label and a button — 200 widgets.
#include "game/core/GameContent.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/ScrollRect.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/VerticalLayoutGroup.hpp"

#include <string>

namespace BenchScreen {

using namespace Platform;

inline RectTransform& Add(Engine& engine, const std::string& name, GameObject& parent) {
    GameObject& object = engine.CreateObject(name, &parent.GetTransform());
    return object.AddComponent<RectTransform>();
}

// The game's own icons are in the atlas: the screen draws them like the game's lists do.
inline void BuildScreen(Engine& engine) {
    InstallGameContent();
    GameObject& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<RectTransform>();
    canvas.AddComponent<Canvas>();
    RectTransform& view = Add(engine, "View", canvas);
    view.Stretch();
    view.GetGameObject().AddComponent<Image>().color = {0, 0, 0, 0.3f};
    RectTransform& content = Add(engine, "Content", view.GetGameObject());
    content.Stretch();
    // Applied after Stretch, this pins the content to the top edge at full width. With the pivot
    // at the top too, the height fitted to the rows grows downwards.
    content.anchorMin = {0, 1};
    content.pivot = {0.5f, 1};
    auto& group = content.GetGameObject().AddComponent<VerticalLayoutGroup>();
    group.spacing = 8;
    group.fitHeight = true;
    view.GetGameObject().AddComponent<ScrollRect>().content = &content;
    const char* icons[] = {"icon_wood", "icon_rock", "icon_ore", "icon_food", "icon_coin"};
    for (int i = 0; i < 50; ++i) {
        RectTransform& row = Add(engine, "Row", content.GetGameObject());
        row.sizeDelta = {0, 140};
        row.GetGameObject().AddComponent<Image>().sprite = "rounded_rect";
        RectTransform& icon = Add(engine, "Icon", row.GetGameObject());
        icon.anchorMin = icon.anchorMax = {0, 0.5f};
        icon.anchoredPosition = {80, 0};
        // Five icons in turn, so each appears in ten rows.
        icon.GetGameObject().AddComponent<Image>().sprite = icons[i % 5];
        RectTransform& label = Add(engine, "Label", row.GetGameObject());
        label.Stretch();
        // Leaves the label 400 narrower than its row, making room for the icon and the button.
        label.sizeDelta = {-400, 0};
        Text& text = label.GetGameObject().AddComponent<Text>();
        // The colour tags make the text system handle markup as well: row 7 reads Row 7 175 / 500,
        // with 175 in yellow.
        text.text = "Row " + std::to_string(i) + " <color=yellow>" + std::to_string(i * 25) + "</color> / 500";
        text.alignment = TextAnchor::MiddleLeft;
        RectTransform& button = Add(engine, "Button", row.GetGameObject());
        button.anchorMin = button.anchorMax = {1, 0.5f};
        button.anchoredPosition = {-120, 0};
        button.sizeDelta = {200, 100};
        button.GetGameObject().AddComponent<Image>().sprite = "rounded_rect_small";
        button.GetGameObject().AddComponent<Button>();
    }
}

}  // namespace BenchScreen
