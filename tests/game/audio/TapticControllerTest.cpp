/*
 * Checks that the taptic controller waits for the save data before it initialises, then takes
 * every call without building a vibration or logging anything.
 */
#include "game/audio/TapticController.hpp"

#include "platform/scene/Engine.hpp"
#include "platform/tween/Tween.hpp"
#include "tests/game/audio/AudioTestWorld.hpp"

#include <gtest/gtest.h>

using Game::TapticControl::TapticController;
using Game::TapticControl::TapticMode;

using TapticControllerTest = AudioTestWorld;

TEST_F(TapticControllerTest, InitialisesAfterTheSaveDataAndAcceptsEveryKindWithoutVibrating) {
    Platform::GameObject::Create("Taptic").AddComponent<TapticController>();
    world.Step(2);
    EXPECT_FALSE(TapticController::IsInitialize);
    LoadSaveData();
    world.Step();
    EXPECT_TRUE(TapticController::IsInitialize);

    // The numbers are cast straight to TapticMode, and each one goes through both the single
    // trigger and the long vibration.
    for (int kind = 0; kind <= 9; ++kind) {
        TapticController::TriggerTaptic(static_cast<TapticMode>(kind));
        TapticController::StartLongVibrate(static_cast<TapticMode>(kind), 0.2f);
    }
    // No kind has a device operation, so no long vibration is ever built.
    EXPECT_FALSE(TapticController::longVibrateTween.has_value());
    EXPECT_EQ(Platform::Tween::Manager().SequenceCount(), 0);
    // Stopping with no long vibration running, and then switching taptics off, must both pass
    // quietly.
    TapticController::StopLongVibrate();
    TapticController::SetTapticEnabled(false);
    world.Step();
    EXPECT_TRUE(world.Logs().empty());
}
