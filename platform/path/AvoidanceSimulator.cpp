/*
 * Chooses for one agent at a time a velocity close to its preferred one that avoids its
 * neighbours. ComputeVelocity finds the neighbours in a spatial hash, rebuilt on the first query
 * of a frame or after the agent list changes, and turns each into a half-plane of permitted
 * velocities. Solve then looks for the best velocity inside all half-planes and the speed circle,
 * and settles for the least violation when they conflict. The hash, neighbour and line buffers are
 * members reused between queries, so two queries must not overlap.
 */
#include "platform/path/AvoidanceSimulator.hpp"

#include "platform/path/AvoidanceController.hpp"
#include "platform/scene/Transform.hpp"

#include <algorithm>
#include <cmath>

namespace Platform {
namespace {

constexpr float kEpsilon = 1e-5f;

// Positive when b lies counter-clockwise of a. A line permits the velocities to the left of its
// direction, so Det(direction, point - v) is how far v lies on the forbidden side: direction (1,
// 0) through the origin and v = (0, -2) give 2.
float Det(const glm::vec2& a, const glm::vec2& b) {
    return a.x * b.y - a.y * b.x;
}

using Line = AvoidanceSimulator::Line;

// The best point on line `lineNo` within the speed circle that satisfies the lines before it.
bool SolveOnLine(const std::vector<Line>& lines, size_t lineNo, float radius, const glm::vec2& optVelocity,
                 bool directionOpt, glm::vec2& result) {
    const Line& line = lines[lineNo];
    // Points on the line are point + t * direction, and the circle limits t. For point (0, 3),
    // direction (1, 0) and radius 5, t runs from -4 to 4. A negative discriminant means that the
    // line misses the circle.
    float dotProduct = glm::dot(line.point, line.direction);
    float discriminant = dotProduct * dotProduct + radius * radius - glm::dot(line.point, line.point);
    if (discriminant < 0.0f) return false;
    float sqrtDiscriminant = std::sqrt(discriminant);
    float tLeft = -dotProduct - sqrtDiscriminant;
    float tRight = -dotProduct + sqrtDiscriminant;
    for (size_t i = 0; i < lineNo; ++i) {
        float denominator = Det(line.direction, lines[i].direction);
        float numerator = Det(lines[i].direction, line.point - lines[i].point);
        if (std::fabs(denominator) <= kEpsilon) {
            // Parallel: either all of this line is allowed by that one or none of it.
            if (numerator < 0.0f) return false;
            continue;
        }
        // The lines cross at t. The earlier line permits smaller t when the denominator is
        // positive and larger t when it is negative, so it trims one end of the interval; an empty
        // interval means no solution.
        float t = numerator / denominator;
        if (denominator >= 0.0f)
            tRight = std::min(tRight, t);
        else
            tLeft = std::max(tLeft, t);
        if (tLeft > tRight) return false;
    }
    // With directionOpt the goal is to get as far as possible along optVelocity, which is an end
    // of the interval. Otherwise it is the point nearest to optVelocity, found by projecting and
    // clamping.
    if (directionOpt) {
        result = line.point + (glm::dot(optVelocity, line.direction) > 0.0f ? tRight : tLeft) * line.direction;
    } else {
        float t = glm::dot(line.direction, optVelocity - line.point);
        result = line.point + std::clamp(t, tLeft, tRight) * line.direction;
    }
    return true;
}

// Incremental 2D linear program; returns the number of lines satisfied (all of them on success).
size_t SolvePlanes(const std::vector<Line>& lines, float radius, const glm::vec2& optVelocity, bool directionOpt,
                   glm::vec2& result) {
    // Here optVelocity must be a unit vector, so the start lies on the speed circle.
    if (directionOpt)
        result = optVelocity * radius;
    else if (glm::dot(optVelocity, optVelocity) > radius * radius)
        result = glm::normalize(optVelocity) * radius;
    else
        result = optVelocity;
    // The result is the optimum for the lines handled so far. When the next line rules it out, the
    // new optimum lies on that line, so a search along it is enough.
    for (size_t i = 0; i < lines.size(); ++i) {
        if (Det(lines[i].direction, lines[i].point - result) > 0.0f) {
            glm::vec2 previous = result;
            if (!SolveOnLine(lines, i, radius, optVelocity, directionOpt, result)) {
                result = previous;
                return i;
            }
        }
    }
    return lines.size();
}

// No velocity satisfies every line: the one that minimises the largest violation.
void SolveLeastViolation(const std::vector<Line>& lines, size_t beginLine, float radius, glm::vec2& result) {
    float distance = 0.0f;
    std::vector<Line> projected;
    for (size_t i = beginLine; i < lines.size(); ++i) {
        // Lines violated no more than the worst one handled so far need no change.
        if (Det(lines[i].direction, lines[i].point - result) <= distance) continue;
        projected.clear();
        for (size_t j = 0; j < i; ++j) {
            // Builds the line on which i and j are violated equally; its permitted side holds the
            // velocities that violate j no more than i.
            Line line;
            float determinant = Det(lines[i].direction, lines[j].direction);
            if (std::fabs(determinant) <= kEpsilon) {
                // Parallel lines facing the same way have no such boundary. For opposite ones it
                // runs midway between them.
                if (glm::dot(lines[i].direction, lines[j].direction) > 0.0f) continue;
                line.point = 0.5f * (lines[i].point + lines[j].point);
            } else {
                line.point = lines[i].point + (Det(lines[j].direction, lines[i].point - lines[j].point) / determinant) *
                                                  lines[i].direction;
            }
            glm::vec2 direction = lines[j].direction - lines[i].direction;
            float length = glm::length(direction);
            if (length <= kEpsilon) continue;
            line.direction = direction / length;
            projected.push_back(line);
        }
        glm::vec2 previous = result;
        // The direction is the left normal of line i, pointing into its permitted side, so this
        // lowers the violation of i as far as the projected lines let it. If they cannot all be
        // met, the previous velocity stays.
        if (SolvePlanes(projected, radius, glm::vec2(-lines[i].direction.y, lines[i].direction.x), true, result) <
            projected.size())
            result = previous;
        distance = Det(lines[i].direction, lines[i].point - result);
    }
}

}  // namespace

void AvoidanceSimulator::Add(AvoidanceController& agent) {
    if (agent._slot >= 0) return;
    agent._slot = static_cast<int>(_agents.size());
    _agents.push_back(&agent);
    // A frame number the counter will not reach, which forces a rebuild at the next query; the
    // hash stores indices into the agent list, and these have just changed.
    _hashFrame = UINT64_MAX;
}

void AvoidanceSimulator::Remove(AvoidanceController& agent) {
    if (agent._slot < 0) return;
    int slot = agent._slot;
    // The last agent fills the gap, so slots stay equal to list indices. When the removed agent is
    // itself the last, these lines write its own slot back, which is why it is set to -1 only
    // afterwards.
    _agents[static_cast<size_t>(slot)] = _agents.back();
    _agents[static_cast<size_t>(slot)]->_slot = slot;
    _agents.pop_back();
    agent._slot = -1;
    _hashFrame = UINT64_MAX;
}

uint32_t AvoidanceSimulator::Bucket(int cx, int cy) const {
    // Unsigned arithmetic lets negative cells wrap in a defined way, and the mask works as a
    // modulo because the bucket count is a power of two. Distant cells can share a bucket, so
    // queries still test the distance.
    uint32_t h = static_cast<uint32_t>(cx) * 73856093u ^ static_cast<uint32_t>(cy) * 19349663u;
    return h & _mask;
}

void AvoidanceSimulator::RebuildHash() {
    _hashFrame = _engine.FrameCount();
    const size_t n = _agents.size();
    float reach = 1.0f;
    for (AvoidanceController* agent : _agents) reach = std::max(reach, agent->neighbourDist);
    // Cells of half the reach: a query visits 5 × 5 of them, a smaller area than 3 × 3 cells of
    // the whole reach.
    _cellSize = reach * 0.5f;
    // At least two buckets per agent: 20 agents need 40, which rounds up to 64.
    uint32_t buckets = 16;
    while (buckets < n * 2) buckets <<= 1;
    _mask = buckets - 1;
    _positions.resize(n);
    _bucketOf.resize(n);
    _starts.assign(buckets + 1, 0);
    for (size_t i = 0; i < n; ++i) {
        AvoidanceController& agent = *_agents[i];
        _positions[i] = agent.To2D(agent.GetTransform().Position());
        uint32_t b = Bucket(static_cast<int>(std::floor(_positions[i].x / _cellSize)),
                            static_cast<int>(std::floor(_positions[i].y / _cellSize)));
        _bucketOf[i] = b;
        ++_starts[b + 1];
    }
    // Counts were stored one place further on, so the running sum yields the start of each bucket.
    // Counts 2, 0, 3 become starts 0, 2, 2, 5, and the last bucket holds entries 2 to 4.
    for (uint32_t b = 0; b < buckets; ++b) _starts[b + 1] += _starts[b];
    // The agents of one bucket lie side by side, with their positions, for the queries to scan.
    _sorted.resize(n);
    _sortedPositions.resize(n);
    std::vector<uint32_t>& fill = _fill;
    // Write positions that advance as buckets fill, leaving _starts intact for the queries.
    fill.assign(_starts.begin(), _starts.end() - 1);
    for (size_t i = 0; i < n; ++i) {
        uint32_t at = fill[_bucketOf[i]]++;
        _sorted[at] = static_cast<int32_t>(i);
        _sortedPositions[at] = _positions[i];
    }
}

glm::vec2 AvoidanceSimulator::ComputeVelocity(AvoidanceController& agent, const glm::vec2& position,
                                              const glm::vec2& preferred, float maxSpeed, float deltaTime) {
    const uint64_t frame = _engine.FrameCount();
    if (_hashFrame != frame) RebuildHash();

    // The nearest others within reach, at most maxNeighbours of them, kept sorted by distance.
    _near.clear();
    const size_t keep = static_cast<size_t>(std::max(agent.maxNeighbours, 0));
    const float reach = agent.neighbourDist;
    float limitSq = reach * reach;
    const int self = agent._slot;
    const int cx = static_cast<int>(std::floor(position.x / _cellSize));
    const int cy = static_cast<int>(std::floor(position.y / _cellSize));
    // With a largest neighbourDist of 5 the cells measure 2.5: an agent that reaches 5 looks two
    // cells each way, one that reaches 2 looks one.
    const int span = static_cast<int>(std::ceil(reach / _cellSize));
    // Cells that share a bucket are visited once, so no agent is listed twice.
    _visited.clear();
    for (int dy = -span; dy <= span; ++dy)
        for (int dx = -span; dx <= span; ++dx) {
            uint32_t b = Bucket(cx + dx, cy + dy);
            if (std::find(_visited.begin(), _visited.end(), b) != _visited.end()) continue;
            _visited.push_back(b);
            for (uint32_t j = _starts[b], end = _starts[b + 1]; j < end; ++j) {
                glm::vec2 offset = _sortedPositions[j] - position;
                float distanceSq = offset.x * offset.x + offset.y * offset.y;
                // A keep of 0 has to be turned away here, as the decrement below would wrap around
                // from 0.
                if (distanceSq >= limitSq || _sorted[j] == self || keep == 0) continue;
                // Insertion into the short sorted list; once full, only nearer ones get in.
                size_t at = _near.size();
                // When the list is full, the insertion starts at its last entry and so overwrites
                // the farthest neighbour.
                if (at < keep)
                    _near.push_back(Near{});
                else
                    --at;
                while (at > 0 && _near[at - 1].distanceSq > distanceSq) {
                    _near[at] = _near[at - 1];
                    --at;
                }
                _near[at] = Near{distanceSq, _sorted[j]};
                // From here on only agents nearer than the farthest one kept can pass the distance
                // test.
                if (_near.size() == keep) limitSq = _near.back().distanceSq;
            }
        }

    _lines.clear();
    const glm::vec2 velocity = agent._velocity;
    const float invTimeHorizon = 1.0f / std::max(agent.timeHorizon, 1e-3f);
    const float invTimeStep = 1.0f / std::max(deltaTime, 1e-4f);
    for (const Near& n : _near) {
        const AvoidanceController& other = *_agents[static_cast<size_t>(n.index)];
        // Against an agent that avoids too, each takes half the way; one that stands or is not
        // driven leaves all of it to this one.
        const float share = other.IsSteering(frame) ? 0.5f : 1.0f;
        const glm::vec2 otherVelocity = other.IsSteering(frame) ? other._velocity : glm::vec2(0.0f);
        // Neighbour positions date from the last hash rebuild, while the agent's own is the one
        // passed in.
        const glm::vec2 relativePosition = _positions[static_cast<size_t>(n.index)] - position;
        const glm::vec2 relativeVelocity = velocity - otherVelocity;
        const float distSq = n.distanceSq;
        const float combinedRadius = agent.radius + other.radius;
        const float combinedRadiusSq = combinedRadius * combinedRadius;
        Line line;
        glm::vec2 u;
        if (distSq > combinedRadiusSq) {
            // No collision yet: the velocity obstacle is a cone truncated at the time horizon.
            glm::vec2 w = relativeVelocity - invTimeHorizon * relativePosition;
            float wLengthSq = glm::dot(w, w);
            float dotProduct = glm::dot(w, relativePosition);
            // True when the nearest boundary is the round cap of the cone, not one of its legs.
            if (dotProduct < 0.0f && dotProduct * dotProduct > combinedRadiusSq * wLengthSq) {
                float wLength = std::sqrt(wLengthSq);
                glm::vec2 unitW = wLength > kEpsilon ? w / wLength : glm::vec2(1.0f, 0.0f);
                line.direction = glm::vec2(unitW.y, -unitW.x);
                // The smallest change that brings the relative velocity to the boundary. For a
                // neighbour at (4, 0), combined radius 1, horizon 2 and relative velocity (1, 0),
                // u is (0.5, 0): at 1.5 the gap of 3 closes in exactly 2 seconds.
                u = (combinedRadius * invTimeHorizon - wLength) * unitW;
            } else {
                // Length of the tangent from the agent to the combined circle: distance 5 and
                // radius 3 give 4. The sign of Det then picks the leg on the side where w lies.
                float leg = std::sqrt(distSq - combinedRadiusSq);
                if (Det(relativePosition, w) > 0.0f) {
                    line.direction = glm::vec2(relativePosition.x * leg - relativePosition.y * combinedRadius,
                                               relativePosition.x * combinedRadius + relativePosition.y * leg) /
                                     distSq;
                } else {
                    line.direction = -glm::vec2(relativePosition.x * leg + relativePosition.y * combinedRadius,
                                                -relativePosition.x * combinedRadius + relativePosition.y * leg) /
                                     distSq;
                }
                u = glm::dot(relativeVelocity, line.direction) * line.direction - relativeVelocity;
            }
        } else {
            // Already overlapping: get apart within this frame.
            glm::vec2 w = relativeVelocity - invTimeStep * relativePosition;
            float wLength = glm::length(w);
            glm::vec2 unitW = wLength > kEpsilon ? w / wLength : glm::vec2(1.0f, 0.0f);
            line.direction = glm::vec2(unitW.y, -unitW.x);
            // At distance 0.8 with combined radius 1, a frame of 0.1 seconds and no relative
            // motion, u has length 2 and points away from the neighbour, which clears the overlap
            // of 0.2 in one frame.
            u = (combinedRadius * invTimeStep - wLength) * unitW;
        }
        // The line passes through the current velocity shifted by this agent's share of the
        // change.
        line.point = velocity + share * u;
        _lines.push_back(line);
    }
    return Solve(_lines, preferred, maxSpeed);
}

glm::vec2 AvoidanceSimulator::Solve(const std::vector<Line>& lines, const glm::vec2& preferred, float maxSpeed) {
    glm::vec2 result(0.0f);
    // With no lines this is the preferred velocity, shortened to maxSpeed if needed.
    size_t satisfied = SolvePlanes(lines, maxSpeed, preferred, false, result);
    // The fallback starts at the line that failed and from the velocity that met the lines before
    // it, so both results of the first pass are needed.
    if (satisfied < lines.size()) SolveLeastViolation(lines, satisfied, maxSpeed, result);
    return result;
}

}  // namespace Platform
