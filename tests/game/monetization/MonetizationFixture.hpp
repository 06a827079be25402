#pragma once

#include "game/monetization/AnalyticsTimerService.hpp"
#include "game/monetization/AttributionEventSender.hpp"
#include "platform/data/BackgroundWriter.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/sdk/AttributionService.hpp"
#include "tests/support/TestWorld.hpp"

#include <nlohmann/json.hpp>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace MonetizationTesting {

inline std::shared_ptr<const Platform::Sdk::SdkSettings> ProjectSettings() {
    auto settings = Platform::Sdk::SdkSettings::LoadFile(Platform::Testing::SourcePath("assets/data/SdkSettings.json"));
    if (!settings) throw std::runtime_error(settings.Error());
    return std::make_shared<const Platform::Sdk::SdkSettings>(std::move(settings).Value());
}

// The analytics lines written so far (waits for the background writer first).
inline std::vector<nlohmann::ordered_json> AnalyticsLines(const Platform::Testing::TestWorld& world) {
    Platform::Data::BackgroundWriter::Current().WaitAll();
    std::vector<nlohmann::ordered_json> lines;
    std::ifstream file(world.DataDir() + "/" + Platform::Sdk::LocalAttributionService::FileName);
    std::string line;
    while (std::getline(file, line)) lines.push_back(nlohmann::ordered_json::parse(line));
    return lines;
}

inline std::vector<nlohmann::ordered_json> LinesNamed(const Platform::Testing::TestWorld& world,
                                                      const std::string& name) {
    std::vector<nlohmann::ordered_json> named;
    for (auto& line : AnalyticsLines(world))
        if (line["name"] == name) named.push_back(line);
    return named;
}

// The analytics object as the scene has it: the timer and the sender on one object.
struct AnalyticsRig {
    Morlun::Analytics::AnalyticsTimerService* timer = nullptr;
    Morlun::Analytics::AttributionEventSender* sender = nullptr;

    static AnalyticsRig Create(bool init = true) {
        AnalyticsRig rig;
        Platform::GameObject& object = Platform::GameObject::Create("Analytics");
        rig.timer = &object.AddComponent<Morlun::Analytics::AnalyticsTimerService>();
        rig.sender = &object.AddComponent<Morlun::Analytics::AttributionEventSender>();
        rig.sender->timerService = Platform::Ref<Morlun::Analytics::AnalyticsTimerService>(rig.timer);
        rig.sender->sdkSettings = ProjectSettings();
        if (init) rig.sender->Init();
        return rig;
    }
};

}  // namespace MonetizationTesting
