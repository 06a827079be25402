#!/usr/bin/env python3
"""Writes assets/scenes/interface.json, the main scene's screens, from the layout below.

The canvas is laid out for 1080 x 1920 units (a 540 x 960 window shows it at half size): tap
targets are at least 88 units (44 logical pixels) high. Run it after changing the layout and
commit both files.
"""
import json
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "assets", "scenes", "interface.json")
ICONS = "../data/ResourceIconList.json"
UPGRADES = "../data/PeoplesUpgradeCostList.json"

PANEL = "#2B2F3AF2"
CARD = "#3B4252"
ACCENT = "#F2A93B"
GREEN = "#5FB35F"
GREY = "#6B7280"
TEXT = "#FFFFFF"
MUTED = "#D8DEE9"


def rect(anchor_min, anchor_max=None, pivot=(0.5, 0.5), pos=(0, 0), size=(100, 100), **extra):
    r = {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max or anchor_min),
         "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}
    r.update(extra)
    return r


def stretch(inset=0, **extra):
    return rect((0, 0), (1, 1), size=(-2 * inset, -2 * inset), **extra)


def image(color="#FFFFFF", sprite=None, raycast=True, **extra):
    i = {"type": "Image", "color": color}
    if sprite:
        i["sprite"] = sprite
    if not raycast:
        i["raycastTarget"] = False
    i.update(extra)
    return i


def text(value, size, bold=False, align="middleCenter", color=TEXT, **extra):
    t = {"type": "Text", "text": value, "fontSize": size, "bold": bold, "alignment": align, "color": color,
         "richText": False}
    t.update(extra)
    return t


def obj(name, components, children=None, active=True):
    o = {"name": name, "components": components}
    if children:
        o["children"] = children
    if not active:
        o["active"] = False
    return o


def label(name, value, size, r, bold=False, align="middleCenter", color=TEXT):
    return obj(name, [r, text(value, size, bold, align, color)])


def button(name, r, color, caption=None, icon=None, caption_size=44, extra_children=None):
    children = []
    if icon:
        children.append(obj("Icon", [rect((0, 0.5), pivot=(0, 0.5), pos=(28, 0), size=(84, 84)),
                                     image(sprite=icon, raycast=False)]))
    if caption is not None:
        inset = 120 if icon else 16
        children.append(obj("Caption", [rect((0, 0), (1, 1), pivot=(0, 0.5), pos=(inset, 0), size=(-inset - 16, 0)),
                                        text(caption, caption_size, True)]))
    children += extra_children or []
    return obj(name, [r, image(color, "rounded_rect"), {"type": "Button"}], children)


def slide_clips(show, hide, hidden_y, shown_y):
    return {"type": "UIAnimation", "useUnscaledTime": True, "clips": [
        {"name": show, "activeAtStart": True,
         "tracks": [{"property": "anchoredPositionY", "from": hidden_y, "to": shown_y, "duration": 0.3,
                     "ease": "outCubic"}]},
        {"name": hide, "activeAtEnd": False,
         "tracks": [{"property": "anchoredPositionY", "to": hidden_y, "duration": 0.22, "ease": "inCubic"}]}]}


def list_screen(name, title, component, entry_path, extra_fields):
    base = f"Canvas/{name}"
    panel = obj("Panel", [rect((0.5, 0), pivot=(0.5, 0), pos=(0, -1600), size=(1040, 1420)),
                          image(PANEL, "rounded_rect"),
                          slide_clips("ShowBuildingList", "HideBuildingList", -1600, 210)], [
        label("Title", title, 60, rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, -30), size=(-240, 100)), True),
        button("Close", rect((1, 1), pivot=(1, 1), pos=(-24, -24), size=(112, 112)), "#BF616A",
               extra_children=[obj("Icon", [stretch(22), image(sprite="icon_close", raycast=False)])]),
        obj("List", [rect((0, 0), (1, 1), pivot=(0.5, 0), pos=(0, 24), size=(-40, -184), clipChildren=True),
                     image("#00000033", "rounded_rect"),
                     {"type": "ScrollRect", "content": f"{base}/Panel/List/Content:RectTransform",
                      "vertical": True}], [
            obj("Content", [rect((0, 1), (1, 1), pivot=(0.5, 1), size=(-20, 0)),
                            {"type": "VerticalLayoutGroup", "spacing": 16, "padding": [10, 10, 14, 14],
                             "fitHeight": True}])])], active=False)
    fields = {"type": component, entry_path[0]: entry_path[1],
              "contentPosition": f"{base}/Panel/List/Content",
              "scrollRect": f"{base}/Panel/List:ScrollRect",
              "showAnimation": f"{base}/Panel:UIAnimation",
              "closeButton": f"{base}/Panel/Close:Button"}
    fields.update(extra_fields)
    return obj(name, [stretch(), fields], [panel])


