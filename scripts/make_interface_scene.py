#!/usr/bin/env python3
"""Writes assets/scenes/interface.json, the main scene's screens, from the layout below.

The canvas is laid out for 1080 x 1920 units (a 540 x 960 window shows it at half size, a phone
360 CSS px wide at a third): tap targets are at least TAP units high and wide, 44 CSS px on such a
phone. Run it after changing the layout and commit both files; a test fails while the scene differs
from what this script writes (`--check` compares without writing).
"""
import argparse
import difflib
import json
import os
import sys

OUT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "scenes", "interface.json"))
ICONS = "../data/ResourceIconList.json"
UPGRADES = "../data/PeoplesUpgradeCostList.json"

PANEL = "#2B2F3AF2"
CARD = "#3B4252"
ACCENT = "#F2A93B"
GREEN = "#5FB35F"
GREY = "#6B7280"
TEXT = "#FFFFFF"
MUTED = "#D8DEE9"
# The smallest tap target, in layout units: 44 CSS px on a phone 360 CSS px wide.
TAP = 132
# Backups the settings list at most: the five newest and one a day for a week.
BACKUP_ROWS = 12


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


def close_button():
    """A panel's close button in its upper right corner."""
    return button("Close", rect((1, 1), pivot=(1, 1), pos=(-14, -14), size=(TAP, TAP)), "#BF616A",
                  extra_children=[obj("Icon", [stretch(22), image(sprite="icon_close", raycast=False)])])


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
        close_button(),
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
    return obj(name, [rect((0, 1), (1, 1), pivot=(0.5, 1), size=(0, 270)), image(CARD, "rounded_rect"), fields], [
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
        obj("Button", [rect((1, 0), pivot=(1, 0), pos=(-20, 16), size=(320, TAP)),
                       image("#00000000", raycast=True), {"type": "Button"}], [
            obj("Ready", [stretch(), image(GREEN, "rounded_rect", raycast=False)]),
            obj("NotReady", [stretch(), image(GREY, "rounded_rect", raycast=False)], active=False),
            label("Caption", "", 36, stretch(8), True)]),
        # Over the whole entry while it cannot be used: takes the tap, dims the entry.
        obj("Block", [stretch(), image("#1B1E2699", "rounded_rect")], active=False)], active=False)


def timer_button(name, y, color, icon, caption):
    """A rewarded boost: the ad badge, the boost's icon and a label that counts down while the boost
    runs. While blocked, the block lies over the button (a sibling, not a child, so its taps do not
    reach the button) and dims it; the label stays on top."""
    p = f"Canvas/BaseContent/RewardButtons/{name}"
    return obj(name, [rect((0, 1), pivot=(0, 1), pos=(0, y), size=(330, 150)),
                      {"type": "RewardTimerButton", "blockObject": f"{p}/Block", "timerText": f"{p}/Timer:Text",
                       "button": f"{p}/Button:Button"}], [
        obj("Button", [stretch(), image(color, "rounded_rect"), {"type": "Button"}], [
            obj("Icon", [rect((0, 0.5), pivot=(0, 0.5), pos=(22, 0), size=(100, 100)),
                         image(sprite=icon, raycast=False)]),
            obj("Badge", [rect((0, 1), pivot=(0.5, 0.5), pos=(30, -22), size=(64, 64)),
                          image(sprite="icon_ad", raycast=False)])]),
        obj("Block", [stretch(), image("#1B1E26B3", "rounded_rect")], active=False),
        label("Timer", caption, 54, rect((0, 0), (1, 1), pivot=(0, 0.5), pos=(130, 0), size=(-144, 0)), True,
              "middleCenter"),
    ])


def reward_buttons():
    """The left column: the two boosts (shown once the tower stands) and the no-ads offer's button
    (shown while ads run)."""
    return obj("RewardButtons", [rect((0, 0), pivot=(0, 0), pos=(20, 230), size=(330, 500))], [
        timer_button("SpeedBoost", 0, "#B48EAD", "icon_speed", "x2"),
        timer_button("ExtraOrc", -170, "#88A04C", "icon_plus", "+1 orc"),
        button("NoAds", rect((0, 1), pivot=(0, 1), pos=(0, -340), size=(330, TAP)), "#4C566A", "No ads", "icon_ad",
               40),
    ])


