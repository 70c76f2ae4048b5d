#pragma once
// When the widget window changes, and the refresh that changes it: the
// refresh timer (paused by the dialogs that edit data), the refresh itself
// (the clock, the four data files, the options, the place, the day view),
// and the clock timer armed to the next moment the window changes by the
// clock alone (the day change, the layout hours, the lesson mark and
// countdown), whose bell times go on to the reminders. The weekend's close,
// which the day view asks for, is a quit like "Close" and passes the quit check.
//
// Every step runs through the error reporter: a failure is shown in a
// message box, what the refresh read before it is shown all the same, and the
// program goes on.

#include "data/DataFolder.h"
#include "data/MoodMarks.h"
#include "widget/BellSchedule.h"
#include "widget/DayView.h"
#include "widget/RefreshModel.h"

#include <QDateTime>
#include <QObject>
#include <optional>

class QTimer;
class QWidget;

namespace dayloom {

class WallClockTimer;
class WidgetCommands;
class WidgetPlacement;
class WidgetView;

class WidgetSchedule : public QObject {
    Q_OBJECT

public:
    // Shows what it reads on `view` and `placement`, and closes `window` for
    // the weekend once `commands` let it quit. `moodMarks` is the program's
    // one copy of the mood marks, which the refresh reads smile.dat into.
    // All must outlive this.
    WidgetSchedule(QWidget& window, const DataFolder& folder, MoodMarks& moodMarks, WidgetView& view,
                   WidgetPlacement& placement, WidgetCommands& commands);
    ~WidgetSchedule() override;

    // The refresh: clock, the four data files, options, position, day view.
    void refresh();
    // What the clock timer runs, at each moment the widget changes by the
    // clock alone and whenever the wall clock was set: the day change and the
    // layout hours run a refresh (or, while a dialog holds the refresh of the
    // files, the day's part of it from what the last refresh read); between
    // them the lesson mark and countdown move on.
    void followClock();
    // A repaint's settling: the refresh timer runs again, unless an open
    // dialog holds it (that dialog resumes it when it closes).
    void resume();

    // The refresh timer. Dialogs pause it with stop() and resume it with start().
    QTimer* refreshTimer() const { return refreshTimer_; }

Q_SIGNALS:
    // After every refresh and day change, with the day's bell times (none
    // when zvonki.dat is missing or the refresh failed before it).
    void bellScheduleChanged(const std::optional<BellSchedule>& schedule);

private:
    void refreshSteps();
    // Runs `step`, then shows whatever it got to, before any error is reported.
    template <typename Step>
    void presentAfter(Step step);
    void applyRefresh(const RefreshResult& result);
    void applyView(const RefreshResult& result);
    void apply(const DayOutput& output);
    void setInterval(qint32 value);
    // The day's part of a refresh from what the last refresh read.
    void recomputeDay(const QDateTime& now);
    // After the view changed: the next layout hour, the bells, the schedule.
    void followDay(const QDateTime& now);
    // The lesson mark and countdown at this moment; arms the clock timer.
    void showBells(const QDateTime& now);
    void closeForTheWeekend();

    QWidget& window_;
    QString folder_; // the program folder with a trailing '/'
    MoodMarks& moodMarks_;
    WidgetView& view_;
    WidgetPlacement& placement_;
    WidgetCommands& commands_;
    QTimer* refreshTimer_ = nullptr; // "Timer1"
    // "clockTimer": the single-shot timer armed to the next moment the widget
    // changes by the clock: the next layout hour or day change, or sooner the
    // next step of the lesson mark and countdown. Armed whatever the refresh
    // interval.
    WallClockTimer* clockTimer_ = nullptr;

    std::optional<BellSchedule> bells_;
    // What the last refresh that got as far as urok.dat read, for the day's
    // part while the files are not read.
    std::optional<DayInputs> dayInputs_;
    // When the day view next changes by the clock, and the moment it was
    // computed for (a clock set back before it asks for a new one).
    QDateTime viewChangeAt_;
    QDateTime viewComputedAt_;

    // State that outlives a refresh.
    qint32 weekParity_ = 0;
    WeekendDisplay weekend_ = WeekendDisplay::Show;
    // The refresh interval last applied in milliseconds; 0 or less: no periodic refresh.
    qint32 intervalMs_ = 1000;
    Layout layout_ = Layout::TwoDay;
    bool closeRequested_ = false;
};

} // namespace dayloom
