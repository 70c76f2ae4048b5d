#pragma once
// A fixed clock for as long as it lives: installs a FixedClock with
// Clock::setInstance and restores the system clock when it goes.

#include "doubles/FixedClock.h"

namespace dayloom {

class ScopedClock {
public:
    explicit ScopedClock(const QDateTime& time) : clock_(new FixedClock(time)) { Clock::setInstance(clock_); }
    ~ScopedClock() { Clock::resetInstance(); }
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

    void setTime(const QDateTime& time) { clock_->setTime(time); }

private:
    FixedClock* clock_; // owned by Clock
};

} // namespace dayloom
