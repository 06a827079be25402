/*
 * Keeps completion callbacks queued until the frame ends, then marks the service ready, runs them
 * and from then on counts and logs app activations. Current puts the local service into the engine
 * if none is installed. Init has to finish before ActivateApp reports anything; further Init calls
 * in the waiting frame join the same queue.
 */
#include "platform/sdk/SocialService.hpp"

#include "platform/core/Log.hpp"
#include "platform/sdk/AttributionService.hpp"

#include <nlohmann/json.hpp>

#include <memory>

namespace Platform::Sdk {

SocialService& SocialService::Current() {
    Engine& engine = Engine::Current();
    if (SocialService* installed = engine.FindService<SocialService>()) return *installed;
    return engine.SetService<SocialService>(std::make_unique<LocalSocialService>(engine));
}

LocalSocialService::~LocalSocialService() {
    if (_pending) _engine.RemovePhaseHandler(_pending);
}

void LocalSocialService::Init(std::function<void()> onInitialized) {
    if (onInitialized) _callbacks.push_back(std::move(onInitialized));
    if (_initialized) {
        auto callbacks = std::move(_callbacks);
        _callbacks.clear();
        for (auto& callback : callbacks) callback();
        return;
    }
    if (_pending) return;
    _pending = _engine.AddPhaseHandler(FramePhase::EndOfFrame, [this] {
        _engine.RemovePhaseHandler(_pending);
        _pending = 0;
        _initialized = true;
        // Ready is set and the queue moved out first, so a callback may call ActivateApp or Init
        // without changing the vector being looped over.
        auto callbacks = std::move(_callbacks);
        _callbacks.clear();
        for (auto& callback : callbacks) callback();
    });
}

void LocalSocialService::ActivateApp() {
    if (!_initialized) {
        Log::Warning("social: an activation before initialisation is not reported");
        return;
    }
    ++_activations;
    nlohmann::ordered_json line;
    line["name"] = "activate_app";
    line["service"] = "social";
    line["time"] = LocalAttributionService::UtcText(_engine.GetClock().UtcNow());
    LocalAttributionService::AppendLine(_engine, line.dump());
}

}  // namespace Platform::Sdk
