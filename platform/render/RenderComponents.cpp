// The scene-file side of the render components: the readers their field lists use and their
// registration.
// Kept apart from the components themselves so that code using them without scene files does
// not need the scene-file reader.
#include "platform/render/RenderComponents.hpp"

#include "platform/render/Camera.hpp"
#include "platform/render/ColorGrading.hpp"
#include "platform/render/Light.hpp"
#include "platform/render/MeshLibrary.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/render/RenderEnvironment.hpp"
#include "platform/scene/SceneFile.hpp"

#include <nlohmann/json.hpp>

namespace Platform {

void ParticleSystem::RangeFormat::Read(const SceneNode& node, glm::vec2& out) {
    if (node.Json().is_number()) {
        out = glm::vec2(node.AsFloat());
        return;
    }
    const std::vector<SceneNode> items = node.Items();
    if (items.size() != 2) node.Fail("expected a number or [min, max]");
    out = {items[0].AsFloat(), items[1].AsFloat()};
}

std::string MeshRenderer::CheckMeshName(const std::string& name) {
    if (MeshLibrary::Find(name)) return "";
    std::string known;
    for (const std::string& candidate : MeshLibrary::Names()) known += (known.empty() ? "" : ", ") + candidate;
    return "unknown mesh '" + name + "' (known: " + known + ")";
}

void Render::RegisterComponents() {
    ComponentRegistry::Register<Camera>("Camera");
    ComponentRegistry::Register<MeshRenderer>("MeshRenderer");
    ComponentRegistry::Register<Light>("Light");
    ComponentRegistry::Register<ParticleSystem>("ParticleSystem");
    ComponentRegistry::Register<ColorGrading>("ColorGrading");
    ComponentRegistry::Register<RenderEnvironment>("RenderEnvironment");
}

}  // namespace Platform
