#pragma once
// The one place the widget reads the time. Tests and the screenshot helper
// replace the instance with a clock that says what they need.

#include <QDateTime>

namespace dayloom {

class Clock {
public:
    virtual ~Clock();

    // Local date and time, from the installed instance.
    static QDateTime currentDateTime();

    // Takes ownership; nullptr restores the system clock.
    static void setInstance(Clock* clock);
    static void resetInstance() { setInstance(nullptr); }

protected:
    virtual QDateTime currentDateTimeImpl() const;
};

// A clock that stands still at the time it was given.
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
