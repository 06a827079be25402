#pragma once

#include "platform/core/Event.hpp"
#include "platform/scene/Ref.hpp"

#include <cstdio>
#include <string>
#include <vector>

class BaseBuilding;
class BuildingHandler;
class BuildingsManager;
class PeopleController;

namespace Platform {
class Engine;
}

namespace App {

// Orders buildings from the command line (--build NAME[,NAME...]) the way the building list
// does, one after the other: each as soon as the previous order has completed. A worker waiting
// for the player's tap is tapped as soon as it sits by the fire. Prints one line per completed
// level and a summary at the end.
class BuildDriver {
public:
    BuildDriver(std::vector<std::string> names, std::FILE* out);
    ~BuildDriver();
    BuildDriver(const BuildDriver&) = delete;
    BuildDriver& operator=(const BuildDriver&) = delete;

    // The names the scene has no building for; empty when every name is known.
    static std::vector<std::string> UnknownNames(Platform::Engine& engine, const std::vector<std::string>& names);
    // "Tower, WoodStorage, ...": the buildings the scene can be asked for.
    static std::string KnownNames(Platform::Engine& engine);

    // After each frame.
    void Update(Platform::Engine& engine);
    void PrintSummary(double gameSeconds);

private:
    void OrderNext();
    void BuildComplete(BuildingHandler& handler, double gameSeconds);
    void TapWaitingWorkers();

    std::vector<std::string> _names;
    std::FILE* _out;
    size_t _next = 0;
    // The building of the order under way; empty between orders.
    Platform::Ref<BaseBuilding> _ordered;
    Platform::Ref<BuildingsManager> _buildings;
    std::vector<Platform::Ref<PeopleController>> _workers;
    Platform::Event<BuildingHandler&>::Handle _subscription;
    int _built = 0;
    int _skipped = 0;
};

}  // namespace App
