/*
 * Checks that a UI atlas built after the game's sprites are installed can find them by name, next
 * to the platform's own shapes.
 */
#include "game/ui/GameSprites.hpp"

#include "platform/ui/UiAtlas.hpp"
#include "platform/ui/UiSystem.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

namespace {

TEST(GameSprites, EveryAtlasHasTheGameIconsBesideThePlatformShapes) {
    // Install runs before the world exists and twice over, so the warning check at the end covers
    // a repeated call.
    Game::UI::GameSprites::Install();
    Game::UI::GameSprites::Install();
    Platform::Testing::TestWorld world;
    Platform::UiAtlas& atlas = world.GetEngine().Service<Platform::UiSystem>().Atlas();
    for (const char* name : {"icon_wood", "icon_rock", "icon_ore", "icon_metal", "icon_food", "icon_fish", "icon_coin",
                             "icon_hammer", "icon_check", "circle", "rounded_rect"}) {
        const Platform::Sprite* sprite = atlas.FindSprite(name);
        ASSERT_NE(sprite, nullptr) << name;
        EXPECT_GT(sprite->width, 0) << name;
    }
    // Painted once: installing twice left no duplicate warning.
    EXPECT_TRUE(world.Lines(Platform::LogLevel::Warning).empty());
}

}  // namespace
