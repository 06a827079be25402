#pragma once

#include "game/types/MoveTargetPoint.hpp"
#include "game/types/PositionType.hpp"
#include "platform/scene/Ref.hpp"
#include "platform/scene/Transform.hpp"

#include <glm/glm.hpp>

#include <cstddef>
#include <vector>

namespace Morlun::Types {

// One generated stand point. Entries are told apart by identity (their place in the generated
// list), not by coordinates: FromPositions makes two entries for every scene point.
struct PositionHandler {
    int Index = 0;
    glm::vec3 Position{0.0f};
};

// Hands out stand points around an object at random, avoiding the `remembersPositions` most
// recently handed-out ones, with the point to face on arrival. A plain record configured in the
// scene inside the component that owns it (buildings, sources, the camp). The points are read
// from the scene once per Init; moving the scene objects later changes nothing until the next.
class RandomPositionGetter {
public:
    Platform::Ref<Platform::Transform> centerTransform;
    PositionType positionType = PositionType::FromArea;
    std::vector<Platform::Ref<Platform::Transform>> positions;
    glm::vec2 area{0.0f};    // x: width along world X, y: depth along world Z
    glm::vec2 offset{0.0f};  // shift of the centre along world X (x) and world Z (y)
    int amountCol = 1;
    int amountRow = 1;
    float radius = 1.0f;
    int amountToSpawn = 16;
    int remembersPositions = 5;
    LookType lookType = LookType::ToSelf;
    Platform::Ref<Platform::Transform> lookTargetTransform;
    float lookDirection = 0.0f;  // turns: 1 is a full circle

    template <typename V>
    void Fields(V& v) {
        v("centerTransform", centerTransform);
        v("positionType", positionType);
        v("positions", positions);
        v("area", area);
        v("offset", offset);
        v("amountCol", amountCol);
        v("amountRow", amountRow);
        v("radius", radius);
        v("amountToSpawn", amountToSpawn);
        v("remembersPositions", remembersPositions);
        v("lookType", lookType);
        v("lookTargetTransform", lookTargetTransform);
        v("lookDirection", lookDirection);
    }

    void Init();
    MoveTargetPoint GetRandomPosition();
    void ClearPositionsHandled();

    bool IsInitialized() const { return _initialized; }
    const std::vector<PositionHandler>& Positions() const { return _positions; }

private:
    glm::vec3 Center() const;
    void GenerateFromArea(const glm::vec3& center);
    void GenerateFromRadius(const glm::vec3& center);
    void GenerateFromPositions();
    size_t ChooseEntry();
    glm::vec3 LookTargetFor(const glm::vec3& point) const;

    std::vector<PositionHandler> _positions;
    std::vector<size_t> _handedOut;  // indices into _positions, oldest first
    bool _initialized = false;
};

}  // namespace Morlun::Types