def no_ads_offer():
    """The offer of the two no-ads products; it slides up like the lists. Once forced ads are off,
    a check covers the breaks-only offer."""
    p = "Canvas/NoAdsOffer/Panel"

    def offer(name, y, color, caption, note):
        # The caption keeps to the left of the price, which the store fills in.
        return obj(name, [rect((0.5, 1), pivot=(0.5, 1), pos=(0, y), size=(820, 230)),
                          image(color, "rounded_rect"), {"type": "Button"}], [
            label("Caption", caption, 52, rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(-120, -22), size=(-280, 80)), True,
                  "middleLeft"),
            label("Price", "", 52, rect((1, 1), pivot=(1, 1), pos=(-24, -22), size=(220, 80)), True, "middleRight",
                  "#FFE08A"),
            label("Note", note, 34, rect((0, 0), (1, 0), pivot=(0.5, 0), pos=(0, 20), size=(-60, 100)), False,
                  "middleCenter", MUTED)])

    no_force = offer("NoForceAds", -520, "#5E81AC", "No ad breaks",
                     "No ads between buildings; the banner and the rewards stay.")
    no_force["children"].append(obj("Owned", [stretch(), image("#2E3440E6", "rounded_rect")], [
        obj("Icon", [rect((0.5, 0.5), pos=(-150, 0), size=(96, 96)), image(sprite="icon_check", raycast=False)]),
        label("Caption", "Bought", 52, rect((0.5, 0.5), pos=(40, 0), size=(300, 90)), True)], active=False))
    panel = obj("Panel", [rect((0.5, 0), pivot=(0.5, 0), pos=(0, -1600), size=(940, 1020)),
                          image(PANEL, "rounded_rect"),
                          slide_clips("ShowBuildingList", "HideBuildingList", -1600, 300)], [
        label("Title", "No ads", 60, rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, -30), size=(-240, 100)), True),
        close_button(),
        offer("NoAds", -200, GREEN, "Remove all ads",
              "No banner, no ad breaks, and every reward without a video."),
        no_force,
        label("Hint", "Bought once, kept for good.", 32,
              rect((0, 0), (1, 0), pivot=(0.5, 0), pos=(0, 40), size=(-80, 80)), False, "middleCenter", MUTED),
    ], active=False)
    return obj("NoAdsOffer", [stretch()], [panel])
WOOD = "#A0692E"
WOOD_DARK = "#6E4420"
AIRDROP_PACKS = (1, 5, 12, 30, 75, 200)
# What an airdrop can bring: the three kinds a reward pile's label shows.
AIRDROP_RESOURCES = (("Wood", "icon_wood", "Wood"), ("Rock", "icon_rock", "Rock"), ("Eat", "icon_food", "Food"))


def crate(name, r):
    """A wooden supply crate drawn from plain rectangles: a dark frame, planks and a middle board."""
    return obj(name, [r], [
        obj("Frame", [stretch(), image(WOOD_DARK, "rounded_rect_small", raycast=False)]),
        obj("Planks", [stretch(10), image(WOOD, "rounded_rect_small", raycast=False)]),
        obj("Board", [rect((0, 0.5), (1, 0.5), size=(-20, 12)), image(WOOD_DARK, raycast=False)]),
        obj("Left", [rect((0.28, 0), (0.28, 1), size=(8, -20)), image(WOOD_DARK, raycast=False)]),
        obj("Right", [rect((0.72, 0), (0.72, 1), size=(8, -20)), image(WOOD_DARK, raycast=False)])])


def side_button(name, r, color, icon_children, caption):
    return obj(name, [r, image(color, "rounded_rect"), {"type": "Button"}], icon_children + [
        label("Caption", caption, 30, rect((0, 0), (1, 0), pivot=(0.5, 0), pos=(0, 8), size=(0, 40)), True)])


def panel_screen(name, title, panel_height, children):
    """A panel that slides up from the bottom like the lists, with a title and a close button."""
    return obj(name, [stretch()], [
        obj("Panel", [rect((0.5, 0), pivot=(0.5, 0), pos=(0, -1600), size=(1040, panel_height)),
                      image(PANEL, "rounded_rect"),
                      slide_clips("ShowBuildingList", "HideBuildingList", -1600, 210)], [
            label("Title", title, 60, rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, -30), size=(-240, 100)), True),
            close_button()]
            + children, active=False)])


def airdrop_panel():
    base = "Canvas/Airdrop/Panel"
    calls = []
    for i, (_, icon, caption) in enumerate(AIRDROP_RESOURCES):
        x = (i - 1) * 320
        calls.append(obj(f"Call{caption}", [rect((0.5, 1), pivot=(0.5, 1), pos=(x, -290), size=(290, 330)),
                                            image(CARD, "rounded_rect"), {"type": "Button"}], [
            obj("Icon", [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -28), size=(150, 150)),
                         image(sprite=icon, raycast=False, preserveAspect=True)]),
            label("Amount", "+50", 52, rect((0.5, 1), pivot=(0.5, 1), pos=(0, -186), size=(260, 64)), True,
                  color=ACCENT),
            label("Name", caption, 36, rect((0.5, 0), pivot=(0.5, 0), pos=(0, 20), size=(260, 50)), True,
                  color=MUTED)]))
    screen = panel_screen("Airdrop", "Airdrop", 690, [
        label("Left", "Left: 0", 44, rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, -140), size=(-80, 70)), True,
              color=ACCENT),
        label("Hint", "Pick what the crate brings", 34, rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, -210),
                                                             size=(-80, 60)), False, color=MUTED)] + calls)
    screen["components"].append({
        "type": "AirdropController",
        "showAnimation": f"{base}:UIAnimation",
        "rotatableBacground": "Canvas/BaseContent/SideButtons/AirdropButton/Badge",
        "textCount": "Canvas/BaseContent/SideButtons/AirdropButton/Badge/Count:Text",
        "leftTextCount": f"{base}/Left:Text",
        "resourceButtons": [{"button": f"{base}/Call{caption}:Button", "resourceType": kind}
                            for kind, _, caption in AIRDROP_RESOURCES],
        "openButton": "Canvas/BaseContent/SideButtons/AirdropButton:Button",
        "closeButton": f"{base}/Close:Button"})
    return screen


