#pragma once
// A single-shot timer armed to a moment of the wall clock rather than to an
// interval. An interval timer counts on a clock that stands still while the
// machine sleeps and ignores a clock that is set, so a lesson reminder or the
// day change would come late by the length of the sleep; this one fires when
// the wall clock reaches the moment, after a suspend or a clock change too.
// Nothing runs in between: one kernel timer (Linux: a CLOCK_REALTIME timerfd)
// or, where there is none, one plain Qt timer (which then does count a sleep).

#include <QDateTime>
#include <QObject>

#include <memory>

namespace dayloom {

class WallClockTimer : public QObject {
    Q_OBJECT

public:
    explicit WallClockTimer(QObject* parent = nullptr);
    ~WallClockTimer() override;

    // Arms the timer for `deadline` on a clock that reads `now` at this very
    // moment: the system's own clock, or a test's, which is then taken as
    // running alongside it. A deadline that has passed fires at once (through
    // the event loop); arming again replaces the deadline. An invalid
    // deadline stops the timer.
    void start(const QDateTime& deadline, const QDateTime& now);
    void stop();

    bool isActive() const { return active_; }
    // As given to start(); invalid while stopped.
    QDateTime deadline() const { return deadline_; }

Q_SIGNALS:
    // The deadline came, or the wall clock was set while the timer was armed
    // (the deadline may then still be ahead, or long past). Either way the
    // owner looks at the clock and arms the timer again for what is next.
    void timeout();

private:
    struct Native;
    void armNative(qint64 systemMsecs);
    void disarmNative();
    void nativeFired(bool expired);

    std::unique_ptr<Native> native_;
    QDateTime deadline_;
    bool active_ = false;
};

} // namespace dayloom
