// The game's own avoidance on the crowd-crossing scenario: avoidance_bench --agents N [...].
// Each agent is a scene object with an AvoidanceController; a step asks every agent for its
// movement delta (the neighbour index is rebuilt on the step's first query, inside the timing),
// then moves the agents and advances the engine's frame.
#include "AvoidanceScenario.hpp"
#include "platform/path/AvoidanceController.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/GameObject.hpp"

namespace {

using namespace Platform;

class OwnCrowd final : public AvoidanceBench::Crowd {
public:
    OwnCrowd(const AvoidanceBench::Settings& settings, const std::vector<glm::vec2>& starts)
        : _timeStep(settings.timeStep), _deltas(starts.size()) {
        for (const glm::vec2& start : starts) {
            GameObject& object = _engine.CreateObject("Agent");
            object.GetTransform().SetPosition(glm::vec3(start.x, 0.0f, start.y));
            AvoidanceController& agent = object.AddComponent<AvoidanceController>();
            agent.radius = settings.radius;
            agent.neighbourDist = settings.neighbourDist;
            agent.maxNeighbours = settings.maxNeighbours;
            agent.timeHorizon = settings.timeHorizon;
            _agents.push_back(&agent);
        }
        _maxSpeed = settings.maxSpeed;
        _engine.Step(_timeStep);
    }

    void Step(const std::vector<glm::vec2>& preferred) override {
        for (size_t i = 0; i < _agents.size(); ++i) {
            AvoidanceController& agent = *_agents[i];
            glm::vec3 position = agent.GetTransform().Position();
            // The target one step ahead along the preferred velocity gives exactly that velocity.
            glm::vec2 ahead = glm::vec2(position.x, position.z) + preferred[i] * (_timeStep * 64.0f);
            agent.SetTarget(glm::vec3(ahead.x, 0.0f, ahead.y), glm::length(preferred[i]), _maxSpeed);
            _deltas[i] = agent.CalculateMovementDelta(_timeStep);
        }
        for (size_t i = 0; i < _agents.size(); ++i) {
            Transform& t = _agents[i]->GetTransform();
            t.SetPosition(t.Position() + _deltas[i]);
        }
        _engine.Step(_timeStep);
    }

    glm::vec2 Position(int agent) const override {
        glm::vec3 p = _agents[static_cast<size_t>(agent)]->GetTransform().Position();
        return {p.x, p.z};
    }

private:
    Engine _engine;
    float _timeStep;
    float _maxSpeed = 0;
    std::vector<AvoidanceController*> _agents;
    std::vector<glm::vec3> _deltas;
};

}  // namespace

int main(int argc, char** argv) {
    return AvoidanceBench::RunAvoidanceBench(
        argc, argv, "avoidance_bench",
        [](const AvoidanceBench::Settings& settings, const std::vector<glm::vec2>& starts) {
            return std::make_unique<OwnCrowd>(settings, starts);
        });
}