def shop_panel():
    base = "Canvas/ResourceShop/Panel"
    packs = []
    for i, count in enumerate(AIRDROP_PACKS):
        column, row = i % 2, i // 2
        name = f"Pack{count}"
        packs.append(obj(name, [rect((0.5, 1), pivot=(0.5, 1), pos=(-250 + column * 500, -160 - row * 330),
                                     size=(470, 300)), image(CARD, "rounded_rect")], [
            crate("Crate", rect((0, 1), pivot=(0, 1), pos=(30, -30), size=(130, 130))),
            label("Count", f"\u00d7{count}", 64, rect((0, 1), pivot=(0, 1), pos=(190, -34), size=(260, 80)), True,
                  "middleLeft", ACCENT),
            label("Name", "airdrop" if count == 1 else "airdrops", 34,
                  rect((0, 1), pivot=(0, 1), pos=(190, -110), size=(260, 50)), False, "middleLeft", MUTED),
            button("Buy", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 8), size=(410, TAP)), GREEN, "Buy",
                   caption_size=40)]))
    screen = panel_screen("ResourceShop", "Airdrop shop", 1160, packs)
    screen["components"].append({
        "type": "ResourceShop",
        "showAnimation": f"{base}:UIAnimation",
        "airdropController": "Canvas/Airdrop:AirdropController",
        # A pack's price is the store's, read when the panel opens; it replaces the caption.
        "packButtons": [{"button": f"{base}/Pack{count}/Buy:Button", "count": count,
                         "priceText": f"{base}/Pack{count}/Buy/Caption:Text"} for count in AIRDROP_PACKS],
        "openButton": "Canvas/BaseContent/SideButtons/ShopButton:Button",
        "closeButton": f"{base}/Close:Button"})
    return screen


def side_buttons():
    """The airdrop button with its badge, and the shop's button above it, at the right edge."""
    badge = obj("Badge", [rect((1, 1), pivot=(0.5, 0.5), pos=(-30, -18), size=(84, 84)),
                          image("#BF616A", "circle", raycast=False)], [
        label("Count", "0", 40, stretch(), True)])
    return obj("SideButtons", [rect((1, 0), pivot=(1, 0), pos=(-20, 230), size=(180, 400))], [
        side_button("AirdropButton", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 0), size=(180, 180)), "#5E81AC",
                    [crate("Crate", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -22), size=(100, 100))), badge],
                    "Airdrop"),
        side_button("ShopButton", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 210), size=(180, 180)), ACCENT,
                    [crate("Crate", rect((0.5, 1), pivot=(0.5, 1), pos=(-10, -22), size=(90, 90))),
                     obj("Plus", [rect((0.5, 1), pivot=(0.5, 1), pos=(40, -14), size=(60, 60)),
                                  image(sprite="icon_plus", raycast=False)])], "Shop")])


def money_counter():
    return obj("Money", [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -20), size=(360, 92)),
                         image(PANEL, "rounded_rect"),
                         {"type": "PlayerMoneyController",
                          "textMoneyCounter": {"moneyCountText": "Canvas/BaseContent/Money/Count:Text"},
                          "moneySpriteTemplate": "Canvas/Templates/Coin:PlayerMoneyVisual"}], [
        obj("Icon", [rect((0, 0.5), pivot=(0, 0.5), pos=(14, 0), size=(68, 68)),
                     image(sprite="icon_coin", raycast=False, preserveAspect=True)]),
        label("Count", "0", 44, rect((0, 0), (1, 1), pivot=(0, 0.5), pos=(96, 0), size=(-110, 0)), True,
              "middleLeft")])


# The tutorial's overlay. Each piece covers one control of the screens wherever the layout puts
# it (TutorialHighlight finds the control by path; list entries are made at start-up and named by
# their index, in the buildings manager's order): a pulsing frame with a hand whose fingertip
# touches the control to press next and a line saying what to do, or a dim that keeps taps from a
# control that would lead the player off the tutorial's road. While a list entry is asked for, its
# pointer also shades everything around the entry's button, so nothing else in the list (another
# entry, the close button, a drag) takes a tap. The clips switch the pieces on and off.
BAR = "Canvas/BaseContent/BottomBar"
SIDE = "Canvas/BaseContent/SideButtons"
TUTORIAL = "Canvas/Tutorial"
BUILDING_LIST = "Canvas/BuildingList/Panel/List"
# The building-list entries the goals ask for, in the buildings manager's order, as the list names
# them.
TUTORIAL_ENTRIES = ("Axe", "Tower", "Workbench", "Wood storage", "Pickaxe", "Food hut", "Backpack maker")
# Pointer: (control, list view to scroll, line, which side of the control the line keeps to).
POINTERS = {
    "PointBuild": (f"{BAR}/BuildButton", None, "Tap Build", "left"),
    "PointUpgrades": (f"{BAR}/UpgradesButton", None, "Tap Orcs", "centre"),
    "PointUpgradeEntry": ("Canvas/UpgradesList/Panel/List/Content/0/Button", "Canvas/UpgradesList/Panel/List",
                          "Buy an upgrade", "right"),
}
for _i, _name in enumerate(TUTORIAL_ENTRIES):
    POINTERS[f"PointEntry{_i + 1}"] = (f"{BUILDING_LIST}/Content/{_i}/Button", BUILDING_LIST, f"Build the {_name}",
                                       "right")
