// The peer for the avoidance step: the reference ORCA library, built from the comparison peers'
// folder beside the repository (never copied into it, OpenMP off), on the same crowd-crossing
// scenario and settings as avoidance_bench. A step hands every agent its preferred velocity and
// runs the library's step (neighbour tree, new velocities, positions).
#include "AvoidanceScenario.hpp"

#include <RVO.h>

namespace {

class PeerCrowd final : public AvoidanceBench::Crowd {
public:
    PeerCrowd(const AvoidanceBench::Settings& settings, const std::vector<glm::vec2>& starts)
        : _simulator(settings.timeStep, settings.neighbourDist, static_cast<std::size_t>(settings.maxNeighbours),
                     settings.timeHorizon, settings.timeHorizon, settings.radius, settings.maxSpeed) {
        for (const glm::vec2& start : starts) _simulator.addAgent(RVO::Vector2(start.x, start.y));
    }

    void Step(const std::vector<glm::vec2>& preferred) override {
        for (size_t i = 0; i < preferred.size(); ++i)
            _simulator.setAgentPrefVelocity(i, RVO::Vector2(preferred[i].x, preferred[i].y));
        _simulator.doStep();
    }

    glm::vec2 Position(int agent) const override {
        const RVO::Vector2& p = _simulator.getAgentPosition(static_cast<std::size_t>(agent));
        return {p.x(), p.y()};
    }

private:
    RVO::RVOSimulator _simulator;
};

}  // namespace

int main(int argc, char** argv) {
    return AvoidanceBench::RunAvoidanceBench(
        argc, argv, "avoidance_rvo2",
        [](const AvoidanceBench::Settings& settings, const std::vector<glm::vec2>& starts) {
            return std::make_unique<PeerCrowd>(settings, starts);
        });
}
