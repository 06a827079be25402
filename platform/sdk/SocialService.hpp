#pragma once

#include "platform/scene/Engine.hpp"

#include <functional>
#include <vector>

namespace Platform::Sdk {

// The social network service as the game uses it: is-initialised, initialise with a completion
// callback, report an app activation. A remote service can be installed in its place with
// Engine::SetService<SocialService>.
class SocialService : public EngineService {
public:
    virtual bool IsInitialized() const = 0;
    virtual void Init(std::function<void()> onInitialized) = 0;
    virtual void ActivateApp() = 0;

    static SocialService& Current();
};

// Initialises at the end of the frame it was asked in (like a service that answers later) and
// logs every activation as a JSON line in "analytics.jsonl":
//   {"name":"activate_app","service":"social","time":"..."}
class LocalSocialService : public SocialService {
public:
    explicit LocalSocialService(Engine& engine) : _engine(engine) {}
    ~LocalSocialService() override;
    bool IsInitialized() const override { return _initialized; }
    void Init(std::function<void()> onInitialized) override;
    void ActivateApp() override;
    int Activations() const { return _activations; }

private:
    Engine& _engine;
    bool _initialized = false;
    int _activations = 0;
    Engine::PhaseHandlerId _pending = 0;
    std::vector<std::function<void()>> _callbacks;
};

}  // namespace Platform::Sdk
