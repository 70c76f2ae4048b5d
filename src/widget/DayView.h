#pragma once
// What the widget shows for a given weekday and hour: the layout, headings,
// week caption, the lessons and mood pictures of the upper and lower block,
// the weekday outline, the week progress and whether the widget closes itself.
//
// Pure: no file, clock or window. The result is a list of outputs in the
// order the widget applies them. Anything the list does not mention keeps what
// it showed before. When the lesson table lacks a line the computation needs,
// the list holds the outputs produced up to that point and `failure` holds the
// ListError naming the line: the caller applies the outputs, then reports the
// error, so what was shown before the failure stays on screen.

#include "data/LessonTable.h"
#include "data/MoodMarks.h"
#include "data/SchoolYear.h"
#include "io/Errors.h"

#include <QString>
#include <array>
#include <optional>
#include <variant>
#include <vector>

namespace dayloom {

enum class Layout {
    TwoDay,  // 6:00..13:59 (longer while a second shift's lessons go on), today above and tomorrow below
    NextDay, // the rest of the day, tomorrow only
};

enum class WeekendDisplay { Show, Close };

enum class Block { Upper, Lower };

namespace view {

struct WeekCaption {
    QString text;
    bool operator==(const WeekCaption&) const = default;
};
struct LayoutChoice {
    Layout layout;
    bool operator==(const LayoutChoice&) const = default;
};
struct Heading {
    Block block;
    QString text;
    bool operator==(const Heading&) const = default;
};
// The rounded outline around the weekday name; its right edge stays at 273.
struct Outline {
    int width;
    int left;
    bool operator==(const Outline&) const = default;
};
// Four lesson lines joined by CR (code 13), dayOffText() or holidaysText().
struct Lessons {
    Block block;
    QString text;
    bool operator==(const Lessons&) const = default;
};
// Mood marks of lesson slots 1..4, passed on as stored (any integer).
struct Pictures {
    Block block;
    std::array<qint32, 4> marks;
    bool operator==(const Pictures&) const = default;
};
struct Progress {
    int position; // 0..100
    bool operator==(const Progress&) const = default;
};
struct CloseRequest {
    bool operator==(const CloseRequest&) const = default;
};

} // namespace view

using DayOutput = std::variant<view::WeekCaption, view::LayoutChoice, view::Heading, view::Outline, view::Lessons,
                               view::Pictures, view::Progress, view::CloseRequest>;

struct DayViewInput {
    int weekday = 0;       // Qt::DayOfWeek: 1 Monday .. 7 Sunday
    int hour = 0;          // 0..23
    qint32 weekParity = 0; // 0 first week, anything else second week
    WeekendDisplay weekend = WeekendDisplay::Show;
    // Today's lessons have not all ended yet (a second shift, known from the
    // bell times): the two-day layout stays past 13:59 until they have.
    bool lessonsGoOn = false;
    // What the school year ("nedelya.dat") says of today and tomorrow. Each
    // block then shows the lessons of its own day's week, a holiday as
    // holidaysText() and a make-up day with the weekday it runs; the week caption
    // is today's. Without them the week is weekParity and each day runs its
    // own lessons.
    std::optional<SchoolDay> today = std::nullopt;
    std::optional<SchoolDay> tomorrow = std::nullopt;
};

struct DayView {
    std::vector<DayOutput> outputs;
    std::optional<ListError> failure;
};

// The headings and the texts of a day without lessons, in the interface
// language as installed at the call (the view is computed at every refresh,
// so it follows the translators).
QString todayHeading();
QString tomorrowHeading();
QString dayOffText();
QString holidaysText();

// Weekdays 1 Monday .. 6 Saturday are the school days, 7 Sunday; any other
// number is an unrecognised day, for which only the caption, layout and
// headings are given.
DayView computeDayView(const DayViewInput& input, const LessonTable& table, const MoodMarks& marks);

// The weekday as the widget shows it, in the interface language ("Monday" for
// 1 (Qt::Monday) .. "Sunday" for 7 in English, lower-case in Russian); empty
// for any other number.
QString weekdayName(int dayOfWeek);

} // namespace dayloom
