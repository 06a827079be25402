#pragma once

#include "platform/scene/Clock.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>

namespace Morlun::Analytics {

// The play-time record, kept as JSON under the preference key "AnalitycTimer".
struct AnalitycData {
    int64_t FirstRunDate = 0;     // UTC ticks of the first start; 0 until set
    double TotalTimeStorage = 0;  // seconds of play, written when a session ends
    int LastReportedMinutes = 0;  // the completed minutes everything reads
    int SessionsNum = 0;
    int64_t LastSessionTime = 0;  // UTC ticks at the end of the last session; 0 until set

    int CompareTo(const AnalitycData& other) const {
        return TotalTimeStorage == other.TotalTimeStorage && LastReportedMinutes == other.LastReportedMinutes ? 0 : 1;
    }
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(AnalitycData, FirstRunDate, TotalTimeStorage, LastReportedMinutes,
                                                SessionsNum, LastSessionTime)

// Ticks are 100-nanosecond units since 0001-01-01 00:00 UTC.
constexpr int64_t kTicksAtUnixEpoch = 621355968000000000LL;
inline int64_t ToTicks(Platform::Clock::TimePoint time) {
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10000000>>;
    return kTicksAtUnixEpoch + std::chrono::duration_cast<Ticks>(time.time_since_epoch()).count();
}
// Times before 1970 are read as 1970 (no stored time is that early).
inline Platform::Clock::TimePoint FromTicks(int64_t ticks) {
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10000000>>;
    if (ticks < kTicksAtUnixEpoch) ticks = kTicksAtUnixEpoch;
    return Platform::Clock::TimePoint(
        std::chrono::duration_cast<Platform::Clock::TimePoint::duration>(Ticks(ticks - kTicksAtUnixEpoch)));
}

}  // namespace Morlun::Analytics
