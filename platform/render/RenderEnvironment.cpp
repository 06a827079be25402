/*
 * Replaces the current renderer's whole settings block with the component's, or does nothing when
 * no renderer exists.
 */
#include "platform/render/RenderEnvironment.hpp"

namespace Platform {

void RenderEnvironment::Apply() const {
    if (IRenderer* renderer = IRenderer::Find()) renderer->Settings() = settings;
}

}  // namespace Platform
