#pragma once
// A clock that stands still at the time it was given: for tests, benchmarks
// and the screenshot helper, installed with Clock::setInstance.

#include "platform/Clock.h"

namespace dayloom {

class FixedClock : public Clock {
public:
    explicit FixedClock(QDateTime time) : time_(std::move(time)) {}
    void setTime(const QDateTime& time) { time_ = time; }

protected:
    QDateTime currentDateTimeImpl() const override { return time_; }

private:
    QDateTime time_;
};

} // namespace dayloom
