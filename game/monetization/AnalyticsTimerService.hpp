#pragma once

#include "game/monetization/AnalitycData.hpp"
#include "game/persistence/PPGenericStorage.hpp"
#include "platform/core/Event.hpp"
#include "platform/scene/Component.hpp"

#include <memory>

namespace Morlun::Analytics {

// Measures the player's total play time over all sessions in real seconds (the game-speed boost
// does not make it run faster, a paused application and the time away played on start do not
// count), counts sessions, and raises
// OnMinutePassed whenever the whole number of played minutes changes.
class AnalyticsTimerService final : public Platform::ComponentBase<AnalyticsTimerService> {
public:
    static constexpr int SecondsPerMinute = 60;
    static constexpr int MinSessionPauseMin = 5;
    static constexpr int MaxTrackingMinutes = 600;

    Platform::Event<int, int> OnMinutePassed;  // currentMinute, sessionNum

    int CompletedMinuts() const { return _analitycHandler ? _analitycHandler->Value()->LastReportedMinutes : 0; }
    int CurrentSessionNum() const { return _analitycHandler ? _analitycHandler->Value()->SessionsNum : 0; }
    const AnalitycData* Data() const { return _analitycHandler ? _analitycHandler->Value().get() : nullptr; }
    bool IsSessionActive() const { return _isSessionActive; }

    void Init();
    void Begin();
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    void SessionStart();
    void SessionEnd();
    void ReportMinutes();
    void SaveRecord();
    Platform::Routine CheckSeconds();

    std::unique_ptr<GameData::PPSave::PPGenericStorage<AnalitycData>> _analitycHandler;
    double _totalTime = 0;
    float _prevTime = 0;
    int64_t _lastSessionTime = 0;
    bool _isSessionActive = false;
    bool _isInitialized = false;
};

}  // namespace Morlun::Analytics
