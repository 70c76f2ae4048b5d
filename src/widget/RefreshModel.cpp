#include "widget/RefreshModel.h"

#include "data/BellTimesFile.h"
#include "data/DataFiles.h"
#include "data/LessonTable.h"
#include "data/OptionsFile.h"
#include "data/WeekAnchorFile.h"

#include <QLocale>

namespace dayloom {

void runRefresh(const QString& folder, const QDateTime& now, const RefreshState& state, MoodMarks& marks,
                RefreshResult& result)
{
    result.weekday = QLocale(QLocale::Russian).toString(now.date(), QStringLiteral("dddd"));
    result.hourCaption = now.toString(QStringLiteral("hh"));
    result.hour = result.hourCaption.toInt();

    readMoodMarks(folder + QLatin1String(files::kMoodMarks), marks);

    readOptions(folder + QLatin1String(files::kOptions), OptionField::Weekend,
                [&result](OptionField field, qint32 value) {
                    switch (field) {
                    case OptionField::Interval: result.intervalSeconds = value; break;
                    case OptionField::WeekParity: result.weekParity = value; break;
                    case OptionField::Opacity: result.opacity = value & 0xFF; break;
                    case OptionField::Weekend:
                        // Any other value leaves the display as it was.
                        if (value == 0)
                            result.weekend = WeekendDisplay::Show;
                        else if (value == 1)
                            result.weekend = WeekendDisplay::Close;
                        break;
                    case OptionField::Autostart: break; // the settings dialog's alone
                    default: result.colours[size_t(field)] = value;
                    }
                });

    readPosition(folder + QLatin1String(files::kPosition), [&result](PositionField field, qint32 value) {
        (field == PositionField::Left ? result.left : result.top) = value;
    });

    const LessonTable table = LessonTable::read(folder + QLatin1String(files::kLessons));

    // A malformed optional file is reported once the widget shows everything
    // it would show without that file.
    std::exception_ptr lateFailure;
    qint32 week = result.weekParity.value_or(state.weekParity);
    std::optional<SchoolYear> year;
    try {
        year = WeekAnchorFile::read(folder + QLatin1String(WeekAnchorFile::kName));
    } catch (...) {
        lateFailure = std::current_exception();
    }
    // Each block takes the week of the day it shows: on Sunday evening
    // tomorrow's Monday may belong to the other week.
    DayViewInput input{result.weekday, result.hour, week, result.weekend.value_or(state.weekend), {}, {}};
    std::optional<SchoolDay> today;
    if (year) {
        today = year->dayOn(now.date());
        week = today->week;
        result.weekFromDate = week;
        input.weekParity = week;
        input.today = today;
        input.tomorrow = year->dayOn(now.date().addDays(1));
    }
    result.view = computeDayView(input, table, marks);

    try {
        if (const auto times = BellTimesFile::read(folder + QLatin1String(BellTimesFile::kName))) {
            result.bells = today ? BellSchedule::asGiven(*times, now.date(), BellSchedule::lessonsOf(table, *today))
                                 : BellSchedule(*times, now.date(), BellSchedule::lessonsOf(table, week, now.date()));
        }
    } catch (...) {
        if (!lateFailure)
            lateFailure = std::current_exception();
    }
    if (lateFailure)
        std::rethrow_exception(lateFailure);
}

} // namespace dayloom
