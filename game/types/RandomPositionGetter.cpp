#include "game/types/RandomPositionGetter.hpp"

#include "game/types/Extansions.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Random.hpp"

#include <nlohmann/json.hpp>

#include <cmath>
#include <string>

namespace Morlun::Types {
namespace {

constexpr float kTwoPi = 6.28318530717958647692f;

}  // namespace

glm::vec3 RandomPositionGetter::Center() const {
    // A getter without a centre (a configuration fault) works around the world origin instead
    // of failing.
    glm::vec3 base = centerTransform ? centerTransform->Position() : glm::vec3(0.0f);
    return base + glm::vec3(offset.x, 0.0f, offset.y);
}

void RandomPositionGetter::Init() {
    if (!centerTransform && positionType != PositionType::FromPositions)
        Platform::Log::Warning("RandomPositionGetter: no centerTransform, the points are made around the world origin");
    _handedOut.clear();
    _positions.clear();
    switch (positionType) {
        case PositionType::FromArea:
            GenerateFromArea(Center());
            break;
        case PositionType::FromRadius:
            GenerateFromRadius(Center());
            break;
        case PositionType::FromPositions:
            GenerateFromPositions();
            break;
    }
    _initialized = true;
}

void RandomPositionGetter::GenerateFromArea(const glm::vec3& center) {
    // A single column or row lies on the centre line; otherwise the outer ones lie on the edges.
    int index = 0;
    for (int i = 0; i < amountCol; ++i) {
        float x = center.x - area.x / 2 + (amountCol == 1 ? area.x / 2 : area.x / (amountCol - 1) * i);
        for (int j = 0; j < amountRow; ++j) {
            float z = center.z - area.y / 2 + (amountRow == 1 ? area.y / 2 : area.y / (amountRow - 1) * j);
            _positions.push_back(PositionHandler{index++, glm::vec3(x, center.y, z)});
        }
    }
}

void RandomPositionGetter::GenerateFromRadius(const glm::vec3& center) {
    for (int i = 0; i < amountToSpawn; ++i) {
        float angle = static_cast<float>(i) * kTwoPi / static_cast<float>(amountToSpawn);
        glm::vec3 point(center.x + std::cos(angle) * radius, center.y, center.z + std::sin(angle) * radius);
        _positions.push_back(PositionHandler{i, point});
    }
}

void RandomPositionGetter::GenerateFromPositions() {
    // Points that no longer exist are left out rather than read through an empty reference.
    std::vector<Platform::Ref<Platform::Transform>> present;
    for (const auto& point : positions)
        if (point) present.push_back(point);
    std::vector<Platform::Ref<Platform::Transform>> order = Extansions::RandomizeList(present);
    for (size_t k = 0; k < order.size(); ++k)
        _positions.push_back(PositionHandler{static_cast<int>(k), order[k]->Position()});
}

size_t RandomPositionGetter::ChooseEntry() {
    std::vector<size_t> candidates;
    for (size_t i = 0; i < _positions.size(); ++i)
        if (std::find(_handedOut.begin(), _handedOut.end(), i) == _handedOut.end()) candidates.push_back(i);
    if (!candidates.empty())
        return candidates[static_cast<size_t>(Platform::Random::Range(0, static_cast<int>(candidates.size())))];
    // Every entry was handed out recently (a getter with no more entries than it remembers):
    // give the one handed out longest ago. It never fails, keeps the picks as far apart as the
    // entries allow, and cycles through all of them in the order of their last use.
    return _handedOut.front();
}

MoveTargetPoint RandomPositionGetter::GetRandomPosition() {
    if (!_initialized) Init();
    if (_positions.empty()) {
        // Nothing was generated (no scene points, or no columns): stand at the centre.
        glm::vec3 center = Center();
        return MoveTargetPoint(center, LookTargetFor(center));
    }
    size_t chosen = ChooseEntry();
    auto previous = std::find(_handedOut.begin(), _handedOut.end(), chosen);
    if (previous != _handedOut.end()) _handedOut.erase(previous);
    _handedOut.push_back(chosen);
    // Emptiness is checked too: a negative setting must not erase from an empty list.
    while (!_handedOut.empty() && static_cast<int>(_handedOut.size()) > remembersPositions)
        _handedOut.erase(_handedOut.begin());
    glm::vec3 point = _positions[chosen].Position;
    return MoveTargetPoint(point, LookTargetFor(point));
}

glm::vec3 RandomPositionGetter::LookTargetFor(const glm::vec3& point) const {
    switch (lookType) {
        case LookType::ToPoint:
            // Without a target (a configuration fault) the worker keeps facing its stand point.
            return lookTargetTransform ? lookTargetTransform->Position() : point;
        case LookType::ToDirection: {
            float angle = lookDirection * kTwoPi;
            return point + glm::vec3(std::cos(angle), 0.0f, std::sin(angle));
        }
        case LookType::ToSelf:
            return point;
    }
    return glm::vec3(0.0f);
}

void RandomPositionGetter::ClearPositionsHandled() {
    _handedOut.clear();
}

}  // namespace Morlun::Types
