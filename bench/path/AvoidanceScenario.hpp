#pragma once

#include <glm/vec2.hpp>

#include <functional>
#include <memory>
#include <vector>

// The crowd-crossing scenario that the avoidance step is measured on, shared by the game's own
// avoidance and its side-by-side peer: N agents on a square grid 1.5 units apart, each heading
// for the point mirrored through the crowd's centre, so they all meet in the middle. Every step
// each agent is given its preferred velocity (straight at its target at the desired speed, not
// overshooting it) and the program computes the new velocities and moves the agents.
namespace AvoidanceBench {

struct Settings {
    int agents = 1000;
    int steps = 120;
    int warmup = 10;
    float timeStep = 1.0f / 30.0f;
    float radius = 0.5f;
    float neighbourDist = 5.0f;
    int maxNeighbours = 10;
    float timeHorizon = 2.0f;
    float desiredSpeed = 2.0f;
    float maxSpeed = 3.0f;
};

// One avoidance implementation under test.
class Crowd {
public:
    virtual ~Crowd() = default;
    // One timed step: hand every agent its preferred velocity, compute the new velocities and move.
    virtual void Step(const std::vector<glm::vec2>& preferred) = 0;
    virtual glm::vec2 Position(int agent) const = 0;
};

using CrowdFactory = std::function<std::unique_ptr<Crowd>(const Settings&, const std::vector<glm::vec2>& starts)>;

// The whole program: --agents N [--steps N] [--warmup N]. Runs the scenario, times each step and
// measures overlap (pairs of agents closer than two radii after a step, and the deepest
// penetration), and prints one JSON line. Returns the exit code (2 on a bad argument).
int RunAvoidanceBench(int argc, char** argv, const char* program, const CrowdFactory& factory);

}  // namespace AvoidanceBench
