#pragma once

#include "platform/path/GridPath.hpp"
#include "platform/scene/Component.hpp"

#include <glm/glm.hpp>

#include <functional>

namespace Platform {

using PathCallback = std::function<void(const PathPtr&)>;

// A character's way to ask for paths. StartPath queues the request with the scene's path
// service; the callback runs exactly once, on the main thread, on a later frame, with the path
// (its error flag set when there is none). A requester destroyed before the answer gets no call.
//
// Scene settings: none.
class PathRequester final : public ComponentBase<PathRequester> {
public:
    void StartPath(const glm::vec3& start, const glm::vec3& end, PathCallback callback);
};

}  // namespace Platform