def entry(name, component, path, extra):
    p = f"Canvas/Templates/{name}"
    fields = {"type": component, "icon": f"{p}/IconBack/Icon:Image", "header": f"{p}/Header:Text",
              "summary": f"{p}/Summary:Text", "currentLevelText": f"{p}/Level:Text",
              "buttonsText": f"{p}/Button/Caption:Text", "awailableVisual": f"{p}/Button/Ready",
              "notAwailableVisual": f"{p}/Button/NotReady", "block": f"{p}/Block",
              "shopResourceCostTemplate": "Canvas/Templates/CostLine:ShopResourceCost",
              "costPosition": f"{p}/Costs", "resourceIconList": ICONS,
              "button": f"{p}/Button:Button"}
    fields.update(extra)
    return obj(name, [rect((0, 1), (1, 1), pivot=(0.5, 1), size=(0, 250)), image(CARD, "rounded_rect"), fields], [
        obj("IconBack", [rect((0, 0.5), pivot=(0, 0.5), pos=(20, 0), size=(190, 190)),
                         image("#00000040", "rounded_rect", raycast=False)], [
            obj("Icon", [stretch(24), image(sprite="icon_hammer", raycast=False, preserveAspect=True)])]),
        label("Header", "", 46, rect((0, 1), pivot=(0, 1), pos=(230, -18), size=(470, 60)), True, "middleLeft"),
        label("Level", "", 36, rect((0, 1), pivot=(0, 1), pos=(230, -80), size=(220, 46)), True, "middleLeft",
              ACCENT),
        label("Summary", "", 30, rect((0, 0), pivot=(0, 0), pos=(230, 16), size=(400, 110)), False,
              "upperLeft", MUTED),
        obj("Costs", [rect((1, 1), pivot=(1, 1), pos=(-24, -16), size=(300, 110)),
                      {"type": "VerticalLayoutGroup", "spacing": 4, "childAlignment": "upperRight"}]),
        obj("Button", [rect((1, 0), pivot=(1, 0), pos=(-20, 18), size=(320, 104)),
                       image("#00000000", raycast=True), {"type": "Button"}], [
            obj("Ready", [stretch(), image(GREEN, "rounded_rect", raycast=False)]),
            obj("NotReady", [stretch(), image(GREY, "rounded_rect", raycast=False)], active=False),
            label("Caption", "", 36, stretch(8), True)]),
        # Over the whole entry while it cannot be used: takes the tap, dims the entry.
        obj("Block", [stretch(), image("#1B1E2699", "rounded_rect")], active=False)], active=False)


