#pragma once
// The one place the widget reads the time. Tests and the screenshot helper
// replace the instance with a clock that says what they need (FixedClock,
// under tests/doubles).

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

} // namespace dayloom
