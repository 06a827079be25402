#pragma once

#include "platform/scene/Engine.hpp"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace Platform {

class AvoidanceController;

// The avoidance controllers of the scene, with a spatial hash of their positions rebuilt once a
// frame (on the first query of the frame), and the velocity solver: each agent's neighbours
// give half-planes of allowed velocities, and a small linear program picks the allowed velocity
// nearest the preferred one (or, when none is allowed, the one that least violates them).
class AvoidanceSimulator final : public EngineService {
public:
    explicit AvoidanceSimulator(Engine& engine) : _engine(engine) {}

    void Add(AvoidanceController& agent);
    void Remove(AvoidanceController& agent);
    size_t AgentCount() const { return _agents.size(); }

    // The new velocity of an agent at `position` (in its plane) wanting `preferred`.
    glm::vec2 ComputeVelocity(AvoidanceController& agent, const glm::vec2& position, const glm::vec2& preferred,
                              float maxSpeed, float deltaTime);

    struct Line {
        glm::vec2 point;
        glm::vec2 direction;
    };
    // The velocity within maxSpeed nearest `preferred` on the allowed side of every line (to the
    // left of its direction), or the least violating one when they leave no room.
    static glm::vec2 Solve(const std::vector<Line>& lines, const glm::vec2& preferred, float maxSpeed);

private:
    void RebuildHash();
    uint32_t Bucket(int cx, int cy) const;

    Engine& _engine;
    std::vector<AvoidanceController*> _agents;
    uint64_t _hashFrame = UINT64_MAX;
    float _cellSize = 1.0f;
    std::vector<glm::vec2> _positions;
    std::vector<uint32_t> _bucketOf;
    std::vector<uint32_t> _starts;
    std::vector<uint32_t> _fill;
    std::vector<int32_t> _sorted;
    std::vector<glm::vec2> _sortedPositions;
    std::vector<uint32_t> _visited;
    uint32_t _mask = 0;
    std::vector<Line> _lines;
    struct Near {
        float distanceSq;
        int index;
    };
    std::vector<Near> _near;
};

}  // namespace Platform