def build():
    templates = obj("Templates", [stretch()], [
        obj("CostLine", [rect((0, 1), (1, 1), pivot=(0.5, 1), size=(0, 50)),
                         {"type": "ShopResourceCost", "icon": "Canvas/Templates/CostLine/Icon:Image",
                          "count": "Canvas/Templates/CostLine/Count:Text"}], [
            obj("Icon", [rect((1, 0.5), pivot=(1, 0.5), pos=(0, 0), size=(48, 48)),
                         image(sprite="icon_wood", raycast=False, preserveAspect=True)]),
            label("Count", "0", 38, rect((0, 0), (1, 1), pivot=(0, 0.5), size=(-60, 0)), True, "middleRight")],
            active=False),
        entry("ShopEntry", "ShopComponent", "", {}),
        entry("UpgradeEntry", "UpgradeComponent", "", {}),
        obj("StorageRow", [rect((0, 1), (1, 1), pivot=(0.5, 1), size=(0, 92)), image(PANEL, "rounded_rect"),
                           {"type": "StoragedResourceUIHandler",
                            "resourceIcon": "Canvas/Templates/StorageRow/Icon:Image",
                            "resourceCountText": "Canvas/Templates/StorageRow/Count:Text",
                            "resourceIconList": ICONS}], [
            obj("Icon", [rect((0, 0.5), pivot=(0, 0.5), pos=(14, 0), size=(68, 68)),
                         image(sprite="icon_wood", raycast=False, preserveAspect=True)]),
            label("Count", "0/0", 42, rect((0, 0), (1, 1), pivot=(0, 0.5), pos=(96, 0), size=(-110, 0)), True,
                  "middleLeft")], active=False),
    ], active=False)

    stored = obj("StoredResources", [rect((1, 1), pivot=(1, 1), pos=(-20, -20), size=(300, 600)),
                                     {"type": "StoragedResourcesControllerUI",
                                      "resourceUIHandlerTemplate": "Canvas/Templates/StorageRow:StoragedResourceUIHandler",
                                      "handlersPosition": "Canvas/BaseContent/StoredResources"},
                                     {"type": "VerticalLayoutGroup", "spacing": 10}])

    bottom = obj("BottomBar", [rect((0, 0), (1, 0), pivot=(0.5, 0), pos=(0, 24), size=(-40, 170))], [
        button("BuildButton", rect((0, 0.5), pivot=(0, 0.5), pos=(0, 0), size=(440, 160)), ACCENT, "Build",
               "icon_hammer", 52),
        button("UpgradesButton", rect((0.5, 0.5), pivot=(0.5, 0.5), pos=(130, 0), size=(340, 160)), GREEN,
               "Orcs", "icon_speed", 50),
        button("SettingsButton", rect((1, 0.5), pivot=(1, 0.5), pos=(0, 0), size=(160, 160)), "#5E81AC",
               extra_children=[obj("Icon", [stretch(30), image(sprite="icon_gear", raycast=False)])]),
    ])
    base = obj("BaseContent", [stretch()], [stored, bottom])

    def volume(name, caption, y):
        p = f"Canvas/Settings/Panel/{name}"
        return obj(name, [rect((0.5, 1), pivot=(0.5, 1), pos=(0, y), size=(760, 200))], [
            label("Caption", caption, 44, rect((0, 1), (1, 1), pivot=(0.5, 1), size=(0, 70)), True, "middleLeft"),
            obj("Slider", [rect((0, 0), (1, 0), pivot=(0.5, 0), pos=(0, 20), size=(0, 88)),
                           image("#00000000"),
                           {"type": "Slider", "minValue": 0, "maxValue": 1, "value": 1,
                            "fillRect": f"{p}/Slider/Track/Fill:RectTransform",
                            "handleRect": f"{p}/Slider/Handle:RectTransform"}], [
                obj("Track", [rect((0, 0.5), (1, 0.5), size=(0, 26)),
                              image("#1B1E26", "rounded_rect_small", raycast=False)], [
                    obj("Fill", [stretch(), image(ACCENT, "rounded_rect_small", raycast=False)])]),
                obj("Handle", [rect((0, 0.5), size=(88, 88)), image("#FFFFFF", "circle", raycast=False)])])])

    settings = obj("Settings", [stretch()], [
        obj("Shade", [stretch(), image("#00000080")]),
        obj("Panel", [rect((0.5, 0.5), size=(900, 900)), image(PANEL, "rounded_rect")], [
            label("Title", "Settings", 60, rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, -30), size=(-240, 100)),
                  True),
            button("Close", rect((1, 1), pivot=(1, 1), pos=(-24, -24), size=(112, 112)), "#BF616A",
                   extra_children=[obj("Icon", [stretch(22), image(sprite="icon_close", raycast=False)])]),
            volume("Music", "Music", -170),
            volume("Sounds", "Sounds", -400),
            obj("AwayProgress", [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -630), size=(760, 120))], [
                label("Caption", "Orcs work while the game is closed", 40,
                      rect((0, 0), (1, 1), pivot=(0, 0.5), size=(-140, 0)), True, "middleLeft"),
                obj("CheckBox", [rect((1, 0.5), pivot=(1, 0.5), size=(112, 112)), image("#1B1E26", "rounded_rect"),
                                 {"type": "Pellik_CheckBox",
                                  "checkMark": "Canvas/Settings/Panel/AwayProgress/CheckBox/Mark"}], [
                    obj("Mark", [stretch(14), image(ACCENT, "icon_check", raycast=False)], active=False)])])]),
    ], active=False)
    settings["components"] += [
        {"type": "UIAnimation", "useUnscaledTime": True, "clips": [
            {"name": "SettingOpen", "tracks": [
                {"target": "Panel", "property": "scale", "from": 0.8, "to": 1, "duration": 0.2, "ease": "outBack"}]},
            {"name": "SettingClose", "tracks": [
                {"target": "Panel", "property": "scale", "to": 0.8, "duration": 0.12, "ease": "inQuad"}]}]},
        {"type": "SettingController", "showAnimation": "Canvas/Settings:UIAnimation",
         "musicVolumeSlider": "Canvas/Settings/Panel/Music/Slider:Slider",
         "soundVolumeSlider": "Canvas/Settings/Panel/Sounds/Slider:Slider",
         "openButton": "Canvas/BaseContent/BottomBar/SettingsButton:Button",
         "closeButton": "Canvas/Settings/Panel/Close:Button",
         "awayProgressCheckBox": "Canvas/Settings/Panel/AwayProgress/CheckBox:Pellik_CheckBox"}]

    # Shown on start while the time away is played, then with what the tribe stored meanwhile.
    # Over everything, the title screen included: it comes up while the game starts.
    away = obj("AwayProgress", [rect((0, 0)), {"type": "Canvas", "sortingOrder": 30},
                                {"type": "AwayProgress", "canvas": "Canvas:GlobalCanvasController",
                                 "panel": "AwayProgress/Panel",
                                 "message": "AwayProgress/Panel/Message:Text",
                                 "progressFill": "AwayProgress/Panel/Bar/Fill:Image",
                                 "closeButton": "AwayProgress/Panel/Close:Button"}], [
        obj("Panel", [stretch()], [
            obj("Shade", [stretch(), image("#000000A0")]),
            obj("Card", [rect((0.5, 0.5), size=(900, 620)), image(PANEL, "rounded_rect")]),
            label("Title", "While you were away", 56, rect((0.5, 0.5), pivot=(0.5, 1), pos=(0, 280), size=(820, 90)),
                  True),
            label("Message", "", 40, rect((0.5, 0.5), pos=(0, 60), size=(820, 260))),
            obj("Bar", [rect((0.5, 0.5), pos=(0, -110), size=(760, 40)),
                        image("#1B1E26", "rounded_rect_small", raycast=False)], [
                obj("Fill", [stretch(), image(ACCENT, "rounded_rect_small", raycast=False, imageType="filled", fillAmount=0)])]),
            button("Close", rect((0.5, 0.5), pos=(0, -220), size=(360, 130)), GREEN, "OK", caption_size=52)],
            active=False)])

    building_list = list_screen("BuildingList", "Buildings", "BuildingListScreenUI",
                                ("shopComponentTemplate", "Canvas/Templates/ShopEntry:ShopComponent"), {})
    upgrades_list = list_screen("UpgradesList", "Orc upgrades", "UpgradesListScreenUI",
                                ("upgradeComponentTemplate", "Canvas/Templates/UpgradeEntry:UpgradeComponent"),
                                {"upgradeCostList": UPGRADES})

    transition = obj("Transition", [stretch(), image("#101218", raycast=False),
                                    {"type": "CanvasGroup", "alpha": 0, "blocksRaycasts": False},
                                    {"type": "UIAnimation", "useUnscaledTime": True, "clips": [
                                        {"name": "Load", "property": "alpha", "to": 1, "duration": 0.3},
                                        {"name": "StartMain", "property": "alpha", "to": 0, "duration": 0.4}]}])

    canvas = obj("Canvas", [rect((0, 0)), {"type": "Canvas", "sortingOrder": 10},
                            {"type": "GlobalCanvasController",
                             "transitionAnimation": "Canvas/Transition:UIAnimation",
                             "baseContent": "Canvas/BaseContent:RectTransform",
                             "settingController": "Canvas/Settings:SettingController",
                             "buildingListScreenUI": "Canvas/BuildingList:BuildingListScreenUI",
                             "upgradesListScreenUI": "Canvas/UpgradesList:UpgradesListScreenUI",
                             "storagedResourcesControllerUI":
                                 "Canvas/BaseContent/StoredResources:StoragedResourcesControllerUI",
                             "buildingShopButton": "Canvas/BaseContent/BottomBar/BuildButton:Button",
                             "upgradeShopButton": "Canvas/BaseContent/BottomBar/UpgradesButton:Button"}],
                 [templates, base, building_list, upgrades_list, settings, transition])

    start = obj("StartScreen", [rect((0, 0)), {"type": "Canvas", "sortingOrder": 20},
                                {"type": "CanvasGroup"},
                                {"type": "UIAnimation", "useUnscaledTime": True, "playOnStart": "Start", "clips": [
                                    {"name": "Start", "tracks": [
                                        {"target": "Play", "property": "scale", "from": 0.6, "to": 1,
                                         "duration": 0.4, "ease": "outBack"}]},
                                    {"name": "StartEnd", "property": "alpha", "to": 0, "duration": 0.35}]},
                                {"type": "StartScreenUI", "startAnimmation": "StartScreen:UIAnimation",
                                 "startButton": "StartScreen/Play:Button"}], [
        obj("Backdrop", [stretch(), image("#1E2B22E6")]),
        label("Title", "Quillstead", 120, rect((0.5, 0.62), size=(1000, 180)), True, color=ACCENT),
        label("Tagline", "Build a village with your orcs", 48, rect((0.5, 0.55), size=(1000, 80)), False,
              color=MUTED),
        button("Play", rect((0.5, 0.35), size=(560, 180)), GREEN, "Play", "icon_play", 64)])
    # The canvas's rectangle is the window; give it no size of its own.
    for root in (canvas, start, away):
        root["components"][0] = {"type": "RectTransform"}
    return {"objects": [canvas, start, away]}


if __name__ == "__main__":
    with open(OUT, "w", encoding="utf-8") as f:
        json.dump(build(), f, indent=1, ensure_ascii=False)
        f.write("\n")
