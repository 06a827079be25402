#pragma once

#include "app/GameApp.hpp"
#include "platform/ui/UiRect.hpp"

#include <glm/vec2.hpp>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace Platform {
class Component;
class Engine;
}  // namespace Platform

namespace App::Testing {

// The game in a real window for a windowed test: a scene of the game (the main scene unless told
// otherwise) on a fresh data folder with seed 1, stepped by the test at 30 frames a second and
// driven by taps through the input queue, as a player's finger would. Without a display (outside
// xvfb-run) every test of the fixture is skipped. The game is finished, the process-wide state
// reset and the data folder removed when the test ends, whatever it asserted.
class WindowedGame : public ::testing::Test {
protected:
    // name: part of the data folder's name and the screenshots' prefix ("screens" writes
    // "screens-<state>.png"). A fixture that starts the game itself passes launch = false and
    // calls Launch.
    explicit WindowedGame(std::string name, bool launch = true) : _name(std::move(name)), _launch(launch) {}

    void SetUp() override;
    void TearDown() override;
    // What the fixture does once the game has started in SetUp; a failed assertion here skips
    // the test's body, as one in SetUp does.
    virtual void Started() {}

    // Starts the game on the scene (a path inside the source tree) and plays its first 10 frames.
    void Launch(const std::string& scene = "assets/scenes/main.json");

    Platform::Engine& Engine() { return app->GetEngine(); }
    void Frames(int n);
    // A tap by touch at a point of the window (pixels from the top left), then 2 frames for it
    // to act.
    void TapAt(glm::vec2 at);
    void TapAt(float x, float y) { TapAt(glm::vec2(x, y)); }
    // A tap in the middle of the control where it is drawn.
    void Tap(const Platform::Component& control);
    // Where the interface object at the path is drawn; an empty rectangle (and a failure) when
    // there is no such object or it has no RectTransform.
    const Platform::UiRect& Rect(const std::string& path);
    // The next frame written as "<name>-<state>.png" into QS_SCREENSHOT_DIR when that is set,
    // for a person to look at.
    void Shoot(const std::string& state);

    std::filesystem::path data;
    std::unique_ptr<App::GameApp> app;

private:
    std::string _name;
    bool _launch;
};

}  // namespace App::Testing
