#pragma once
// One refresh of the widget without the window: the clock and the four data
// files in, what the widget is to show out. Qt Core only, so it runs and is
// tested without a display; the window only applies the result.
//
// The reads run in the widget's order (clock, smile.dat, opt.dat, poz.cfg,
// urok.dat, then the two optional files nedelya.dat and zvonki.dat) and each value lands in the result as soon as it is
// read: when a read fails, the result holds everything before it and the window shows that much before it reports the
// failure. The optional files come last and fail late: a malformed one leaves the widget as it is without that file and
// its error is reported after the day view is complete.

#include "data/BellTimes.h"
#include "data/LessonTable.h"
#include "data/MoodMarks.h"
#include "data/Options.h"
#include "data/SchoolYear.h"
#include "io/Errors.h"
#include "widget/BellSchedule.h"
#include "widget/DayView.h"

#include <QDateTime>
#include <QString>
#include <array>
#include <optional>

namespace dayloom {

// What a refresh read that the day's part needs again when the clock moves on
// while the files are not read (a dialog holds the refresh): the day changes,
// the layout hours come and the bell times go on from these.
struct DayInputs {
    LessonTable table;
    qint32 weekParity = 0;
    WeekendDisplay weekend = WeekendDisplay::Show;
    std::optional<SchoolYear> year; // nedelya.dat, when it was read
    std::optional<BellTimes> times; // zvonki.dat, when it was read
};

struct RefreshResult {
    int weekday = 0; // Qt::DayOfWeek of the date, 1 Monday .. 7 Sunday (its name: weekdayName)
    int hour = 0;
    QString hourCaption; // two digits, shown in the upper lessons until the day view fills them

    // opt.dat, as far as it was read: the stored colours in the order of
    // kColourFields, then the rest.
    std::array<std::optional<qint32>, kColourCount> colours;
    std::optional<qint32> intervalSeconds;
    std::optional<qint32> weekParity;
    std::optional<qint32> opacity; // 0..255
    std::optional<WeekendDisplay> weekend;

    // poz.cfg, as far as it was read.
    std::optional<qint32> left;
    std::optional<qint32> top;

    // Set once urok.dat was read; holds its own failure, if any.
    std::optional<DayView> view;

    // The week the day view used when nedelya.dat gave it (it then replaces
    // the stored week for the widget; the stored one stays weekParity).
    std::optional<qint32> weekFromDate;
    // Today's lessons at their bell times, when zvonki.dat is there.
    std::optional<BellSchedule> bells;

    // Set once urok.dat was read.
    std::optional<DayInputs> inputs;
};

// The module state a refresh starts from: what earlier refreshes read.
struct RefreshState {
    qint32 weekParity = 0;
    WeekendDisplay weekend = WeekendDisplay::Show;
};

// Fills `result` step by step; throws the first read failure as the data
// readers report it, with everything before it already in `result`. `marks` is the
// program's one set of mood marks and takes smile.dat's values as they are
// read. `folder` ends with '/'.
void runRefresh(const QString& folder, const QDateTime& now, const RefreshState& state, MoodMarks& marks,
                RefreshResult& result);

// The day's part of a refresh from what an earlier one read: weekday, hour,
// week, bell times and day view at `now`. Throws nothing: a lesson line the
// table lacks is the view's failure, and the one returned when today's
// lessons could not be placed at the bell times.
std::optional<ListError> computeDay(const QDateTime& now, const DayInputs& inputs, const MoodMarks& marks,
                                    RefreshResult& result);

// The first moment after `now` at which the day view changes with the clock
// alone: 6:00 and 14:00 (the layout), 8:00 and 16:00 (the week progress), the
// end of the day's last lesson when a second shift keeps the two-day layout
// longer, and the day change at midnight. Never invalid: a moment the clock
// skips gives the first one after it.
QDateTime nextViewChange(const QDateTime& now, const std::optional<BellSchedule>& bells);

} // namespace dayloom
