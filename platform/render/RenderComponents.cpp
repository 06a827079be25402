// The scene-file side of the render components: their Load functions and their registration.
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
namespace {

// A value given as one number (both ends) or as [min, max].
glm::vec2 GetRange(const SceneNode& node, const char* key, glm::vec2 fallback) {
    if (!node.Has(key)) return fallback;
    const SceneNode child = node.Child(key);
    if (child.Json().is_number()) {
        const float value = child.AsFloat();
        return {value, value};
    }
    const std::vector<SceneNode> items = child.Items();
    if (items.size() != 2) child.Fail("expected a number or [min, max]");
    return {items[0].AsFloat(), items[1].AsFloat()};
}

glm::vec3 GetRgb(const SceneNode& node, const char* key, const glm::vec3& fallback) {
    return glm::vec3(node.GetColor(key, glm::vec4(fallback, 1.0f)));
}

void LoadEnabled(Component& component, const SceneNode& node) {
    component.SetEnabled(node.GetBool("enabled", component.Enabled()));
}

}  // namespace

void Camera::Load(const SceneNode& node) {
    LoadEnabled(*this, node);
    fieldOfView = node.GetFloat("fieldOfView", fieldOfView);
    if (fieldOfView <= 1.0f || fieldOfView >= 179.0f)
        node.Child("fieldOfView").Fail("the field of view must lie between 1 and 179 degrees");
    nearClipPlane = node.GetFloat("nearClipPlane", nearClipPlane);
    farClipPlane = node.GetFloat("farClipPlane", farClipPlane);
    if (nearClipPlane <= 0.0f || farClipPlane <= nearClipPlane)
        node.Fail("the clip planes need 0 < nearClipPlane < farClipPlane");
    backgroundColor = node.GetColor("backgroundColor", backgroundColor);
    skyGradient = node.GetBool("skyGradient", skyGradient);
    horizonColor = node.GetColor("horizonColor", horizonColor);
}

void MeshRenderer::Load(const SceneNode& node) {
    LoadEnabled(*this, node);
    const std::string name = node.GetString("mesh");
    if (!MeshLibrary::Find(name)) {
        std::string known;
        for (const std::string& candidate : MeshLibrary::Names()) known += (known.empty() ? "" : ", ") + candidate;
        node.Child("mesh").Fail("unknown mesh '" + name + "' (known: " + known + ")");
    }
    SetMesh(name);
    color = node.GetColor("color", color);
    contactShadow = node.GetBool("contactShadow", contactShadow);
    shadowSize = node.GetFloat("shadowSize", shadowSize);
}

void Light::Load(const SceneNode& node) {
    LoadEnabled(*this, node);
    const std::string type = node.GetString("lightType", "Directional");
    if (type != "Directional") node.Child("lightType").Fail("only \"Directional\" lights exist, not '" + type + "'");
    color = GetRgb(node, "color", color);
    intensity = node.GetFloat("intensity", intensity);
}

void ColorGrading::Load(const SceneNode& node) {
    LoadEnabled(*this, node);
    temperature = node.GetFloat("temperature", temperature);
    tint = node.GetFloat("tint", tint);
}

void ParticleSystem::Load(const SceneNode& node) {
    LoadEnabled(*this, node);
    duration = node.GetFloat("duration", duration);
    looping = node.GetBool("looping", looping);
    playOnAwake = node.GetBool("playOnAwake", playOnAwake);
    maxParticles = node.GetInt("maxParticles", maxParticles);
    emissionRate = node.GetFloat("emissionRate", emissionRate);
    if (node.Has("bursts")) {
        bursts.clear();
        for (const SceneNode& item : node.Child("bursts").Items())
            bursts.push_back({item.GetFloat("time", 0.0f), item.GetInt("count")});
    }
    startLifetime = GetRange(node, "startLifetime", startLifetime);
    startSpeed = GetRange(node, "startSpeed", startSpeed);
    startSize = GetRange(node, "startSize", startSize);
    startColor = node.GetColor("startColor", startColor);
    endColor = node.GetColor("endColor", endColor);
    endSize = node.GetFloat("endSize", endSize);
    gravity = node.GetFloat("gravity", gravity);
    drag = node.GetFloat("drag", drag);
    velocityStretch = node.GetFloat("velocityStretch", velocityStretch);
    const std::string shapeName = node.GetString("shape", "Cone");
    if (shapeName == "Cone") {
        shape = ParticleShape::Cone;
    } else if (shapeName == "Sphere") {
        shape = ParticleShape::Sphere;
    } else if (shapeName == "Box") {
        shape = ParticleShape::Box;
    } else {
        node.Child("shape").Fail("unknown shape '" + shapeName + "' (known: Cone, Sphere, Box)");
    }
    radius = node.GetFloat("radius", radius);
    coneAngle = node.GetFloat("coneAngle", coneAngle);
    boxSize = node.GetVec3("boxSize", boxSize);
    seed = static_cast<uint32_t>(node.GetInt("seed", static_cast<int>(seed)));
    if (duration <= 0.0f) node.Child("duration").Fail("the duration must be positive");
    if (maxParticles < 0) node.Child("maxParticles").Fail("maxParticles cannot be negative");
}

void RenderEnvironment::Load(const SceneNode& node) {
    LoadEnabled(*this, node);
    settings.ambientColor = GetRgb(node, "ambientColor", settings.ambientColor);
    settings.ambientIntensity = node.GetFloat("ambientIntensity", settings.ambientIntensity);
    settings.fog = node.GetBool("fog", settings.fog);
    settings.fogColor = GetRgb(node, "fogColor", settings.fogColor);
    settings.fogStart = node.GetFloat("fogStart", settings.fogStart);
    settings.fogEnd = node.GetFloat("fogEnd", settings.fogEnd);
    settings.shadowOpacity = node.GetFloat("shadowOpacity", settings.shadowOpacity);
    settings.shadowGroundHeight = node.GetFloat("shadowGroundHeight", settings.shadowGroundHeight);
}

void RegisterRenderComponents() {
    ComponentRegistry::Register<Camera>("Camera");
    ComponentRegistry::Register<MeshRenderer>("MeshRenderer");
    ComponentRegistry::Register<Light>("Light");
    ComponentRegistry::Register<ParticleSystem>("ParticleSystem");
    ComponentRegistry::Register<ColorGrading>("ColorGrading");
    ComponentRegistry::Register<RenderEnvironment>("RenderEnvironment");
}

}  // namespace Platform
