#pragma once

namespace Game::UI {

// The game's interface pictures, painted with the platform's sprite painter: the resource icons
// ("icon_wood", "icon_rock", "icon_ore", "icon_metal", "icon_food", "icon_berry", "icon_fish",
// "icon_coin") and the symbols of its screens ("icon_hammer", "icon_gear", "icon_lock",
// "icon_check", "icon_arrow", "icon_close", "icon_play", "icon_plus", "icon_star", "icon_clock",
// "icon_speed", "icon_ad"). Symbols meant to be tinted are white; resource icons carry their own
// colours.
class GameSprites {
public:
    // Makes every interface atlas start with the pictures above. Called once at start-up, before
    // the first scene is read; a second call adds nothing.
    static void Install();
};

}  // namespace Game::UI
