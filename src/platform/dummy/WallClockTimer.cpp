// Without a kernel timer on the wall clock: one plain Qt timer to the moment.
// It counts no time the machine sleeps and ignores a clock that is set; it
// looks at the clock when it fires and waits for the rest if it was early.

#include "platform/WallClockTimer.h"

#include <QTimer>

#include <algorithm>
#include <limits>

namespace dayloom {

struct WallClockTimer::Native {
    QTimer timer;
    qint64 systemMsecs = 0;
};

WallClockTimer::WallClockTimer(QObject* parent) : QObject(parent), native_(std::make_unique<Native>())
{
    native_->timer.setSingleShot(true);
    native_->timer.setTimerType(Qt::PreciseTimer);
    connect(&native_->timer, &QTimer::timeout, this, [this] {
        if (QDateTime::currentMSecsSinceEpoch() < native_->systemMsecs)
            armNative(native_->systemMsecs); // an interval beyond what one timer holds
        else
            nativeFired(true);
    });
}

WallClockTimer::~WallClockTimer() = default;

void WallClockTimer::armNative(qint64 systemMsecs)
{
    native_->systemMsecs = systemMsecs;
    const qint64 wait =
        std::clamp<qint64>(systemMsecs - QDateTime::currentMSecsSinceEpoch(), 0, std::numeric_limits<int>::max());
    native_->timer.start(int(wait));
}

void WallClockTimer::disarmNative()
{
    native_->timer.stop();
}

} // namespace dayloom
