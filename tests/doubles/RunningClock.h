#pragma once
// A clock that runs on from the time it was given as the system's does: for
// tests of timers armed on the wall clock, installed with Clock::setInstance.

#include "platform/Clock.h"

#include <QElapsedTimer>

namespace dayloom {

class RunningClock : public Clock {
public:
    explicit RunningClock(QDateTime start) : start_(std::move(start)) { elapsed_.start(); }

protected:
    QDateTime currentDateTimeImpl() const override { return start_.addMSecs(elapsed_.elapsed()); }

private:
    QDateTime start_;
    QElapsedTimer elapsed_;
};

} // namespace dayloom