# The pointers into a list: their piece shades the rest of the screen.
SPOTLIT = {name for name, (target, *_rest) in POINTERS.items() if "/List/Content/" in target}
BLOCKERS = {
    "BlockBuild": f"{BAR}/BuildButton",
    "BlockUpgrades": f"{BAR}/UpgradesButton",
    "BlockSettings": f"{BAR}/SettingsButton",
    "BlockShop": f"{SIDE}/ShopButton",
    "BlockAirdrop": f"{SIDE}/AirdropButton",
    "BlockNoAds": "Canvas/BaseContent/RewardButtons/NoAds",
    "BlockListClose": "Canvas/BuildingList/Panel/Close",
    "BlockUpgradesClose": "Canvas/UpgradesList/Panel/Close",
}
# What leads away from the bottom bar: the other screens' buttons.
AWAY = ["BlockSettings", "BlockShop", "BlockAirdrop", "BlockNoAds"]
# Which pieces each clip shows; every other piece is switched off. While a list is open the
# shade beneath it dims and blocks the world and the bottom bar, and the list stays usable above.
TUTORIAL_CLIPS = {
    "ClickBuildings": ["PointBuild", "BlockUpgrades"] + AWAY,
    **{f"Select_{_n}": [f"PointEntry{_n}", "ListShade", "BlockListClose"] for _n in range(1, 8)},
    "ClickUpgrade": ["PointUpgrades", "BlockBuild"] + AWAY,
    "Select_1_Upgrade": ["PointUpgradeEntry", "ListShade", "BlockUpgradesClose"],
    "BlockAll": ["Dim"],
    "CloseUpgrade": [],
    "UnblockAll": [],
}
PULSE = 1.2
SHADE = "#0B0D1280"
# How far below the control's top edge the fingertip rests and presses (layout units); the
# smallest control pointed at (a list entry's button) is TAP high.
TIP_REST, TIP_PRESS = -22, -46
# The hand's sprite points down; its fingertip is this point of it (fractions from its lower left).
FINGERTIP = (0.46, 0.04)


def follower(name, target, visual_children, scroll=None, padding=0):
    fields = {"type": "TutorialHighlight", "target": target, "visual": f"{TUTORIAL}/{name}/Visual",
              "padding": padding}
    if scroll:
        fields["scrollRect"] = f"{scroll}:ScrollRect"
    return obj(name, [rect((0, 0), size=(100, 100)), fields],
               [obj("Visual", [stretch()], visual_children, active=False)], active=False)


def spotlight():
    """Four shades around the piece's rectangle, reaching past every edge of the screen: only the
    control inside takes a tap."""
    far = 6000
    return [obj("ShadeTop", [rect((0, 1), (1, 1), pivot=(0.5, 0), size=(2 * far, far)), image(SHADE)]),
            obj("ShadeBottom", [rect((0, 0), (1, 0), pivot=(0.5, 1), size=(2 * far, far)), image(SHADE)]),
            obj("ShadeLeft", [rect((0, 0), (0, 1), pivot=(1, 0.5), size=(far, 0)), image(SHADE)]),
            obj("ShadeRight", [rect((1, 0), (1, 1), pivot=(0, 0.5), size=(far, 0)), image(SHADE)])]


def pointer_visual(name, line, side):
    x = {"left": 0, "centre": 0.5, "right": 1}[side]
    hand = obj("Hand", [rect((0.5, 1), pivot=FINGERTIP, pos=(0, TIP_REST), size=(120, 120)),
                        image(sprite="icon_hand", raycast=False)], [
        # The point that touches the control, for whoever needs to know where the hand points.
        obj("Tip", [rect(FINGERTIP, size=(0, 0))])])
    say = obj("Say", [rect((x, 1), pivot=(x, 0), pos=(0, 120), size=(620, 100)),
                      image(PANEL, "rounded_rect", raycast=False)], [
        label("Caption", line, 44, stretch(12), True)])
    children = spotlight() if name in SPOTLIT else []
    return children + [obj("Frame", [stretch(-14), image(ACCENT, "rounded_outline", raycast=False)]), hand, say]


# The clips play on the canvas itself, so that they reach the shade beneath the lists as well as
# the overlay above everything.
def piece_path(piece):
    return piece if piece == "ListShade" else f"Tutorial/{piece}"


