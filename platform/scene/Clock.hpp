#pragma once

#include <chrono>

namespace Platform {

// Every clock the game reads comes from here, so tests and headless runs control time.
class Clock {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    virtual ~Clock() = default;
    virtual TimePoint UtcNow() const = 0;
    // Local wall time expressed as a time point (UTC plus the local offset).
    virtual TimePoint LocalNow() const = 0;
    // Called by the frame loop with each frame's real time step.
    virtual void OnFrame(double realDeltaSeconds) { (void)realDeltaSeconds; }
    // Whether the time it tells is the real date: only then may it be kept for a later run to
    // compare with (when the player was last seen). A fixed clock's date means nothing outside
    // its own run.
    virtual bool IsWallClock() const { return false; }
};

// The machine's clocks.
class SystemClock final : public Clock {
public:
    TimePoint UtcNow() const override;
    TimePoint LocalNow() const override;
    bool IsWallClock() const override { return true; }
};

// A clock that only the frame loop advances: headless runs and tests. Starts at a fixed moment
// unless told otherwise, so a run with a seed is repeatable.
class ManualClock final : public Clock {
public:
    // 2026-01-01 00:00:00 UTC.
    static constexpr long long kDefaultEpochSeconds = 1767225600LL;

    explicit ManualClock(TimePoint start = TimePoint(std::chrono::seconds(kDefaultEpochSeconds)),
                         std::chrono::minutes utcOffset = std::chrono::minutes(0))
        : _utc(start), _offset(utcOffset) {}

    TimePoint UtcNow() const override { return _utc; }
    TimePoint LocalNow() const override { return _utc + _offset; }
    void OnFrame(double realDeltaSeconds) override { Advance(realDeltaSeconds); }
    bool IsWallClock() const override { return _standsForWallClock; }
    // For tests of what a run does with the real date: the set time is taken as the date.
    void StandForWallClock(bool stands) { _standsForWallClock = stands; }

    void Advance(double seconds) {
        _carry += seconds;
        auto whole = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::duration<double>(_carry));
        _utc += std::chrono::duration_cast<TimePoint::duration>(whole);
        _carry -= std::chrono::duration<double>(whole).count();
    }
    void Set(TimePoint utc) { _utc = utc; }
    void SetUtcOffset(std::chrono::minutes offset) { _offset = offset; }

private:
    TimePoint _utc;
    std::chrono::minutes _offset;
    double _carry = 0;
    bool _standsForWallClock = false;
};

}  // namespace Platform
