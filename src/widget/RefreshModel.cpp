#include "widget/RefreshModel.h"

#include "data/BellTimesFile.h"
#include "data/DataFiles.h"
#include "data/LessonTable.h"
#include "data/OptionsFile.h"
#include "data/SchoolYearFile.h"

namespace dayloom {

namespace {

// One value of opt.dat into the result, as the widget reads it.
void takeOption(const Options& options, OptionField field, RefreshResult& result)
{
    switch (field) {
    case OptionField::Interval: result.intervalSeconds = options.interval.toInt(); break;
    case OptionField::WeekParity: result.weekParity = options.weekParity; break;
    case OptionField::Opacity: result.opacity = options.opacity & 0xFF; break;
    case OptionField::Weekend:
        // Any other value leaves the display as it was.
        if (options.weekend == 0)
            result.weekend = WeekendDisplay::Show;
        else if (options.weekend == 1)
            result.weekend = WeekendDisplay::Close;
        break;
    case OptionField::Autostart: break;
    default: result.colours[size_t(colourIndex(field))] = options.*optionRow(field).number;
    }
}

} // namespace

void runRefresh(const QString& folder, const QDateTime& now, const RefreshState& state, MoodMarks& marks,
                RefreshResult& result)
{
    result.weekday = now.date().dayOfWeek();
    result.hourCaption = now.toString(QStringLiteral("hh"));
    result.hour = result.hourCaption.toInt();

    readMoodMarks(folder + QLatin1String(files::kMoodMarks), marks);

    // The autostart choice, the last field, is the settings dialog's alone.
    Options options;
    readOptions(folder + QLatin1String(files::kOptions), OptionField::Weekend, options,
                [&result, &options](OptionField field) { takeOption(options, field, result); });

    readPosition(folder + QLatin1String(files::kPosition), [&result](PositionField field, qint32 value) {
        (field == PositionField::Left ? result.left : result.top) = value;
    });

    LessonTable table = LessonTable::read(folder + QLatin1String(files::kLessons));
    DayInputs& inputs = result.inputs.emplace();
    inputs.table = std::move(table);
    inputs.weekParity = result.weekParity.value_or(state.weekParity);
    inputs.weekend = result.weekend.value_or(state.weekend);

    // A malformed optional file is reported once the widget shows everything
    // it would show without that file.
    std::exception_ptr lateFailure;
    try {
        inputs.year = SchoolYearFile::read(folder + QLatin1String(SchoolYearFile::kName));
    } catch (...) {
        lateFailure = std::current_exception();
    }
    try {
        inputs.times = BellTimesFile::read(folder + QLatin1String(BellTimesFile::kName));
    } catch (...) {
        if (!lateFailure)
            lateFailure = std::current_exception();
    }
    if (const auto failure = computeDay(now, inputs, marks, result); failure && !lateFailure)
        lateFailure = std::make_exception_ptr(*failure);
    if (lateFailure)
        std::rethrow_exception(lateFailure);
}

std::optional<ListError> computeDay(const QDateTime& now, const DayInputs& inputs, const MoodMarks& marks,
                                    RefreshResult& result)
{
    result.weekday = now.date().dayOfWeek();
    result.hourCaption = now.toString(QStringLiteral("hh"));
    result.hour = result.hourCaption.toInt();

    qint32 week = inputs.weekParity;
    result.weekFromDate.reset();
    // Each block takes the week of the day it shows: on Sunday evening
    // tomorrow's Monday may belong to the other week.
    std::optional<SchoolDay> today;
    std::optional<SchoolDay> tomorrow;
    if (inputs.year) {
        today = inputs.year->dayOn(now.date());
        tomorrow = inputs.year->dayOn(now.date().addDays(1));
        week = today->week;
        result.weekFromDate = week;
    }

    // A table too short for today's lines has no bell schedule.
    std::optional<ListError> failure;
    result.bells.reset();
    if (inputs.times) {
        try {
            result.bells =
                today
                    ? BellSchedule::asGiven(*inputs.times, now.date(), BellSchedule::lessonsOf(inputs.table, *today),
                                            today->runs.value_or(now.date().dayOfWeek() - 1))
                    : BellSchedule(*inputs.times, now.date(), BellSchedule::lessonsOf(inputs.table, week, now.date()));
        } catch (const ListError& e) {
            failure = e;
        }
    }

    DayViewInput input{result.weekday, result.hour, week, inputs.weekend};
    input.today = today;
    input.tomorrow = tomorrow;
    if (result.bells && result.bells->lastLessonEnd().isValid())
        input.lessonsGoOn = now < momentOn(now, now.date(), result.bells->lastLessonEnd());
    result.view = computeDayView(input, inputs.table, marks);
    return failure;
}

QDateTime nextViewChange(const QDateTime& now, const std::optional<BellSchedule>& bells)
{
    QList<QDateTime> moments;
    for (int hour : {6, 8, 14, 16})
        moments.append(momentOn(now, now.date(), QTime(hour, 0)));
    if (bells && bells->day() == now.date() && bells->lastLessonEnd().isValid())
        moments.append(momentOn(now, now.date(), bells->lastLessonEnd()));
    moments.append(momentOn(now, now.date().addDays(1), QTime(0, 0)));

    QDateTime next;
    for (const QDateTime& m : std::as_const(moments)) {
        if (m.isValid() && m > now && (!next.isValid() || m < next))
            next = m;
    }
    // Only a clock without a valid midnight ahead gets here: look again in an hour.
    return next.isValid() ? next : now.addSecs(3600);
}

} // namespace dayloom