def tutorial_clip(name, shown):
    pieces = list(POINTERS) + list(BLOCKERS) + ["Dim", "ListShade"]
    tracks = [{"target": piece_path(piece), "property": "active", "from": 1 if piece in shown else 0,
               "to": 1 if piece in shown else 0, "duration": 0} for piece in pieces]
    looping = False
    for piece in shown:
        if piece in POINTERS:
            looping = True
            half = PULSE / 2
            tracks += [
                {"target": f"Tutorial/{piece}/Visual/Frame", "property": "scale", "from": 1, "to": 1.08, "duration": half,
                 "ease": "inOutQuad"},
                {"target": f"Tutorial/{piece}/Visual/Frame", "property": "scale", "from": 1.08, "to": 1, "delay": half,
                 "duration": half, "ease": "inOutQuad"},
                {"target": f"Tutorial/{piece}/Visual/Hand", "property": "anchoredPositionY", "from": TIP_REST,
                 "to": TIP_PRESS, "duration": half, "ease": "inOutQuad"},
                {"target": f"Tutorial/{piece}/Visual/Hand", "property": "anchoredPositionY", "from": TIP_PRESS,
                 "to": TIP_REST, "delay": half, "duration": half, "ease": "inOutQuad"}]
    if "Dim" in shown:
        tracks.append({"target": "Tutorial/Dim", "property": "alpha", "from": 0, "to": 1, "duration": 0.25})
    if name == "UnblockAll":
        # The end of the tutorial is marked for a few seconds; it takes no tap.
        tracks += [{"target": "Tutorial/Done", "property": "active", "from": 1, "to": 0, "delay": DONE_SECONDS,
                    "duration": 0},
                   {"target": "Tutorial/Done", "property": "alpha", "from": 0, "to": 1, "duration": 0.3},
                   {"target": "Tutorial/Done", "property": "alpha", "from": 1, "to": 0, "delay": DONE_SECONDS - 0.5,
                    "duration": 0.5}]
    clip = {"name": name, "tracks": tracks}
    if looping:
        clip["loop"] = True
    return clip


# The notes of a running build and of the food wait sit low on the screen, over the bottom bar
# (dimmed and blocked meanwhile) and clear of the ad banner: the construction tables stand over the
# village above them and stay readable. The food hint takes the build note's place: it is drawn
# over it, and covers it whole.
NOTE_Y = 230
DONE_SECONDS = 4.0


def tutorial():
    pieces = []
    for name, target in BLOCKERS.items():
        # Takes the taps and dims the control it covers.
        pieces.append(follower(name, target, [obj("Shade", [stretch(), image("#0B0D12B3", "rounded_rect")])],
                               padding=4))
    # Drawn over the dims: a pointer's line may lie over a dimmed control.
    for name, (target, scroll, line, side) in POINTERS.items():
        pieces.append(follower(name, target, pointer_visual(name, line, side), scroll))
    dim = obj("Dim", [stretch(), image("#0B0D1299"), {"type": "CanvasGroup", "alpha": 0}], [
        obj("Note", [rect((0.5, 0), pivot=(0.5, 0), pos=(0, NOTE_Y + 60), size=(820, 130)),
                     image(PANEL, "rounded_rect", raycast=False)], [
            label("Caption", "Your orcs are building...", 48, stretch(16), True)])], active=False)
    summary = obj("AwaitSummary", [rect((0.5, 0), pivot=(0.5, 0), pos=(0, NOTE_Y), size=(900, 250)),
                                   image(PANEL, "rounded_rect", raycast=False)], [
        obj("Icon", [rect((0, 0.5), pivot=(0, 0.5), pos=(30, 0), size=(150, 150)),
                     image(sprite="icon_food", raycast=False, preserveAspect=True)]),
        label("Caption", "Upgrades are paid in food", 46, rect((0, 1), (1, 1), pivot=(0, 1), pos=(200, -30),
                                                                 size=(-230, 70)), True, "middleLeft"),
        label("Summary", "Wait until your orcs have stored 8 food", 36,
              rect((0, 0), (1, 0), pivot=(0, 0), pos=(200, 40), size=(-230, 110)), False, "upperLeft", MUTED)],
        active=False)
    summary["scale"] = [0, 0, 1]
    done = obj("Done", [rect((0.5, 0.55), size=(900, 230)), image(PANEL, "rounded_rect", raycast=False),
                        {"type": "CanvasGroup", "alpha": 0, "blocksRaycasts": False}], [
        label("Title", "Tutorial complete!", 60, rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, -26), size=(-40, 90)), True,
              color=ACCENT),
        label("Line", "The village is yours: build what you like.", 38,
              rect((0, 0), (1, 0), pivot=(0.5, 0), pos=(0, 30), size=(-40, 80)), False, color=MUTED)], active=False)
    # Below the money counter, left of the stored resources; taps go through it.
    next_hint = obj("NextHint", [stretch(), {"type": "NextBuildHint", "panel": f"{TUTORIAL}/NextHint/Panel",
                                             "hintText": f"{TUTORIAL}/NextHint/Panel/Caption:Text",
                                             "tutorial": f"{TUTORIAL}:GameTutorial",
                                             "buildingList": "Canvas/BuildingList:BuildingListScreenUI"}], [
        obj("Panel", [rect((0, 1), pivot=(0, 1), pos=(20, -132), size=(720, 128)),
                      image(PANEL, "rounded_rect", raycast=False)], [
            obj("Icon", [rect((0, 0.5), pivot=(0, 0.5), pos=(18, 0), size=(80, 80)),
                         image(sprite="icon_hammer", raycast=False, preserveAspect=True)]),
            label("Title", "Cheapest to build now", 30, rect((0, 1), (1, 1), pivot=(0, 1), pos=(116, -12),
                                                             size=(-132, 44)), False, "middleLeft", MUTED),
            label("Caption", "", 40, rect((0, 0), (1, 0), pivot=(0, 0), pos=(116, 14), size=(-132, 56)), True,
                  "middleLeft")], active=False)])
    return obj("Tutorial", [stretch(),
                            {"type": "GameTutorial", "awaitSummary": f"{TUTORIAL}/AwaitSummary",
                             "tutorialAnimation": "Canvas:UIAnimation"}],
               pieces + [dim, summary, done, next_hint])


