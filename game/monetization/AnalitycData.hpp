#pragma once

#include "platform/scene/Clock.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>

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
namespace Detail {

// One field of the stored record. A missing (or null) field keeps its default, so older texts
// still read; a field of the wrong kind or out of its type's range makes the whole text
// unreadable (a JSON type error), instead of being converted into nonsense.
template <typename T>
void ReadField(const nlohmann::json& object, const char* key, T& out) {
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) return;
    const nlohmann::json& value = *found;
    if constexpr (std::is_integral_v<T>) {
        bool fits = false;
        if (value.is_number_unsigned()) {
            fits = value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<T>::max());
        } else if (value.is_number_integer()) {
            const int64_t number = value.get<int64_t>();
            fits = number >= static_cast<int64_t>(std::numeric_limits<T>::min()) &&
                   number <= static_cast<int64_t>(std::numeric_limits<T>::max());
        }
        if (!fits) {
            throw nlohmann::json::type_error::create(302, std::string(key) + " must be a whole number in range",
                                                     &object);
        }
        out = value.get<T>();
    } else {
        if (!value.is_number())
            throw nlohmann::json::type_error::create(302, std::string(key) + " must be a number", &object);
        out = value.get<T>();
    }
}

}  // namespace Detail

inline void to_json(nlohmann::json& json, const AnalitycData& data) {
    json = nlohmann::json{{"FirstRunDate", data.FirstRunDate},
                          {"TotalTimeStorage", data.TotalTimeStorage},
                          {"LastReportedMinutes", data.LastReportedMinutes},
                          {"SessionsNum", data.SessionsNum},
                          {"LastSessionTime", data.LastSessionTime}};
}

inline void from_json(const nlohmann::json& json, AnalitycData& data) {
    if (!json.is_object()) throw nlohmann::json::type_error::create(302, "the record must be an object", &json);
    AnalitycData read;
    Detail::ReadField(json, "FirstRunDate", read.FirstRunDate);
    Detail::ReadField(json, "TotalTimeStorage", read.TotalTimeStorage);
    Detail::ReadField(json, "LastReportedMinutes", read.LastReportedMinutes);
    Detail::ReadField(json, "SessionsNum", read.SessionsNum);
    Detail::ReadField(json, "LastSessionTime", read.LastSessionTime);
    data = read;
}

// Ticks are 100-nanosecond units since 0001-01-01 00:00 UTC.
constexpr int64_t kTicksAtUnixEpoch = 621355968000000000LL;
inline int64_t ToTicks(Platform::Clock::TimePoint time) {
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10000000>>;
    return kTicksAtUnixEpoch + std::chrono::duration_cast<Ticks>(time.time_since_epoch()).count();
}
// Times before 1970 are read as 1970 (no stored time is that early), and times past the clock's
// range as its last moment (a stored time from a clock set far ahead must not overflow).
inline Platform::Clock::TimePoint FromTicks(int64_t ticks) {
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10000000>>;
    using Duration = Platform::Clock::TimePoint::duration;
    if (ticks < kTicksAtUnixEpoch) ticks = kTicksAtUnixEpoch;
    // The clock's whole range in ticks, in floating point: its unit may be finer than a tick
    // (nanoseconds) or coarser (microseconds), and either conversion of its maximum to ticks in
    // whole numbers could overflow.
    const long double range = std::chrono::duration<long double, Ticks::period>(Duration::max()).count();
    if (static_cast<long double>(ticks - kTicksAtUnixEpoch) >= range) return Platform::Clock::TimePoint::max();
    return Platform::Clock::TimePoint(
        std::chrono::duration_cast<Platform::Clock::TimePoint::duration>(Ticks(ticks - kTicksAtUnixEpoch)));
}

}  // namespace Morlun::Analytics
