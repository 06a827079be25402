#include "game/monetization/AnalyticsTimerService.hpp"

#include "platform/core/Log.hpp"
#include "platform/prefs/PrefsStore.hpp"
#include "platform/scene/Engine.hpp"

#include <cmath>
#include <string>

namespace Morlun::Analytics {

// A repeated call keeps the existing storage, so Begin and an outside caller can both ask for it
// without adding a second OnClear handler.
void AnalyticsTimerService::Init() {
    if (_analitycHandler) return;
    _analitycHandler = std::make_unique<GameData::PPSave::PPGenericStorage<AnalitycData>>(
        "AnalitycTimer", std::make_shared<AnalitycData>());
    // Cleared values start a fresh record; the session that was running is over.
    _analitycHandler->OnClear.Add([this] { _isSessionActive = false; });
}

void AnalyticsTimerService::Begin() {
    if (!_analitycHandler) Init();
    Platform::Log::Info("[AnalyticsTimerService] Begin");
    AnalitycData& data = *_analitycHandler->Value();
    if (data.FirstRunDate == 0) {
        data.FirstRunDate = ToTicks(Platform::Time::UtcNow());
        SaveRecord();
    }
    // Set before SessionStart because OnApplicationPause and the CheckSeconds loop do nothing
    // until it holds.
    _isInitialized = true;
    SessionStart();
    ReportMinutes();
    StartCoroutine(CheckSeconds());
}

void AnalyticsTimerService::OnApplicationPause(bool paused) {
    if (!_isInitialized) return;
    if (paused)
        SessionEnd();
    else
        SessionStart();
}

void AnalyticsTimerService::OnDestroy() {
    Platform::Log::Info("[AnalyticsTimerService] Shutdown");
    SessionEnd();
}

void AnalyticsTimerService::SaveRecord() {
    _analitycHandler->Save();
}

void AnalyticsTimerService::SessionStart() {
    if (_isSessionActive || !_analitycHandler) return;
    Platform::Log::Info("[AnalyticsTimerService] Start");
    AnalitycData& data = *_analitycHandler->Value();
    // Restarting the reference point here keeps the time spent paused out of the next frame's
    // difference.
    _prevTime = static_cast<float>(Platform::Time::UnscaledSeconds());
    _totalTime = data.TotalTimeStorage;
    _lastSessionTime = data.LastSessionTime;
    // The first start (no session ended yet) always counts as a new session.
    bool newSession = data.LastSessionTime == 0;
    if (!newSession) {
        const auto pause = Platform::Time::UtcNow() - FromTicks(data.LastSessionTime);
        // The cast drops partial minutes: a pause of 4 min 59 s gives 4 and continues the session,
        // while 5 min gives 5 and counts a new one.
        newSession = std::chrono::duration_cast<std::chrono::minutes>(pause).count() >= MinSessionPauseMin;
    }
    if (newSession) {
        data.SessionsNum += 1;
        SaveRecord();
        ReportMinutes();
    }
    _isSessionActive = true;
}

void AnalyticsTimerService::SessionEnd() {
    // Pause followed by destruction ends the session once, as the second call finds it inactive.
    if (!_isSessionActive || !_analitycHandler) return;
    Platform::Log::Info("[AnalyticsTimerService] End");
    AnalitycData& data = *_analitycHandler->Value();
    data.TotalTimeStorage = _totalTime;
    data.LastSessionTime = ToTicks(Platform::Time::UtcNow());
    SaveRecord();
    // A paused application may be ended without another frame, and on exit the store has
    // already committed: the session's total goes to disk now.
    Platform::PrefsStore::Current().Commit();
    _isSessionActive = false;
}

void AnalyticsTimerService::ReportMinutes() {
    AnalitycData& data = *_analitycHandler->Value();
    // The stored total may be any number: compared before it is made a whole minute count, so
    // that no value is converted out of the int's range (a negative total counts as minute 0).
    const double minutes = std::trunc(_totalTime / SecondsPerMinute);
    if (!(minutes < MaxTrackingMinutes)) return;
    const int currentMinute = minutes > 0 ? static_cast<int>(minutes) : 0;
    if (currentMinute == data.LastReportedMinutes) return;
    data.LastReportedMinutes = currentMinute;
    SaveRecord();
    OnMinutePassed.Invoke(currentMinute, data.SessionsNum);
    Platform::Log::Info("<color=yellow>ReportMinutes</color> OnMinutePassed minutes = " +
                        std::to_string(currentMinute) + " sessionsNum = " + std::to_string(data.SessionsNum));
}

Platform::Routine AnalyticsTimerService::CheckSeconds() {
    for (;;) {
        Platform::WaitWhile paused([this] { return !_isSessionActive || !_isInitialized; });
        co_await paused;
        const float now = static_cast<float>(Platform::Time::UnscaledSeconds());
        // The time away is played as frames too, but the player was not playing then.
        if (!Platform::Time::PlayingTimeAway()) _totalTime += now - _prevTime;
        _prevTime = now;
        ReportMinutes();
        co_await Platform::NextFrame{};
    }
}

}  // namespace Morlun::Analytics
