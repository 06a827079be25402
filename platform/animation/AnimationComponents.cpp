// The scene-file side of the animation components.
#include "platform/animation/AnimationComponents.hpp"

#include "platform/animation/Animator.hpp"
#include "platform/scene/SceneFile.hpp"

#include <nlohmann/json.hpp>

#include <filesystem>

namespace Platform {

// A text is a file name resolved against the scene file's folder: scenes/farm.json naming
// "worker.json" loads scenes/worker.json, shared through LoadFile's cache. An object is parsed
// anew for each node that holds one.
void Animator::ControllerSource::Read(const SceneNode& node, std::shared_ptr<const AnimatorController>& out) {
    try {
        if (node.Json().is_string()) {
            const std::filesystem::path base = std::filesystem::path(node.SourceName()).parent_path();
            out = AnimatorController::LoadFile((base / node.AsString()).string());
        } else {
            out = AnimatorController::Parse(node.Json(), "controller");
        }
    } catch (const AnimationDataError& error) {
        // Missing files and bad controller data both arrive here and are passed on through the
        // scene node.
        node.Fail(error.what());
    }
}

namespace Animation {
void RegisterComponents() {
    ComponentRegistry::Register<Animator>("Animator");
}
}  // namespace Animation

}  // namespace Platform
