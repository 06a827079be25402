/*
 * Looks up the main light through the current engine, null without one, and normalises the
 * transform's forward for its direction.
 */
#include "platform/render/Light.hpp"

#include "platform/scene/Engine.hpp"
#include "platform/scene/Transform.hpp"

namespace Platform {

Light* Light::Main() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->FindObjectOfType<Light>() : nullptr;
}

glm::vec3 Light::Direction() const {
    return glm::normalize(GetTransform().Forward());
}

}  // namespace Platform
