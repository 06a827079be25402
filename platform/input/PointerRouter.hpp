#pragma once

#include "platform/core/Event.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/scene/Engine.hpp"

#include <glm/glm.hpp>

#include <functional>
#include <optional>
#include <unordered_map>

namespace Platform {

// Turns pointer input into interface events and taps, at the start of each frame. A press goes
// first to the debug interface (when on one of its controls), then to the widgets (the topmost
// raycast target under it); only when neither takes it does it belong to the world, where a
// release without a drag is a tap: a ray from the main camera through the press point, the
// nearest collider hit, its tap handlers. A pointer that travels more than the tap distance
// from its press is a drag and taps nothing.
class PointerRouter final : public EngineService {
public:
    static constexpr float kTapDistance = 12.0f;  // window units; times the pixel ratio
    using RayProvider = std::function<std::optional<Ray>(glm::vec2 pixel)>;

    explicit PointerRouter(Engine& engine);
    ~PointerRouter() override;

    // Rays for world taps; the main camera's unless replaced.
    void SetRayProvider(RayProvider provider) { _rayProvider = std::move(provider); }
    float TapDistancePixels() const;

    // Raised for every world tap that hit a collider, after its handlers.
    Event<const RaycastHit&> OnWorldTap;

    // Routes everything the input queue holds (the Input phase calls this).
    void Process();

private:
    enum class Owner { DebugInterface, Interface, World };
    struct Pointer {
        Owner owner = Owner::World;
        glm::vec2 press{0.0f};
        bool dragging = false;
    };
    void TapWorld(glm::vec2 pixel);

    Engine& _engine;
    RayProvider _rayProvider;
    std::unordered_map<int, Pointer> _pointers;
    Engine::PhaseHandlerId _handler = 0;
};

}  // namespace Platform
