#pragma once

#include "platform/core/Random.hpp"
#include "platform/scene/Ref.hpp"

#include <glm/glm.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace Morlun::Types {

// Small stateless helpers used all over the game: random choice, float comparison, number
// formatting and calls on engine components that may be missing.
//
// The Safe* helpers are templates over the component type (anything with Play(), Play(name) or
// SetTrigger(name)), taken by pointer or by Ref, so this layer does not depend on the particle
// and animation libraries.
class Extansions {
public:
    // The empty value of T (a null reference for objects) for an empty sequence, else the
    // element at a uniformly random index.
    template <typename T>
    static T GetRandonElement(const std::vector<T>& list) {
        if (list.empty()) return T{};
        return list[static_cast<size_t>(Platform::Random::Range(0, static_cast<int>(list.size())))];
    }

    // The input in its order followed by all of it again in a random order (twice the length);
    // the input is left unchanged. Each pick draws one random index from what is left.
    template <typename T>
    static std::vector<T> RandomizeList(const std::vector<T>& list) {
        std::vector<T> result = list;
        std::vector<T> pool = list;
        result.reserve(list.size() * 2);
        while (!pool.empty()) {
            T element = GetRandonElement(pool);
            result.push_back(element);
            pool.erase(std::find(pool.begin(), pool.end(), element));
        }
        return result;
    }

    static bool IsEqZero(float value, float eps);
    static bool IsEqFloat(float a, float b, float eps);

    // A point drawn uniformly per axis (x, then y, then z) in the box of `size` around `center`,
    // faces included.
    static glm::vec3 GetRandomPositionInside(const glm::vec3& center, const glm::vec3& size);

    // "1234567" -> "1 234 567 ": a space before each group of three digits counted from the
    // right, starting at the very end, so the text always ends with one space. Counters pass
    // the absolute value and put the sign in front themselves.
    static std::string ToFormatString(int value);
    // "{current}/{maximum}" with the digits of both grouped as ToFormatString groups them, without
    // its closing space: "1 200/2 000".
    static std::string ToFormatFraction(int current, int maximum);

    template <typename TParticles>
    static void SafePlay(TParticles* particles) {
        if (particles) particles->Play();
    }
    template <typename TParticles>
    static void SafePlay(const Platform::Ref<TParticles>& particles) {
        SafePlay(particles.Get());
    }

    template <typename TAnimation>
    static void SafeAnimationPlay(TAnimation* animation) {
        if (animation) animation->Play();
    }
    template <typename TAnimation>
    static void SafeAnimationPlay(const Platform::Ref<TAnimation>& animation) {
        SafeAnimationPlay(animation.Get());
    }
    template <typename TAnimation>
    static void SafeAnimationPlay(TAnimation* animation, const std::string& clipName) {
        if (animation) animation->Play(clipName);
    }
    template <typename TAnimation>
    static void SafeAnimationPlay(const Platform::Ref<TAnimation>& animation, const std::string& clipName) {
        SafeAnimationPlay(animation.Get(), clipName);
    }

    template <typename TAnimator>
    static void SafeAnimatorTrigger(TAnimator* animator, const std::string& triggerName) {
        if (animator) animator->SetTrigger(triggerName);
    }
    template <typename TAnimator>
    static void SafeAnimatorTrigger(const Platform::Ref<TAnimator>& animator, const std::string& triggerName) {
        SafeAnimatorTrigger(animator.Get(), triggerName);
    }
};

}  // namespace Morlun::Types
