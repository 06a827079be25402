/*
 * Forwards each request to the engine's path service, naming itself as the requester and handing
 * over the callback.
 */
#include "platform/path/PathRequester.hpp"

#include "platform/path/PathService.hpp"
#include "platform/scene/GameObject.hpp"

namespace Platform {

void PathRequester::StartPath(const glm::vec3& start, const glm::vec3& end, PathCallback callback) {
    GetGameObject().GetEngine().Service<PathService>().Request(*this, start, end, std::move(callback));
}

}  // namespace Platform
