#include "platform/WallClockTimer.h"

namespace dayloom {

void WallClockTimer::start(const QDateTime& deadline, const QDateTime& now)
{
    if (!deadline.isValid() || !now.isValid()) {
        stop();
        return;
    }
    deadline_ = deadline;
    active_ = true;
    // The caller's clock may be a test's; its distance to the deadline is
    // laid onto the system's clock. With the system's clock the reading
    // below is a moment later than `now`, so the timer is never early.
    armNative(QDateTime::currentMSecsSinceEpoch() + now.msecsTo(deadline));
}

void WallClockTimer::stop()
{
    deadline_ = QDateTime();
    active_ = false;
    disarmNative();
}

void WallClockTimer::nativeFired(bool expired)
{
    if (!active_)
        return;
    if (expired)
        active_ = false;
    Q_EMIT timeout();
}

} // namespace dayloom
