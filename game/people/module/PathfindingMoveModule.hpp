#pragma once

#include "game/types/MoveTargetPoint.hpp"
#include "game/types/YieldSimpleEvent.hpp"
#include "platform/core/Event.hpp"
#include "platform/path/GridPath.hpp"
#include "platform/routine/Routine.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Ref.hpp"
#include "platform/tween/TweenHandle.hpp"

#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <vector>

namespace Platform {
class AvoidanceController;
class CapsuleMover;
class PathRequester;
}  // namespace Platform

namespace Game::People::Module {

// Walks one character to a target point along a grid path and turns it to face the target's
// look point on arrival. Asks the path requester for a path (again every repathRate × 0.5..1.5
// seconds while walking), steers along it through the avoidance controller, moves the capsule,
// slows down over the last slowdownDistance, gives up after standing still for 0.7 s, and reports
// the start, the speed and the end of each move. Every worker has one, and so has the cow.
//
// The owner calls Init once, then SetTarget for each move, and waits on WaitForCompletePath.
//
// Scene settings: "rotationSpeed" (5), "speed" (5), "trashold" (0.1), "notMoveDistance" (0.1),
// "repathRate" (1), "avoidanceController", "moveController" (a CapsuleMover), "pathRequester",
// "moveNextDist" (1), "slowdownDistance" (1), "pathColor".
class PathfindingMoveModule final : public Platform::ComponentBase<PathfindingMoveModule> {
public:
    float rotationSpeed = 5.0f;
    float speed = 5.0f;
    float trashold = 0.1f;
    float notMoveDistance = 0.1f;
    float repathRate = 1.0f;
    Platform::Ref<Platform::AvoidanceController> avoidanceController;
    Platform::Ref<Platform::CapsuleMover> moveController;
    Platform::Ref<Platform::PathRequester> pathRequester;
    float moveNextDist = 1.0f;
    float slowdownDistance = 1.0f;
    glm::vec4 pathColor{0.0f, 1.0f, 0.0f, 1.0f};

    Platform::Event<> OnStartMove;
    // The speed as a share of the maximum speed, 0 to 1.
    Platform::Event<float> OnChangeSpeed;
    Platform::Event<> OnEndMove;
    Platform::Event<const std::string&> OnSendMessage;

    // Raised once at the end of every move, walked or not.
    Morlun::Types::YieldSimpleEvent WaitForStopOnce;

    // Seconds of standing still after which a move is given up, and the horizontal speed below
    // which a frame counts as standing still.
    static constexpr float _maxNotMoveTime = 0.7f;
    static constexpr float _notMoveDelta = 0.1f;
    // Getting no closer than this for this long ends a move.
    static constexpr float _minProgress = 0.05f;
    static constexpr float _maxNoProgressTime = 5.0f;

    template <typename V>
    void Fields(V& v) {
        v("rotationSpeed", rotationSpeed);
        v("speed", speed, Platform::NotNegative());
        v("trashold", trashold);
        v("notMoveDistance", notMoveDistance);
        v("repathRate", repathRate, Platform::NotNegative());
        v("avoidanceController", avoidanceController);
        v("moveController", moveController);
        v("pathRequester", pathRequester);
        v("moveNextDist", moveNextDist);
        v("slowdownDistance", slowdownDistance);
        v("pathColor", pathColor);
    }

    PathfindingMoveModule() = default;
    PathfindingMoveModule(const PathfindingMoveModule&) = delete;
    ~PathfindingMoveModule() override;

    void Init();
    // Starts a move, cancelling any move in progress without its end events. targetAvoidance
    // widens both margins: how close counts as arrived.
    void SetTarget(const Morlun::Types::MoveTargetPoint& target, float targetAvoidance);
    void SetSpeed(float newSpeed) { _maxSpeed = newSpeed; }
    // Holds once the last move has fully ended (after its final turn). Name the awaiter before
    // awaiting it (g++ 12 destroys one made inside the co_await expression twice).
    Platform::WaitUntil WaitForCompletePath();

    float RemainingDistance() const { return _remainingDistance; }
    float CurrentSpeed() const { return _lastSpeed; }
    float MaxSpeed() const { return _maxSpeed; }
    bool PathIsComplete() const { return _pathIsComplete; }
    bool IsMoving() const { return _moveCor.IsRunning(); }
    // The current path's points and waypoint index (none while there is no path).
    const std::optional<std::vector<glm::vec3>>& VectorPath() const { return _vectorPath; }
    int Waypoint() const { return _wp; }

    void Update() override;

private:
    Platform::Routine SetTargetCorr(Morlun::Types::MoveTargetPoint target, float targetAvoidance);
    Platform::Routine MoveToTargetLogicCorr(Morlun::Types::MoveTargetPoint target, float targetAvoidance);
    void RecalculatePath(const Morlun::Types::MoveTargetPoint& target);
    void OnRecalculatePathComplete(const Platform::PathPtr& path);
    float CalculateRemainingDistance(glm::vec3& waypoint);
    glm::vec3 GetMovementDelta();
    void MoveAgent(const glm::vec3& movementDelta);
    void EndMove(const Morlun::Types::MoveTargetPoint& target, bool wasMove);
    void SetCurrentSpeed(float value);
    void Message(const std::string& message, const glm::vec4& color);

    glm::vec2 To2D(const glm::vec3& v) const;
    glm::vec3 PlaneUp() const;
    bool HasWalkablePath() const { return _vectorPath && _vectorPath->size() >= 2; }

    float _remainingDistance = 0.0f;
    std::optional<Platform::TweenHandle> _lookAtTween;
    double _nextRepath = 0.0;
    bool _canSearchAgain = true;
    Platform::PathPtr _path;
    std::optional<std::vector<glm::vec3>> _vectorPath;
    int _wp = 0;
    float _lastSpeed = 0.0f;
    Platform::RoutineHandle _moveCor;
    float _maxSpeed = 0.0f;
    bool _pathIsComplete = false;
    // Where the last settling step on the ground left the idle character.
    std::optional<glm::vec3> _settledAt;
};

}  // namespace Game::People::Module
