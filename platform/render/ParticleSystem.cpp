#include "platform/render/ParticleSystem.hpp"

#include "platform/scene/Engine.hpp"
#include "platform/scene/Transform.hpp"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace Platform {
namespace {

// Each call advances the shared counter, so unseeded systems differ. The set low bit rules out 0,
// on which xorshift would stick.
uint32_t NextSeed() {
    static uint32_t counter = 0x9e3779b9u;
    counter = counter * 1664525u + 1013904223u;
    return counter | 1u;
}

}  // namespace

float ParticleSystem::Random01() {
    // Its own xorshift: the look of effects must not consume the game's random sequence, or a
    // seeded run would depend on which effects happened to play.
    if (_random == 0) _random = seed != 0 ? seed : NextSeed();
    _random ^= _random << 13;
    _random ^= _random >> 17;
    _random ^= _random << 5;
    // The top 24 bits fit a float exactly, so the result can reach 0 but not 1.
    return static_cast<float>(_random >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Awake() {
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    // A looping effect that is still emitting carries on undisturbed; others restart their cycle
    // and keep the particles already alive.
    if (_playing && _emitting && looping) return;
    _playing = true;
    _emitting = true;
    _cycleTime = 0.0f;
    _emitCarry = 0.0f;
    _nextBurst = 0;
    std::sort(bursts.begin(), bursts.end(), [](const Burst& a, const Burst& b) { return a.time < b.time; });
    // Bursts at the very start appear at once, not one frame late.
    Simulate(0.0f);
}

// Without clear, living particles remain and Simulate still ages them until they expire.
void ParticleSystem::Stop(bool clear) {
    _playing = false;
    _emitting = false;
    if (clear) _particles.clear();
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) SpawnOne();
}

void ParticleSystem::SpawnOne() {
    // A run that shows no frames keeps the effect's cycle (playing, emitting) but makes no drops.
    if (!GetGameObject().GetEngine().FramesShown()) return;
    if (static_cast<int>(_particles.size()) >= maxParticles) return;
    const Transform& transform = GetTransform();
    glm::vec3 localPosition(0.0f);
    glm::vec3 localDirection(0.0f, 0.0f, 1.0f);
    switch (shape) {
        case ParticleShape::Sphere: {
            const float z = 2.0f * Random01() - 1.0f;
            const float angle = glm::two_pi<float>() * Random01();
            const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
            localDirection = glm::vec3(ring * std::cos(angle), ring * std::sin(angle), z);
            localPosition = localDirection * (radius * std::cbrt(Random01()));
            break;
        }
        case ParticleShape::Box:
            localPosition = (glm::vec3(Random01(), Random01(), Random01()) - 0.5f) * boxSize;
            break;
        case ParticleShape::Cone: {
            const float angle = glm::two_pi<float>() * Random01();
            const float distance = std::sqrt(Random01());
            const glm::vec2 onDisc(std::cos(angle) * distance, std::sin(angle) * distance);
            localPosition = glm::vec3(onDisc * radius, 0.0f);
            // Particles from the rim leave at the full cone angle, those from the centre straight.
            const float spread = std::tan(glm::radians(std::clamp(coneAngle, 0.0f, 89.0f)));
            localDirection = glm::normalize(glm::vec3(onDisc * spread, 1.0f));
            break;
        }
    }
    Particle particle;
    particle.position = transform.TransformPoint(localPosition);
    particle.velocity = glm::normalize(transform.TransformDirection(localDirection)) * RandomBetween(startSpeed);
    particle.lifetime = std::max(0.01f, RandomBetween(startLifetime));
    particle.size = RandomBetween(startSize);
    particle.color = startColor;
    _particles.push_back(particle);
}

void ParticleSystem::Update() {
    Simulate(Time::DeltaTime());
}

void ParticleSystem::OnDisable() {
    // A hidden effect stops as a whole; playing it again starts it afresh.
    Stop(true);
}

void ParticleSystem::Simulate(float dt) {
    const glm::vec3 fall(0.0f, -9.81f * gravity * dt, 0.0f);
    // The floor stops a long frame from reversing motion: drag 5 over 0.3 s would give -0.5.
    const float keep = std::max(0.0f, 1.0f - drag * dt);
    size_t alive = 0;
    for (Particle& p : _particles) {
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity = (p.velocity + fall) * keep;
        p.position += p.velocity * dt;
        // Survivors move down in order; the write index cannot pass the one being read.
        _particles[alive++] = p;
    }
    _particles.resize(alive);

    if (_emitting) {
        const float cycleLength = std::max(duration, 0.001f);
        float remaining = dt;
        // Walks the cycle in pieces so that bursts and the rate line up across cycle ends.
        do {
            // A step ends at the cycle's end at the latest: with length 1, time 0.9 and dt 0.3,
            // the steps are 0.1 and 0.2. The loop body runs even for dt 0, which Play needs for
            // its opening bursts.
            const float step = std::min(remaining, cycleLength - _cycleTime);
            const float end = _cycleTime + step;
            while (_nextBurst < bursts.size() && bursts[_nextBurst].time <= end) Emit(bursts[_nextBurst++].count);
            // Fractions carry over between frames: 10 per second at 0.016 s adds 0.16, so the
            // seventh frame reaches 1.12, emits one and keeps 0.12.
            _emitCarry += emissionRate * step;
            const int whole = static_cast<int>(_emitCarry);
            _emitCarry -= static_cast<float>(whole);
            Emit(whole);
            _cycleTime = end;
            remaining -= step;
            // The tolerance absorbs rounding in the summed steps.
            if (_cycleTime >= cycleLength - 1e-6f) {
                if (!looping) {
                    _emitting = false;
                    break;
                }
                _cycleTime = 0.0f;
                _nextBurst = 0;
            }
        } while (remaining > 1e-7f);
    }
    // A one-shot effect counts as playing until its last particle is gone.
    if (!_emitting && _particles.empty()) _playing = false;
}

}  // namespace Platform
