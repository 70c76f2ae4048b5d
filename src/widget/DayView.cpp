/*
 * Works out, without touching files, clock or windows, the ordered list of outputs that the widget
 * applies for one weekday and hour. computeDayView runs a Computation that first puts the week
 * caption and layout, then one heading and one pass per block, with tomorrow before today in the
 * two-day layout. Each pass picks a progress row and one of three block fillers: lessons, day off
 * or holidays. A ListError thrown by the lesson table stops the run and keeps the outputs put so
 * far.
 */
#include "widget/DayView.h"

#include <QCoreApplication>

namespace dayloom {
namespace {

constexpr int kSunday = 6;
constexpr int kSaturday = 5;
constexpr int kUnknown = -1;

// 0 Monday .. 5 Saturday, 6 Sunday, -1 unrecognised.
int dayNumber(int dayOfWeek)
{
    // Qt numbers Monday 1 to Sunday 7, so Monday becomes 0 and Sunday 6, and anything outside 1..7
    // becomes kUnknown.
    return dayOfWeek >= Qt::Monday && dayOfWeek <= Qt::Sunday ? dayOfWeek - Qt::Monday : kUnknown;
}

// Widths and left edges chosen by today's number only, also for the tomorrow block; each pair sums
// to 273, e.g. 201 + 72.
view::Outline outlineOf(int today)
{
    switch (today) {
    case 0:
    case kSunday: return {201, 72};
    case 1:
    case kSaturday: return {137, 136};
    case 2: return {105, 168};
    default: return {129, 144};
    }
}

// Hours 0-7, 8-15 and 16-23 pick the first, second and third value of a row.
int progressOf(const std::array<int, 3>& row, int hour)
{
    // For example, hour 10 picks index 1, so schoolDayRow(2) = {30, 35, 40} gives 35.
    return row[hour < 8 ? 0 : hour < 16 ? 1 : 2];
}

std::array<int, 3> schoolDayRow(int d)
{
    return {15 * d, 15 * d + 5, 15 * d + 10};
}

constexpr std::array<int, 3> kSundayTomorrowRow{90, 95, 100};
constexpr std::array<int, 3> kSundayTodayRow{85, 90, 100};

enum class Rule { Today, Tomorrow };

class Computation {
public:
    // The week comes from the school-year entry for today when there is one; without it, any
    // non-zero parity counts as the second week.
    Computation(const DayViewInput& in, const LessonTable& table, const MoodMarks& marks)
        : in_(in)
        , table_(table)
        , marks_(marks)
        , today_(dayNumber(in.weekday))
        , week_(in.today             ? in.today->week
                : in.weekParity == 0 ? 0
                                     : 1)
    {
    }

    void run()
    {
        put(view::WeekCaption{table_.line(weekCaptionLine(week_))});
        // Hours 6..13 always give two days; from 14 on, only while lessons go on. Hours 0..5
        // always give the next-day layout.
        const bool twoDay = in_.hour >= 6 && (in_.hour <= 13 || in_.lessonsGoOn);
        put(view::LayoutChoice{twoDay ? Layout::TwoDay : Layout::NextDay});
        // Lower block first, so a ListError from tomorrow's lines leaves today's block unchanged
        // on screen.
        if (twoDay) {
            put(view::Heading{Block::Lower, tomorrowHeading()});
            pass(Block::Lower, Rule::Tomorrow);
            put(view::Heading{Block::Upper, todayHeading()});
            pass(Block::Upper, Rule::Today);
        } else {
            put(view::Heading{Block::Upper, tomorrowHeading()});
            pass(Block::Upper, Rule::Tomorrow);
        }
    }

    std::vector<DayOutput> outputs;

private:
    template <class T>
    void put(T&& output)
    {
        outputs.emplace_back(std::forward<T>(output));
    }

