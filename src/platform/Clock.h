#pragma once
// The one place the programs read the time: the widget, its dialogs, the
// timetable exchange and the updater. Tests, benchmarks and the screenshot
// helper replace the instance with a clock that says what they need
// (FixedClock, under tests/doubles); a wall-clock timer is armed with the
// time read here (WallClockTimer::start takes it as `now`).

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