def tutorial_clips():
    return {"type": "UIAnimation", "useUnscaledTime": True,
            "clips": [tutorial_clip(n, shown) for n, shown in TUTORIAL_CLIPS.items()]}


def awaiting_people():
    """The marker over the head of the orc a tower level called, and the line asking for its tap;
    neither takes a tap, so the tap reaches the orc."""
    p = "Canvas/AwaitingPeople"
    hint = obj("Hint", [rect((0, 1), pivot=(0, 1), pos=(20, -130), size=(720, 90)),
                        image("#2E3440D0", "rounded_rect", raycast=False)], [
        label("Line", "Tap the new orc to let it join", 38, rect((0, 0), (1, 1), size=(-24, 0)), True)],
        active=False)
    return obj("AwaitingPeople", [stretch(), {"type": "AwaitingPeopleMarker",
                                              "peoplesManager": "PeoplesManager:PeoplesManager",
                                              "marker": f"{p}/Marker:RectTransform", "hint": f"{p}/Hint",
                                              "headHeight": 1.6}], [
        # Its pivot is the arrow's tip, which touches the head.
        obj("Marker", [rect((0, 0), pivot=(0.5, 0), size=(64, 72)),
                       image("#FFD54A", "icon_arrow_down", raycast=False)], active=False),
        hint])


SPARKS = 10


def celebration():
    """A finished building level's burst of sparks and its line, above the village; it takes no
    tap."""
    p = "Canvas/Celebration/Burst"
    sparks = [obj(f"Spark{i}", [rect((0.5, 0.5), size=(56, 56)),
                                image("#FFD54A" if i % 2 == 0 else "#FFFFFF", "icon_star", raycast=False)])
              for i in range(SPARKS)]
    burst = obj("Burst", [rect((0.5, 0.62), size=(900, 160))],
                sparks + [label("Line", "", 84, stretch(), True, color="#FFE08A")], active=False)
    return obj("Celebration", [stretch(), {"type": "LevelCelebration", "buildingsManager": "Buildings:BuildingsManager",
                                           "panel": p, "line": f"{p}/Line:Text",
                                           "sparks": [f"{p}/Spark{i}:Image" for i in range(SPARKS)],
                                           "sound": "AudioLinks/LevelFanfare:AudioLink", "duration": 1.8,
                                           "sparkDistance": 260}], [burst])


def list_shade():
    return obj("ListShade", [stretch(), image("#0B0D1299")], active=False)


