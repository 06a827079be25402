#pragma once

#include "platform/scene/Component.hpp"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace Platform {

class SceneNode;

enum class ParticleShape { Sphere, Box, Cone };
inline const auto& EnumNames(ParticleShape) {
    static const EnumName<ParticleShape> names[] = {
        {"Cone", ParticleShape::Cone}, {"Sphere", ParticleShape::Sphere}, {"Box", ParticleShape::Box}};
    return names;
}

// One live particle, in world space.
struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 0.1f;
    glm::vec4 color{1.0f};
};

// Round billboard particles for rain, hit chips and sparkles. Emits continuously (a rate per
// second) and in bursts, over a cycle of `duration` seconds that repeats when looping.
// Particles live in world space (they stay where they were emitted when the object moves), fall
// with gravity, and fade and shrink towards the end of their life. Simulated in Update with game
// time, the same with and without a window.
//
// Emission shapes are placed and turned by the transform: Sphere emits from within a radius
// outwards; Box from within a box of boxSize along its forward; Cone from a disc of the radius
// along forward, spread by coneAngle degrees.
class ParticleSystem final : public ComponentBase<ParticleSystem> {
public:
    struct Burst {
        float time = 0.0f;  // seconds into the cycle
        int count = 10;
        template <typename V>
        void Fields(V& v) {
            v("time", time);
            v("count", count, Required());
        }
    };
    // A value given as one number (both ends) or as [min, max].
    struct RangeFormat {
        static void Read(const SceneNode& node, glm::vec2& out);
    };

    float duration = 1.0f;
    bool looping = false;
    bool playOnAwake = false;
    int maxParticles = 1000;
    float emissionRate = 0.0f;  // per second
    std::vector<Burst> bursts;
    glm::vec2 startLifetime{1.0f, 1.0f};  // random between x and y
    glm::vec2 startSpeed{1.0f, 1.0f};
    glm::vec2 startSize{0.1f, 0.1f};
    glm::vec4 startColor{1.0f};
    // Multiplies the start colour at the end of a particle's life (the default fades it out).
    glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
    float endSize = 1.0f;  // size at the end, times its start size
    float gravity = 0.0f;  // times 9.81 m/s² downwards
    float drag = 0.0f;     // fraction of speed lost per second
    // Billboards stretched along their velocity by this many seconds of travel (rain streaks).
    float velocityStretch = 0.0f;
    ParticleShape shape = ParticleShape::Cone;
    float radius = 0.5f;
    float coneAngle = 25.0f;
    glm::vec3 boxSize{1.0f};
    uint32_t seed = 0;  // 0: a different sequence per system
    template <typename V>
    void Fields(V& v) {
        EnabledField(v);
        v("duration", duration, Check([](float d) { return d > 0.0f; }, "the duration must be positive"));
        v("looping", looping);
        v("playOnAwake", playOnAwake);
        v("maxParticles", maxParticles, Check([](int n) { return n >= 0; }, "maxParticles cannot be negative"));
        v("emissionRate", emissionRate);
        v("bursts", bursts);
        v("startLifetime", startLifetime, RangeFormat());
        v("startSpeed", startSpeed, RangeFormat());
        v("startSize", startSize, RangeFormat());
        v("startColor", startColor);
        v("endColor", endColor);
        v("endSize", endSize);
        v("gravity", gravity);
        v("drag", drag);
        v("velocityStretch", velocityStretch);
        v("shape", shape);
        v("radius", radius);
        v("coneAngle", coneAngle);
        v("boxSize", boxSize);
        v("seed", seed);
    }

    // Starts a cycle. A looping system that is already playing keeps going; a one-shot system
    // starts a new cycle, so a hit effect played on every hit bursts on every hit.
    void Play();
    // Stops emitting; the live particles finish their lives unless clear is set.
    void Stop(bool clear = false);
    // From Play until Stop, or until a one-shot cycle has ended and its last particle is gone.
    bool IsPlaying() const { return _playing; }
    bool IsEmitting() const { return _emitting; }
    void Emit(int count);
    void Clear() { _particles.clear(); }

    int ParticleCount() const { return static_cast<int>(_particles.size()); }
    const std::vector<Particle>& Particles() const { return _particles; }

    // Advances the simulation by dt seconds (Update calls it with the frame's game time).
    void Simulate(float dt);

    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    float Random01();
    float RandomBetween(glm::vec2 range) { return range.x + (range.y - range.x) * Random01(); }
    void SpawnOne();

    std::vector<Particle> _particles;
    bool _playing = false;
    bool _emitting = false;
    float _cycleTime = 0.0f;
    float _emitCarry = 0.0f;
    size_t _nextBurst = 0;
    uint32_t _random = 0;
};

}  // namespace Platform
