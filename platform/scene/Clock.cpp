/*
 * Reads the machine's clock, as UTC and shifted to local wall time.
 */
#include "platform/scene/Clock.hpp"

#include <ctime>

namespace Platform {

Clock::TimePoint SystemClock::UtcNow() const {
    return std::chrono::system_clock::now();
}

Clock::TimePoint SystemClock::LocalNow() const {
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    std::tm utc{};
#if defined(_WIN32)
    localtime_s(&local, &t);
    gmtime_s(&utc, &t);
#else
    localtime_r(&t, &local);
    gmtime_r(&t, &utc);
#endif
    // Both are converted as standard time, so their difference is the offset: 14:00 local against
    // 12:00 UTC gives 7200 seconds.
    local.tm_isdst = 0;
    utc.tm_isdst = 0;
    auto offset = std::mktime(&local) - std::mktime(&utc);
    return now + std::chrono::seconds(offset);
}

}  // namespace Platform
