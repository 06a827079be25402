#pragma once

#include "platform/scene/Engine.hpp"

#include <string>
#include <utility>
#include <vector>

namespace Platform::Sdk {

// One event for the attribution service: its token, named text parameters in the order they were
// added, and the event's readable name (kept beside the token in the local log).
class AttributionEvent {
public:
    AttributionEvent(std::string token, std::string name = {}) : _token(std::move(token)), _name(std::move(name)) {}
    void AddCallbackParameter(std::string key, std::string value) {
        _parameters.emplace_back(std::move(key), std::move(value));
    }
    const std::string& Token() const { return _token; }
    const std::string& Name() const { return _name; }
    const std::vector<std::pair<std::string, std::string>>& CallbackParameters() const { return _parameters; }

private:
    std::string _token;
    std::string _name;
    std::vector<std::pair<std::string, std::string>> _parameters;
};

// The attribution analytics service as the game uses it: track an event. A remote service can be
// installed in its place with Engine::SetService<AttributionService>.
class AttributionService : public EngineService {
public:
    virtual void TrackEvent(const AttributionEvent& event) = 0;

    // The engine's service; a LocalAttributionService unless another one is installed.
    static AttributionService& Current();
};

// Appends every tracked event as one JSON line to "analytics.jsonl" in the data folder:
//   {"name":"progress","token":"abc123","parameters":{"level":"3",...},"time":"2026-01-01T00:00:00Z"}
// The line is built on the main thread; the file is appended to by the background writer, so a
// frame never waits for the disk.
class LocalAttributionService : public AttributionService {
public:
    static constexpr const char* FileName = "analytics.jsonl";

    explicit LocalAttributionService(Engine& engine);
    void TrackEvent(const AttributionEvent& event) override;
    // Appends any JSON line to the engine's file (the social service logs its activations the
    // same way).
    static void AppendLine(Engine& engine, std::string line);
    static std::string FilePath(const Engine& engine);

    // The UTC time as "YYYY-MM-DDTHH:MM:SSZ".
    static std::string UtcText(Clock::TimePoint time);

private:
    Engine& _engine;
};

}  // namespace Platform::Sdk