def cheat_menu():
    p = "Canvas/CheatMenu"

    def switch(name, caption, y):
        return obj(name, [rect((0.5, 1), pivot=(0.5, 1), pos=(0, y), size=(760, TAP)), image("#00000000"),
                          {"type": "Toggle", "isOn": True, "graphic": f"{p}/Panel/{name}/Box/Check:Image"}], [
            label("Caption", caption, 42, rect((0, 0), (1, 1), pivot=(0, 0.5), size=(-140, 0)), True, "middleLeft"),
            obj("Box", [rect((1, 0.5), pivot=(1, 0.5), size=(96, 96)),
                        image("#1B1E26", "rounded_rect_small", raycast=False)], [
                obj("Check", [stretch(12), image(GREEN, "rounded_rect_small", raycast=False)])])])

    speed = f"{p}/Panel/Speed"
    panel = obj("Panel", [rect((0.5, 0.5), size=(900, 960)), image(PANEL, "rounded_rect")], [
        label("Title", "Developer", 60, rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, -30), size=(-240, 100)), True),
        close_button(),
        switch("Analytics", "Keep analytics events", -170),
        switch("Buttons", "Show the buttons", -310),
        switch("Overlay", "Show the debug overlay", -450),
        obj("Speed", [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -590), size=(760, 200))], [
            label("Caption", "Game speed (0 to 4)", 44, rect((0, 1), (1, 1), pivot=(0.5, 1), size=(0, 70)), True,
                  "middleLeft"),
            obj("Slider", [rect((0, 0), (1, 0), pivot=(0.5, 0), pos=(0, 20), size=(0, TAP)), image("#00000000"),
                           {"type": "Slider", "minValue": 0, "maxValue": 4, "value": 1,
                            "fillRect": f"{speed}/Slider/Track/Fill:RectTransform",
                            "handleRect": f"{speed}/Slider/Handle:RectTransform"}], [
                obj("Track", [rect((0, 0.5), (1, 0.5), size=(0, 26)),
                              image("#1B1E26", "rounded_rect_small", raycast=False)], [
                    obj("Fill", [stretch(), image(ACCENT, "rounded_rect_small", raycast=False)])]),
                obj("Handle", [rect((0, 0.5), size=(88, 88)), image("#FFFFFF", "circle", raycast=False)])])])])
    controller = {"type": "CheatController", "baseObject": p, "analytics": "Analytics",
                  "analyticToogle": f"{p}/Panel/Analytics:Toggle", "buttonsToogle": f"{p}/Panel/Buttons:Toggle",
                  "disabledButtons": [f"{BAR}/BuildButton", f"{BAR}/UpgradesButton", f"{BAR}/SettingsButton"],
                  # The debug overlays live in the core scene beside this one.
                  "debugOverlayToogle": f"{p}/Panel/Overlay:Toggle", "screenMessages": "ScreenMessages",
                  "adsController": "Ads",
                  "speedSlider": f"{speed}/Slider:Slider", "closeButton": f"{p}/Panel/Close:Button"}
    menu = obj("CheatMenu", [stretch(), image("#00000080")], [panel], active=False)
    # The hidden tap target at the top middle; the controller lives on it so that it is there while
    # the panel is hidden.
    hidden = obj("CheatButton", [rect((0.5, 1), pivot=(0.5, 1), pos=(0, 0), size=(220, 160)),
                                 image("#00000000"), {"type": "CheatMenuButton", "cheatController":
                                                      "Canvas/CheatButton:CheatController"}, controller])
    return hidden, menu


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
        obj("Coin", [rect((0.5, 0.5), size=(64, 64)), image(sprite="icon_coin", raycast=False),
                     {"type": "PlayerMoneyVisual"}], active=False),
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
    base = obj("BaseContent", [stretch()], [stored, money_counter(), side_buttons(), bottom, reward_buttons()])

    def volume(name, caption, y):
        p = f"Canvas/Settings/Panel/{name}"
        return obj(name, [rect((0.5, 1), pivot=(0.5, 1), pos=(0, y), size=(760, 200))], [
            label("Caption", caption, 44, rect((0, 1), (1, 1), pivot=(0.5, 1), size=(0, 70)), True, "middleLeft"),
            obj("Slider", [rect((0, 0), (1, 0), pivot=(0.5, 0), pos=(0, 20), size=(0, TAP)),
                           image("#00000000"),
                           {"type": "Slider", "minValue": 0, "maxValue": 1, "value": 1,
                            "fillRect": f"{p}/Slider/Track/Fill:RectTransform",
                            "handleRect": f"{p}/Slider/Handle:RectTransform"}], [
                obj("Track", [rect((0, 0.5), (1, 0.5), size=(0, 26)),
                              image("#1B1E26", "rounded_rect_small", raycast=False)], [
                    obj("Fill", [stretch(), image(ACCENT, "rounded_rect_small", raycast=False)])]),
                obj("Handle", [rect((0, 0.5), size=(88, 88)), image("#FFFFFF", "circle", raycast=False)])])])

    # "Restore a backup": the backups kept in the data folder, newest first, and one question.
    def backup_list():
        entries = [button(f"Entry{i}", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -150 - 136 * i), size=(820, TAP)),
                          "#3B4252", "", caption_size=30) for i in range(BACKUP_ROWS)]
        return obj("Backups", [stretch()], [
            obj("Shade", [stretch(), image("#000000B0")]),
            obj("Panel", [rect((0.5, 0.5), size=(900, 1800)), image("#2B2F3AF8", "rounded_rect")], [
                label("Title", "Backups", 60, rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, -30), size=(-240, 100)),
                      True),
                close_button(),
                label("Message", "", 36, rect((0.5, 1), pivot=(0.5, 1), pos=(0, -160), size=(800, 200)))] + entries),
            obj("Confirm", [stretch()], [
                obj("Shade", [stretch(), image("#000000B0")]),
                obj("Panel", [rect((0.5, 0.5), size=(860, 620)), image("#2B2F3AF8", "rounded_rect")], [
                    label("Question", "", 40, rect((0.5, 1), pivot=(0.5, 1), pos=(0, -40), size=(780, 380))),
                    button("Restore", rect((0.5, 0), pivot=(0.5, 0), pos=(-200, 40), size=(360, TAP)), GREEN,
                           "Restore", caption_size=48),
                    button("Cancel", rect((0.5, 0), pivot=(0.5, 0), pos=(200, 40), size=(360, TAP)), "#6B7280",
                           "Cancel", caption_size=48)])], active=False)], active=False)

    settings = obj("Settings", [stretch()], [
        obj("Shade", [stretch(), image("#00000080")]),
        obj("Panel", [rect((0.5, 0.5), size=(900, 1040)), image(PANEL, "rounded_rect")], [
            label("Title", "Settings", 60, rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, -30), size=(-240, 100)),
                  True),
            close_button(),
            volume("Music", "Music", -170),
            volume("Sounds", "Sounds", -400),
            obj("AwayProgress", [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -630), size=(760, TAP))], [
                label("Caption", "Orcs work while the game is closed", 40,
                      rect((0, 0), (1, 1), pivot=(0, 0.5), size=(-140, 0)), True, "middleLeft"),
                obj("CheckBox", [rect((1, 0.5), pivot=(1, 0.5), size=(TAP, TAP)), image("#1B1E26", "rounded_rect"),
                                 {"type": "Pellik_CheckBox",
                                  "checkMark": "Canvas/Settings/Panel/AwayProgress/CheckBox/Mark"}], [
                    obj("Mark", [stretch(14), image(ACCENT, "icon_check", raycast=False)], active=False)])]),
            button("Restore", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -780), size=(760, TAP)), "#5E81AC",
                   "Restore a backup")]),
        backup_list(),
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
         "awayProgressCheckBox": "Canvas/Settings/Panel/AwayProgress/CheckBox:Pellik_CheckBox"},
        {"type": "BackupListUI", "openButton": "Canvas/Settings/Panel/Restore:Button",
         "panel": "Canvas/Settings/Backups", "closeButton": "Canvas/Settings/Backups/Panel/Close:Button",
         "entries": [f"Canvas/Settings/Backups/Panel/Entry{i}:Button" for i in range(BACKUP_ROWS)],
         "entryTexts": [f"Canvas/Settings/Backups/Panel/Entry{i}/Caption:Text" for i in range(BACKUP_ROWS)],
         "message": "Canvas/Settings/Backups/Panel/Message:Text",
         "confirmPanel": "Canvas/Settings/Backups/Confirm",
         "confirmText": "Canvas/Settings/Backups/Confirm/Panel/Question:Text",
         "confirmButton": "Canvas/Settings/Backups/Confirm/Panel/Restore:Button",
         "cancelButton": "Canvas/Settings/Backups/Confirm/Panel/Cancel:Button"}]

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
            button("Close", rect((0.5, 0.5), pos=(0, -220), size=(360, TAP)), GREEN, "OK", caption_size=52)],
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
                             "playerMoneyController": "Canvas/BaseContent/Money:PlayerMoneyController",
                             "transitionAnimation": "Canvas/Transition:UIAnimation",
                             "baseContent": "Canvas/BaseContent:RectTransform",
                             "settingController": "Canvas/Settings:SettingController",
                             "buildingListScreenUI": "Canvas/BuildingList:BuildingListScreenUI",
                             "upgradesListScreenUI": "Canvas/UpgradesList:UpgradesListScreenUI",
                             "storagedResourcesControllerUI":
                                 "Canvas/BaseContent/StoredResources:StoragedResourcesControllerUI",
                             "tutorialController": "Canvas/Tutorial:GameTutorial",
                             "buildingShopButton": "Canvas/BaseContent/BottomBar/BuildButton:Button",
                             "upgradeShopButton": "Canvas/BaseContent/BottomBar/UpgradesButton:Button",
                             # In the rewards scene beside this one.
                             "rewardController": "Rewards:GameRewardController",
                             "startScreen": "StartScreen:StartScreenUI",
                             "awayProgress": "AwayProgress:AwayProgress"},
                            tutorial_clips()],
                 [templates, base, awaiting_people(), list_shade(), building_list, upgrades_list, airdrop_panel(),
                  shop_panel(), settings, no_ads_offer(), tutorial(), celebration(), *cheat_menu(), transition])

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


