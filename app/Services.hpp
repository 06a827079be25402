#pragma once

#include <memory>
#include <string>

namespace Platform {
class Engine;
class Window;
}  // namespace Platform

namespace App {

// The wiring of platform services and component types for a run (the one place that knows every
// platform folder). Window is null for headless runs: every service then takes its null form.
std::unique_ptr<Platform::Window> CreateGameWindow(Platform::Engine& engine);
void InstallPlatformServices(Platform::Engine& engine, Platform::Window* window);
void FrameBegin(Platform::Engine& engine, Platform::Window* window);
void FrameEnd(Platform::Engine& engine, Platform::Window* window);
bool SaveFrame(Platform::Engine& engine, const std::string& pngPath);

}  // namespace App
