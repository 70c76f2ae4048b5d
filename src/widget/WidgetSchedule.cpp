#include "widget/WidgetSchedule.h"

#include "platform/Clock.h"
#include "platform/WallClockTimer.h"
#include "ui/ErrorReporter.h"
#include "widget/WidgetCommands.h"
#include "widget/WidgetPlacement.h"
#include "widget/WidgetView.h"

#include <QTimer>
#include <QWidget>
#include <limits>

namespace dayloom {

WidgetSchedule::WidgetSchedule(QWidget& window, const DataFolder& folder, MoodMarks& moodMarks, WidgetView& view,
                               WidgetPlacement& placement, WidgetCommands& commands)
    : QObject(&window)
    , window_(window)
    , folder_(folder.path() + QLatin1Char('/'))
    , moodMarks_(moodMarks)
    , view_(view)
    , placement_(placement)
    , commands_(commands)
{
    refreshTimer_ = new QTimer(this);
    refreshTimer_->setObjectName(QStringLiteral("Timer1"));
    refreshTimer_->setInterval(1000);
    connect(refreshTimer_, &QTimer::timeout, this, [this] {
        if (intervalMs_ > 0)
            refresh();
    });
    clockTimer_ = new WallClockTimer(this);
    clockTimer_->setObjectName(QStringLiteral("clockTimer"));
    connect(clockTimer_, &WallClockTimer::timeout, this, &WidgetSchedule::followClock);
}

WidgetSchedule::~WidgetSchedule() = default;

template <typename Step>
void WidgetSchedule::presentAfter(Step step)
{
    guarded([this, &step] {
        // Whatever the step got to, the window shows it before any error is reported.
        struct PresentOnExit {
            WidgetSchedule* schedule;
            ~PresentOnExit() { schedule->view_.present(schedule->placement_); }
        } presentOnExit{this};
        step();
    });
}

void WidgetSchedule::resume()
{
    if (!refreshTimer_->isActive() && !commands_.holdsRefresh())
        refreshTimer_->start();
}

// ---- the refresh ----------------------------------------------------------

void WidgetSchedule::refresh()
{
    closeRequested_ = false;
    presentAfter([this] { refreshSteps(); });
    if (closeRequested_) {
        closeRequested_ = false;
        closeForTheWeekend();
    }
}

void WidgetSchedule::closeForTheWeekend()
{
    // The weekend's close is a quit like "Close": unsaved edits are asked about first.
    if (commands_.mayQuit())
        window_.close();
}

void WidgetSchedule::refreshSteps()
{
    window_.lower();
    const QDateTime now = Clock::currentDateTime();
    RefreshResult result;
    std::exception_ptr readFailure;
    try {
        runRefresh(folder_, now, {weekParity_, weekend_}, moodMarks_, result);
    } catch (...) {
        readFailure = std::current_exception();
    }
    // What was read before a failure takes effect all the same; a failure of
    // the day view itself is the one reported.
    bells_ = result.bells;
    if (result.inputs)
        dayInputs_ = std::move(result.inputs);
    try {
        applyRefresh(result);
    } catch (...) {
        readFailure = std::current_exception();
    }
    followDay(now);
    if (readFailure)
        std::rethrow_exception(readFailure);
}

void WidgetSchedule::applyRefresh(const RefreshResult& result)
{
    view_.showDate(result);
    view_.showOptions(result);
    if (result.intervalSeconds)
        setInterval(*result.intervalSeconds);
    if (result.weekParity)
        weekParity_ = *result.weekParity;
    if (result.weekend)
        weekend_ = *result.weekend;
    placement_.takeStoredPlace(result);
    applyView(result);
}

void WidgetSchedule::applyView(const RefreshResult& result)
{
    if (!result.view)
        return;
    for (const DayOutput& output : result.view->outputs)
        apply(output);
    if (result.view->failure)
        throw *result.view->failure;
}

void WidgetSchedule::apply(const DayOutput& output)
{
    if (std::holds_alternative<view::CloseRequest>(output)) {
        closeRequested_ = true;
        return;
    }
    if (const auto* choice = std::get_if<view::LayoutChoice>(&output)) {
        layout_ = choice->layout;
        placement_.followLayout(choice->layout);
    }
    view_.show(output);
}

void WidgetSchedule::setInterval(qint32 value)
{
    // Seconds to milliseconds in 32 bits, wrapping as the stored format always
    // has. A product of 0 or less means no periodic refresh; the timer is then
    // parked on its longest interval, so a resume by a dialog or a repaint does
    // not make it fire either.
    const qint32 ms = qint32(quint32(value) * 1000u);
    if (ms == intervalMs_)
        return; // the running countdown goes on
    intervalMs_ = ms;
    refreshTimer_->setInterval(ms > 0 ? ms : std::numeric_limits<int>::max());
}

// ---- the clock's events ---------------------------------------------------

void WidgetSchedule::followClock()
{
    const QDateTime now = Clock::currentDateTime();
    // The layout hour or the day change has come, or the clock was set back
    // before the view's moment: the view changes.
    if (!viewChangeAt_.isValid() || now >= viewChangeAt_ || now < viewComputedAt_) {
        if (refreshTimer_->isActive()) {
            refresh();
            return;
        }
        // A dialog holds the refresh of the files, not the day: the next
        // morning's lessons, marks and reminders still come.
        presentAfter([this, now] { recomputeDay(now); });
        return;
    }
    guarded([this, now] {
        showBells(now);
        view_.present(placement_);
    });
}

void WidgetSchedule::recomputeDay(const QDateTime& now)
{
    if (!dayInputs_) {
        followDay(now); // no refresh got as far as the lessons: nothing to show anew
        return;
    }
    RefreshResult result;
    // Today's lessons that do not fit the bell times were reported by the
    // refresh that read them.
    (void)computeDay(now, *dayInputs_, moodMarks_, result);
    bells_ = result.bells;
    view_.showDate(result);
    std::exception_ptr failure;
    try {
        applyView(result);
    } catch (...) {
        failure = std::current_exception();
    }
    // The weekend's close waits for the refresh that the closing dialog runs:
    // the program does not end under a dialog the student is editing in.
    closeRequested_ = false;
    followDay(now);
    if (failure)
        std::rethrow_exception(failure);
}

void WidgetSchedule::followDay(const QDateTime& now)
{
    viewChangeAt_ = nextViewChange(now, bells_);
    viewComputedAt_ = now;
    showBells(now);
    Q_EMIT bellScheduleChanged(bells_);
}

void WidgetSchedule::showBells(const QDateTime& now)
{
    // Only the two-day layout shows today's lessons, in the upper block.
    BellStatus status;
    if (bells_ && layout_ == Layout::TwoDay)
        status = bells_->statusAt(now);
    view_.showBells(status);
    // One timer to the wall-clock moment of the next change: the countdown's
    // next step, or the view's next layout hour or day change.
    QDateTime next = viewChangeAt_;
    const bool shown = status.phase != BellStatus::Phase::Idle;
    if (shown && status.nextChange.isValid() && (!next.isValid() || status.nextChange < next))
        next = status.nextChange;
    clockTimer_->start(next, now);
}

} // namespace dayloom