def render():
    return json.dumps(build(), indent=1, ensure_ascii=False) + "\n"


def check(path):
    """Whether the scene at path is what this script writes; says how to mend it when not."""
    wanted = render()
    try:
        with open(path, encoding="utf-8") as f:
            found = f.read()
    except OSError as e:
        print(f"{path}: cannot be read ({e.strerror})", file=sys.stderr)
        return False
    if found == wanted:
        return True
    diff = list(difflib.unified_diff(found.splitlines(), wanted.splitlines(), path, "script output", lineterm="", n=2))
    print("\n".join(diff[:60]), file=sys.stderr)
    if len(diff) > 60:
        print(f"... {len(diff) - 60} more lines of difference", file=sys.stderr)
    print(f"{path} differs from what scripts/make_interface_scene.py writes: make the change in the script, "
          "run `python3 scripts/make_interface_scene.py` and commit both files", file=sys.stderr)
    return False


def main(argv):
    parser = argparse.ArgumentParser(description="Writes the main scene's screens to assets/scenes/interface.json.")
    parser.add_argument("--check", action="store_true",
                        help="write nothing; fail if the scene differs from what the script would write")
    parser.add_argument("--out", default=OUT, help="the scene file (default: assets/scenes/interface.json)")
    args = parser.parse_args(argv)
    if args.check:
        return 0 if check(args.out) else 1
    text_out = render()
    # Through a temporary file beside it, so an interrupted run leaves the old scene whole.
    tmp = args.out + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(text_out)
    os.replace(tmp, args.out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
