// Linked into the widget program's own main() for the footprint benchmark:
// before main() runs, the clock is moved to the same minute of 10 o'clock of
// the coming Wednesday and then runs on, so that bell times and reminders set
// around that hour are in force on any day the benchmark runs, and the minute
// boundaries the widget's countdown follows stay real.
#include "platform/Clock.h"

namespace {

class WednesdayClock : public dayloom::Clock {
public:
    WednesdayClock()
    {
        const QDateTime now = QDateTime::currentDateTime();
        const QDateTime wednesday = now.addDays((Qt::Wednesday - now.date().dayOfWeek() + 7) % 7)
                                        .addSecs(qint64(10 - now.time().hour()) * 3600);
        offset_ = now.secsTo(wednesday);
    }

protected:
    QDateTime currentDateTimeImpl() const override { return QDateTime::currentDateTime().addSecs(offset_); }

private:
    qint64 offset_ = 0;
};

const bool installed = [] {
    dayloom::Clock::setInstance(new WednesdayClock);
    return true;
}();

} // namespace