    void pass(Block block, Rule rule)
    {
        // An unrecognised weekday gets headings but no block contents, outline or progress.
        if (today_ == kUnknown)
            return;
        std::array<int, 3> row;
        int shown = today_;
        if (rule == Rule::Tomorrow) {
            // Saturday uses its own school-day row for tomorrow, and shown becomes Sunday. From
            // Sunday, (6 + 1) % 7 gives Monday 0, drawn with kSundayTomorrowRow.
            row = today_ == kSaturday ? schoolDayRow(kSaturday)
                  : today_ == kSunday ? kSundayTomorrowRow
                                      : schoolDayRow(today_);
            shown = (today_ + 1) % 7;
        } else {
            row = today_ == kSunday ? kSundayTodayRow : schoolDayRow(today_);
        }
        // A school-year entry overrides the plain weekday rule: a holiday, a day without lessons,
        // or a day that runs the lessons of another weekday in the entry's own week.
        if (const std::optional<SchoolDay>& plan = rule == Rule::Tomorrow ? in_.tomorrow : in_.today) {
            if (plan->holiday)
                holidays(block, row);
            else if (!plan->runs)
                dayOff(block, row);
            else
                schoolDay(block, *plan->runs, plan->week == 0 ? 0 : 1, row);
            return;
        }
        // Without an entry only Sunday is a day off; Saturday runs lessons like any other school
        // day.
        if (shown == kSunday)
            dayOff(block, row);
        else
            schoolDay(block, shown, week_, row);
    }

    // Holidays never close the widget: they are no weekend, and a widget
    // closed for them would not come back by itself.
    void holidays(Block block, const std::array<int, 3>& row)
    {
        put(outlineOf(today_));
        put(view::Lessons{block, holidaysText()});
        put(view::Progress{progressOf(row, in_.hour)});
    }

    void schoolDay(Block block, int d, int week, const std::array<int, 3>& row)
    {
        put(outlineOf(today_));
        // Four consecutive table lines from the day's block start, joined by CR; a missing line
        // throws ListError out of table_.line.
        const int first = dayBlockStart(week, d);
        QString text;
        for (int slot = 0; slot < 4; ++slot) {
            if (slot > 0)
                text += QChar(u'\r');
            text += table_.line(first + slot);
        }
        put(view::Lessons{block, std::move(text)});
        // The marks are read four per day, at indices 4d to 4d + 3.
        put(view::Pictures{block, {marks_[4 * d], marks_[4 * d + 1], marks_[4 * d + 2], marks_[4 * d + 3]}});
        put(view::Progress{progressOf(row, in_.hour)});
    }

    void dayOff(Block block, const std::array<int, 3>& row)
    {
        // Close puts only the request: no outline, text or progress for this block.
        if (in_.weekend == WeekendDisplay::Close) {
            put(view::CloseRequest{});
            return;
        }
        put(outlineOf(today_));
        put(view::Lessons{block, dayOffText()});
        put(view::Progress{progressOf(row, in_.hour)});
    }

    const DayViewInput& in_;
    const LessonTable& table_;
    const MoodMarks& marks_;
    const int today_;
    const int week_;
};

} // namespace

DayView computeDayView(const DayViewInput& input, const LessonTable& table, const MoodMarks& marks)
{
    Computation c(input, table, marks);
    DayView result;
    // Only ListError is caught; outputs are moved out afterwards either way, so a partial list
    // goes with the failure.
    try {
        c.run();
    } catch (const ListError& e) {
        result.failure = e;
    }
    result.outputs = std::move(c.outputs);
    return result;
}

QString todayHeading()
{
    return QCoreApplication::translate("dayloom::DayView", "Today");
}

QString tomorrowHeading()
{
    return QCoreApplication::translate("dayloom::DayView", "Tomorrow");
}

QString dayOffText()
{
    return QCoreApplication::translate("dayloom::DayView", "Day off");
}

QString holidaysText()
{
    return QCoreApplication::translate("dayloom::DayView", "Holidays");
}

QString weekdayName(int dayOfWeek)
{
    // Our own names, not the locale's: the widget speaks the interface
    // language whatever the system's formats are.
    static const char* const names[] = {
        QT_TRANSLATE_NOOP("dayloom::DayView", "Monday"),    QT_TRANSLATE_NOOP("dayloom::DayView", "Tuesday"),
        QT_TRANSLATE_NOOP("dayloom::DayView", "Wednesday"), QT_TRANSLATE_NOOP("dayloom::DayView", "Thursday"),
        QT_TRANSLATE_NOOP("dayloom::DayView", "Friday"),    QT_TRANSLATE_NOOP("dayloom::DayView", "Saturday"),
        QT_TRANSLATE_NOOP("dayloom::DayView", "Sunday")};
    const int day = dayNumber(dayOfWeek);
    return day == kUnknown ? QString() : QCoreApplication::translate("dayloom::DayView", names[day]);
}

} // namespace dayloom
