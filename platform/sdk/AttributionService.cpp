/*
 * Turns tracked events into JSON lines and hands them to the background writer, which appends them
 * to a file. Current installs this local service on first use unless another is already registered
 * with the engine.
 */
#include "platform/sdk/AttributionService.hpp"

#include "platform/core/Log.hpp"
#include "platform/data/BackgroundWriter.hpp"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <ctime>
#include <memory>

namespace Platform::Sdk {

AttributionService& AttributionService::Current() {
    Engine& engine = Engine::Current();
    if (AttributionService* installed = engine.FindService<AttributionService>()) return *installed;
    return engine.SetService<AttributionService>(std::make_unique<LocalAttributionService>(engine));
}

LocalAttributionService::LocalAttributionService(Engine& engine) : _engine(engine) {}

// Without a data folder the bare file name is used, relative to the working directory.
std::string LocalAttributionService::FilePath(const Engine& engine) {
    const std::string& folder = engine.DataPath();
    return folder.empty() ? std::string(FileName) : folder + "/" + FileName;
}

std::string LocalAttributionService::UtcText(Clock::TimePoint time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm parts{};
    // Fills the caller's own struct, whereas gmtime would share a static one between threads.
    gmtime_r(&seconds, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

void LocalAttributionService::TrackEvent(const AttributionEvent& event) {
    // The ordered type writes keys in the order they are added here; the plain one would sort
    // them.
    nlohmann::ordered_json line;
    line["name"] = event.Name();
    line["token"] = event.Token();
    nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
    // A repeated key keeps its first place but takes the last value.
    for (const auto& [key, value] : event.CallbackParameters()) parameters[key] = value;
    line["parameters"] = std::move(parameters);
    line["time"] = UtcText(_engine.GetClock().UtcNow());
    AppendLine(_engine, line.dump());
}

void LocalAttributionService::AppendLine(Engine& engine, std::string line) {
    line += '\n';
    std::string path = FilePath(engine);
    // The path and the line are moved into the task, so it needs neither the engine nor the event
    // when it runs.
    Data::BackgroundWriter::Current().Run([path = std::move(path), line = std::move(line)] {
        // Appending never rewrites what earlier runs logged.
        std::FILE* file = std::fopen(path.c_str(), "ab");
        if (!file) {
            Log::Error("analytics: " + path + " cannot be opened for appending");
            return;
        }
        const bool written = std::fwrite(line.data(), 1, line.size(), file) == line.size();
        // Buffered data may fail only when flushed by fclose, so both results count. fclose stands
        // first so that the file is closed even after a short write.
        if (std::fclose(file) != 0 || !written) Log::Error("analytics: an event could not be written to " + path);
    });
}

}  // namespace Platform::Sdk
