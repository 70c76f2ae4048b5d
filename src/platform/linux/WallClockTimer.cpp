// Linux: a timerfd on CLOCK_REALTIME with an absolute expiry. The kernel
// fires it when the wall clock reaches the moment, also when that happened
// during a suspend; TFD_TIMER_CANCEL_ON_SET makes a read fail with ECANCELED
// when the clock is set, so the owner can look at the clock again.

#include "platform/WallClockTimer.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <sys/timerfd.h>
#include <unistd.h>

namespace dayloom {

struct WallClockTimer::Native {
    int fd = -1;
    QSocketNotifier* notifier = nullptr;
};

WallClockTimer::WallClockTimer(QObject* parent) : QObject(parent), native_(std::make_unique<Native>())
{
    native_->fd = ::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (native_->fd < 0)
        qFatal("timerfd_create failed: %s", strerror(errno)); // only without the kernel's timerfd (before 2.6.25)
    native_->notifier = new QSocketNotifier(qintptr(native_->fd), QSocketNotifier::Read, this);
    connect(native_->notifier, &QSocketNotifier::activated, this, [this] {
        std::uint64_t expirations = 0;
        const ssize_t n = ::read(native_->fd, &expirations, sizeof expirations);
        if (n == ssize_t(sizeof expirations))
            nativeFired(true);
        else if (n < 0 && errno == ECANCELED)
            nativeFired(false);
    });
}

WallClockTimer::~WallClockTimer()
{
    delete native_->notifier;
    ::close(native_->fd);
}

void WallClockTimer::armNative(qint64 systemMsecs)
{
    itimerspec deadline{};
    // Zero would disarm it: a moment long past is 1 ns after the epoch.
    if (systemMsecs <= 0) {
        deadline.it_value.tv_nsec = 1;
    } else {
        deadline.it_value.tv_sec = time_t(systemMsecs / 1000);
        deadline.it_value.tv_nsec = long(systemMsecs % 1000) * 1000000L;
    }
    ::timerfd_settime(native_->fd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &deadline, nullptr);
}

void WallClockTimer::disarmNative()
{
    const itimerspec off{};
    ::timerfd_settime(native_->fd, 0, &off, nullptr);
    // An expiry that is waiting to be read belongs to the old deadline.
    std::uint64_t expirations = 0;
    (void)!::read(native_->fd, &expirations, sizeof expirations);
}

} // namespace dayloom
