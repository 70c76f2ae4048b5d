/*
 * Checks computeDayView, which turns the day of week, hour, week parity and weekend setting, with
 * a lesson table and mood marks, into an ordered list of screen outputs, plus a failure naming any
 * needed table line that is missing. Screen replays the outputs over fields that start as "old" or
 * -7, so each check sees both what was set and what was left alone. numberedTable and
 * numberedMarks make every lesson line and mark carry its own index, and expectBlock uses
 * lessonStart to tell which day's lines a block took. The row tables run each row over several
 * hours and parities. The other tests pin down output order, failures on short tables and
 * translated texts.
 */
#include "widget/DayView.h"
#include "i18n/Translations.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDate>
#include <QLocale>
#include <QStringList>

using namespace dayloom;

namespace {

// A table whose line n reads "n:<n>", so every lesson text tells which lines it came from.
LessonTable numberedTable(int lines)
{
    QByteArray bytes;
    for (int n = 0; n < lines; ++n)
        bytes += "n:" + QByteArray::number(n) + "\r\n";
    return LessonTable::fromBytes(bytes);
}

// Four marks per school day from Monday to Saturday, so day d's pictures are entries 4d to 4d + 3,
// whatever the week.
MoodMarks numberedMarks()
{
    MoodMarks m{};
    for (int k = 0; k < 24; ++k)
        m[k] = 100 + k + 1; // mark k+1
    m[22] = -1;             // passed on as stored
    return m;
}

// The Qt::DayOfWeek of a row's day, given by the name the widget shows for it;
// 0, no day, for any other name.
int dayOfWeek(const char* name)
{
    // Only lowercase Russian names match, so rows spelled "Понедельник" or "Monday" get 0 and
    // exercise an unrecognised day.
    static const char* const names[] = {"понедельник", "вторник", "среда",      "четверг",
                                        "пятница",     "суббота", "воскресенье"};
    for (int d = 0; d < 7; ++d) {
        if (qstrcmp(name, names[d]) == 0)
            return Qt::Monday + d;
    }
    return 0;
}

// The lesson text expected for four lines starting at first: their numbered texts joined by a bare
// carriage return, with no line feed. For example, a first of 5 gives n:5 through n:8.
QString linesText(int first)
{
    QStringList parts;
    for (int i = 0; i < 4; ++i)
        parts << QStringLiteral("n:%1").arg(first + i);
    return parts.join(QChar(u'\r'));
}

// What the widget shows after applying the outputs over a screen whose every
// field reads "old". Fields the outputs do not touch keep "old".
struct Screen {
    QString caption = "old";
    // Empty until a layout output arrives, so a missing layout compares unequal to either layout.
    std::optional<Layout> layout;
    QString upperHeading = "old", lowerHeading = "old";
    QString upperLessons = "old", lowerLessons = "old";
    // -7 marks an untouched field, a value numberedMarks never produces.
    std::array<qint32, 4> upperPictures{-7, -7, -7, -7}, lowerPictures{-7, -7, -7, -7};
    view::Outline outline{-7, -7};
    int progress = -7;
    bool close = false;

    // Later outputs overwrite earlier ones, so where both passes emit an outline or progress, the
    // last one stands. The final branch treats any other alternative as the close request.
    void apply(const DayOutput& out)
    {
        std::visit(
            [this](const auto& o) {
                using T = std::decay_t<decltype(o)>;
                if constexpr (std::is_same_v<T, view::WeekCaption>)
                    caption = o.text;
                else if constexpr (std::is_same_v<T, view::LayoutChoice>)
                    layout = o.layout;
                else if constexpr (std::is_same_v<T, view::Heading>)
                    (o.block == Block::Upper ? upperHeading : lowerHeading) = o.text;
                else if constexpr (std::is_same_v<T, view::Lessons>)
                    (o.block == Block::Upper ? upperLessons : lowerLessons) = o.text;
                else if constexpr (std::is_same_v<T, view::Pictures>)
                    (o.block == Block::Upper ? upperPictures : lowerPictures) = o.marks;
                else if constexpr (std::is_same_v<T, view::Outline>)
                    outline = o;
                else if constexpr (std::is_same_v<T, view::Progress>)
                    progress = o.position;
                else
                    close = true;
            },
            out);
    }
};

Screen screenAfter(const DayView& v)
{
    Screen s;
    for (const auto& o : v.outputs)
        s.apply(o);
    return s;
}

// What a block shows: a school day's lessons (d = 0 Monday .. 5 Saturday),
// the day off, or nothing new.
struct Cell {
    enum Kind { School, Off, Same } kind;
    int day = 0;
};
Cell school(int d)
{
    return {Cell::School, d};
}
const Cell off{Cell::Off};
const Cell same{Cell::Same};

// The first table line of day d in week 0 or 1. Weekdays take five lines each, 25 to a week, and
// Saturday sits apart at 54 + 5·week. For example, week 1 Thursday gives 25 + 15 = 40, and week 1
// Saturday gives 59.
int lessonStart(int week, int d)
{
    return d == 5 ? 54 + 5 * week : 25 * week + 5 * d;
}

void expectBlock(const Cell& c, int week, const QString& lessons, const std::array<qint32, 4>& pictures,
                 const MoodMarks& marks)
{
    const std::array<qint32, 4> untouched{-7, -7, -7, -7};
    switch (c.kind) {
    case Cell::School:
        EXPECT_EQ(lessons, linesText(lessonStart(week, c.day)));
        // Pictures come from the day's four marks alone, so both weeks expect the same ones.
        EXPECT_EQ(pictures, (std::array<qint32, 4>{marks[4 * c.day], marks[4 * c.day + 1], marks[4 * c.day + 2],
                                                   marks[4 * c.day + 3]}));
        break;
    case Cell::Off:
        // A day off replaces the lessons with the day-off text and sends no pictures.
        EXPECT_EQ(lessons, QStringLiteral("Выходной"));
        EXPECT_EQ(pictures, untouched);
        break;
    case Cell::Same:
        EXPECT_EQ(lessons, QStringLiteral("old"));
        EXPECT_EQ(pictures, untouched);
        break;
    }
}

struct Row {
    const char* day;
    WeekendDisplay weekend;
    Cell upper;
    Cell lower;                  // two-day layout only
    view::Outline outline;       // {-7, -7}: unchanged
    std::array<int, 3> progress; // by hour group; -7 unchanged
    bool close;
};

constexpr auto Show = WeekendDisplay::Show;
constexpr auto Close = WeekendDisplay::Close;
const view::Outline kUnchanged{-7, -7};

void checkRows(const std::vector<Row>& rows, Layout layout, const std::vector<std::pair<int, int>>& hours)
{
    const LessonTable table = numberedTable(63);
    const MoodMarks marks = numberedMarks();
    for (const Row& r : rows) {
        for (const auto& [hour, group] : hours) {
            for (const qint32 parity : {0, 1, 2, -1}) {
                SCOPED_TRACE(testing::Message() << r.day << " " << hour << ":00 parity " << parity
                                                << (r.weekend == Show ? " show" : " close"));
                const int week = parity == 0 ? 0 : 1;
                const DayView v = computeDayView({dayOfWeek(r.day), hour, parity, r.weekend}, table, marks);
                ASSERT_FALSE(v.failure.has_value());
                const Screen s = screenAfter(v);
                EXPECT_EQ(s.caption, QStringLiteral("n:%1").arg(50 + week));
                EXPECT_EQ(s.layout, layout);
                // The two-day layout fills both blocks, today above and tomorrow below. The
                // next-day layout fills only the upper block, with tomorrow, and must leave the
                // lower heading and lessons alone.
                if (layout == Layout::TwoDay) {
                    EXPECT_EQ(s.upperHeading, QStringLiteral("Сегодня"));
                    EXPECT_EQ(s.lowerHeading, QStringLiteral("Завтра"));
                    expectBlock(r.lower, week, s.lowerLessons, s.lowerPictures, marks);
                } else {
                    EXPECT_EQ(s.upperHeading, QStringLiteral("Завтра"));
                    EXPECT_EQ(s.lowerHeading, QStringLiteral("old"));
                    EXPECT_EQ(s.lowerLessons, QStringLiteral("old"));
                }
                expectBlock(r.upper, week, s.upperLessons, s.upperPictures, marks);
                EXPECT_EQ(s.outline, r.outline);
                // Only the last progress emitted counts, and it depends on the group the hour
                // falls into.
                EXPECT_EQ(s.progress, r.progress[group]);
                EXPECT_EQ(s.close, r.close);
            }
        }
    }
}

} // namespace

// Hours 6 to 13 give the two-day layout. The outline depends on today alone, and progress climbs
// 15 a day plus 5 from the first hour group to the second, so Wednesday at 8 gives 30 + 5 = 35.
// With Close, Saturday's lower block and Sunday's upper block are left as they were and a close is
// requested. On Sunday with Show the upper pass ends on 85 or 90; with Close the lower pass's 90
// or 95 remains.
TEST(DayView, TwoDayLayoutTable)
{
    const std::vector<Row> rows = {
        {"понедельник", Show, school(0), school(1), {201, 72}, {0, 5}, false},
        {"понедельник", Close, school(0), school(1), {201, 72}, {0, 5}, false},
        {"вторник", Show, school(1), school(2), {137, 136}, {15, 20}, false},
        {"среда", Show, school(2), school(3), {105, 168}, {30, 35}, false},
        {"четверг", Close, school(3), school(4), {129, 144}, {45, 50}, false},
        {"пятница", Show, school(4), school(5), {129, 144}, {60, 65}, false},
        {"суббота", Show, school(5), off, {137, 136}, {75, 80}, false},
        {"суббота", Close, school(5), same, {137, 136}, {75, 80}, true},
        {"воскресенье", Show, off, school(0), {201, 72}, {85, 90}, false},
        {"воскресенье", Close, same, school(0), {201, 72}, {90, 95}, true},
        {"Понедельник", Show, same, same, kUnchanged, {-7, -7}, false},
        {"Monday", Close, same, same, kUnchanged, {-7, -7}, false},
    };
    // Hours 6-7 take the first progress value, 8-13 the second.
    checkRows(rows, Layout::TwoDay, {{6, 0}, {7, 0}, {8, 1}, {13, 1}});
}

// The other hours use the next-day layout, whose single block shows tomorrow: Sunday shows
// Monday's lines, Friday shows Saturday's, and Saturday shows the day off. Saturday with Close
// gives only a close request and changes nothing else. Outline and progress still follow today,
// now in three hour groups: 0–5, 14–15 and 16–23.
TEST(DayView, NextDayLayoutTable)
{
    const std::vector<Row> rows = {
        {"воскресенье", Show, school(0), same, {201, 72}, {90, 95, 100}, false},
        {"воскресенье", Close, school(0), same, {201, 72}, {90, 95, 100}, false},
        {"понедельник", Show, school(1), same, {201, 72}, {0, 5, 10}, false},
        {"вторник", Close, school(2), same, {137, 136}, {15, 20, 25}, false},
        {"среда", Show, school(3), same, {105, 168}, {30, 35, 40}, false},
        {"четверг", Show, school(4), same, {129, 144}, {45, 50, 55}, false},
        {"пятница", Show, school(5), same, {129, 144}, {60, 65, 70}, false},
        {"суббота", Show, off, same, {137, 136}, {75, 80, 85}, false},
        {"суббота", Close, same, same, kUnchanged, {-7, -7, -7}, true},
        {"Понедельник", Show, same, same, kUnchanged, {-7, -7, -7}, false},
        {"Monday", Show, same, same, kUnchanged, {-7, -7, -7}, false},
    };
    checkRows(rows, Layout::NextDay, {{0, 0}, {5, 0}, {14, 1}, {15, 1}, {16, 2}, {23, 2}});
}

TEST(DayView, OutputsComeInApplyOrder)
{
    const LessonTable table = numberedTable(64);
    const MoodMarks marks = numberedMarks();
    const DayView v = computeDayView({Qt::Monday, 10, 0, Show}, table, marks);
    ASSERT_FALSE(v.failure);
    const std::vector<DayOutput> expected = {
        view::WeekCaption{"n:50"},
        view::LayoutChoice{Layout::TwoDay},
        view::Heading{Block::Lower, "Завтра"},
        view::Outline{201, 72},
        view::Lessons{Block::Lower, linesText(5)},
        view::Pictures{Block::Lower, {105, 106, 107, 108}},
        view::Progress{5},
        view::Heading{Block::Upper, "Сегодня"},
        view::Outline{201, 72},
        view::Lessons{Block::Upper, linesText(0)},
        view::Pictures{Block::Upper, {101, 102, 103, 104}},
        view::Progress{5},
    };
    EXPECT_EQ(v.outputs, expected);

    // The close request of the lower pass comes before the upper pass's outputs.
    const DayView sunday = computeDayView({Qt::Sunday, 7, 1, Close}, table, marks);
    const std::vector<DayOutput> sundayExpected = {
        view::WeekCaption{"n:51"},
        view::LayoutChoice{Layout::TwoDay},
        view::Heading{Block::Lower, "Завтра"},
        view::Outline{201, 72},
        view::Lessons{Block::Lower, linesText(25)},
        view::Pictures{Block::Lower, {101, 102, 103, 104}},
        view::Progress{90},
        view::Heading{Block::Upper, "Сегодня"},
        view::CloseRequest{},
    };
    EXPECT_EQ(sunday.outputs, sundayExpected);
}

// For a day outside 1–7 only the caption, layout and headings come out. Hour 9 picks the two-day
// layout with both headings, and hour 20 picks the next-day layout with the upper heading.
TEST(DayView, UnrecognisedDayGivesOnlyCaptionLayoutAndHeadings)
{
    const LessonTable table = numberedTable(63);
    for (const int day : {0, -1, 8, 100}) {
        SCOPED_TRACE(day);
        const DayView twoDay = computeDayView({day, 9, 0, Close}, table, numberedMarks());
        EXPECT_EQ(twoDay.outputs, (std::vector<DayOutput>{view::WeekCaption{"n:50"}, view::LayoutChoice{Layout::TwoDay},
                                                          view::Heading{Block::Lower, "Завтра"},
                                                          view::Heading{Block::Upper, "Сегодня"}}));
        const DayView nextDay = computeDayView({day, 20, 0, Close}, table, numberedMarks());
        EXPECT_EQ(nextDay.outputs,
                  (std::vector<DayOutput>{view::WeekCaption{"n:50"}, view::LayoutChoice{Layout::NextDay},
                                          view::Heading{Block::Upper, "Завтра"}}));
    }
}

TEST(DayView, EmptyLessonLinesStillJoinWithCarriageReturns)
{
    QByteArray bytes;
    for (int n = 0; n < 64; ++n)
        bytes += (n >= 5 && n <= 8 ? QByteArray() : "x") + "\r\n";
    const DayView v = computeDayView({Qt::Monday, 20, 0, Show}, LessonTable::fromBytes(bytes), numberedMarks());
    ASSERT_FALSE(v.failure);
    EXPECT_EQ(screenAfter(v).upperLessons, QStringLiteral("\r\r\r"));
}

TEST(DayView, MissingLineStopsWithEarlierOutputsKept)
{
    const MoodMarks marks = numberedMarks();
    const char* days[] = {"понедельник", "вторник", "среда", "четверг", "пятница", "суббота", "воскресенье"};

    // 54 lines (0..53): the first week works except where Saturday's lessons are needed.
    const LessonTable t54 = numberedTable(54);
    for (const char* day : days) {
        for (int hour = 0; hour < 24; ++hour) {
            const QString name = QString::fromUtf8(day);
            const bool needsSaturday = name == "пятница" || (name == "суббота" && hour >= 6 && hour <= 13);
            const DayView v = computeDayView({dayOfWeek(day), hour, 0, Show}, t54, marks);
            SCOPED_TRACE(testing::Message() << day << " " << hour);
            ASSERT_EQ(v.failure.has_value(), needsSaturday);
            if (needsSaturday) {
                EXPECT_EQ(v.failure->index(), 54);
            }
        }
    }

    // Friday 10:00: the lower pass fails after its outline; nothing of the upper pass comes.
    const DayView friday = computeDayView({Qt::Friday, 10, 0, Show}, t54, marks);
    // The lower block's outline comes out before its lessons are read, so that outline survives
    // the failure.
    EXPECT_EQ(friday.outputs, (std::vector<DayOutput>{view::WeekCaption{"n:50"}, view::LayoutChoice{Layout::TwoDay},
                                                      view::Heading{Block::Lower, "Завтра"}, view::Outline{129, 144}}));
    EXPECT_EQ(friday.failure->text(), ListError(54).text());

    // 52 lines (0..51): the second week's caption shows, Saturday's lines fail at 59.
    const LessonTable t52 = numberedTable(52);
    const DayView sat = computeDayView({Qt::Saturday, 9, 1, Show}, t52, marks);
    ASSERT_TRUE(sat.failure);
    EXPECT_EQ(sat.failure->index(), 59);
    const Screen s = screenAfter(sat);
    EXPECT_EQ(s.caption, "n:51");
    EXPECT_EQ(s.lowerLessons, "Выходной"); // the lower pass finished before the upper one failed
    EXPECT_EQ(s.progress, 80);
    EXPECT_EQ(s.upperLessons, "old");
    EXPECT_FALSE(computeDayView({Qt::Thursday, 9, 1, Show}, t52, marks).failure);

    // Too short for the caption: nothing but the failure.
    const DayView noCaption1 = computeDayView({Qt::Monday, 9, 0, Show}, numberedTable(50), marks);
    EXPECT_TRUE(noCaption1.outputs.empty());
    EXPECT_EQ(noCaption1.failure->index(), 50);
    const DayView noCaption2 = computeDayView({Qt::Monday, 9, -1, Show}, numberedTable(51), marks);
    EXPECT_TRUE(noCaption2.outputs.empty());
    EXPECT_EQ(noCaption2.failure->index(), 51);
    EXPECT_FALSE(computeDayView({Qt::Monday, 9, 0, Show}, numberedTable(51), marks).failure);
}

TEST(DayView, SixtyThreeLinesServeEveryCase)
{
    const LessonTable t63 = numberedTable(63);
    for (const char* day : {"понедельник", "вторник", "среда", "четверг", "пятница", "суббота", "воскресенье"})
        for (int hour = 0; hour < 24; ++hour)
            for (const qint32 parity : {0, 1})
                for (const auto weekend : {Show, Close})
                    EXPECT_FALSE(computeDayView({dayOfWeek(day), hour, parity, weekend}, t63, numberedMarks()).failure)
                        << day << " " << hour;
}

TEST(DayView, WeekdayNameIsTheRussianNameOfTheDate)
{
    // A fortnight from a Monday: the shown name is the one the locale gives the date.
    const QLocale russian(QLocale::Russian);
    for (QDate date(2026, 12, 7); date < QDate(2026, 12, 21); date = date.addDays(1)) {
        SCOPED_TRACE(date.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(weekdayName(date.dayOfWeek()), russian.toString(date, QStringLiteral("dddd")));
    }
    // Numbers outside 1–7 give an empty name.
    for (const int notADay : {0, -1, 8})
        EXPECT_TRUE(weekdayName(notADay).isEmpty()) << notADay;
}

// The texts the widget shows follow the interface language; the student's
// lessons and week caption do not.
TEST(DayView, TextsInTheInterfaceLanguage)
{
    // Puts Russian back on leaving, even after a failed assertion, since the other tests expect
    // Russian texts.
    struct Restore {
        ~Restore() { i18n::installTranslations(i18n::Language::Russian); }
    } restore;
    const char* const english[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
    const char* const russian[] = {"понедельник", "вторник", "среда", "четверг", "пятница", "суббота", "воскресенье"};
    // Passed for both of the input's last two fields, it makes both blocks show the holidays text
    // in place of lessons.
    const SchoolDay holiday{0, true, std::nullopt};
    struct Case {
        const char* what;
        DayViewInput in;
        // English, then Russian: upper heading | upper lessons | lower heading | lower lessons.
        std::array<const char*, 4> en, ru;
    };
    // Sunday at 20 uses the next-day layout, so the lower fields stay "old".
    const Case cases[] = {
        {"Monday morning", {Qt::Monday, 10, 0, Show}, {"Today", "", "Tomorrow", ""}, {"Сегодня", "", "Завтра", ""}},
        {"Saturday morning",
         {Qt::Saturday, 9, 0, Show},
         {"Today", "", "Tomorrow", "Day off"},
         {"Сегодня", "", "Завтра", "Выходной"}},
        {"Sunday morning",
         {Qt::Sunday, 7, 0, Show},
         {"Today", "Day off", "Tomorrow", ""},
         {"Сегодня", "Выходной", "Завтра", ""}},
        {"Sunday evening", {Qt::Sunday, 20, 0, Show}, {"Tomorrow", "", "old", "old"}, {"Завтра", "", "old", "old"}},
        {"holidays",
         {Qt::Wednesday, 9, 0, Show, false, holiday, holiday},
         {"Today", "Holidays", "Tomorrow", "Holidays"},
         {"Сегодня", "Каникулы", "Завтра", "Каникулы"}},
    };
    for (const i18n::Language language : {i18n::Language::English, i18n::Language::Russian}) {
        i18n::installTranslations(language);
        const bool en = language == i18n::Language::English;
        for (int d = 0; d < 7; ++d)
            EXPECT_EQ(weekdayName(Qt::Monday + d), QString::fromUtf8(en ? english[d] : russian[d]));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (en ? " in English" : " in Russian"));
            const Screen s = screenAfter(computeDayView(c.in, numberedTable(64), numberedMarks()));
            const std::array<const char*, 4>& want = en ? c.en : c.ru;
            // An empty expectation: the student's lessons, untranslated.
            EXPECT_EQ(s.upperHeading, QString::fromUtf8(want[0]));
            // With an empty expectation the field is compared with itself, and the next line
            // instead checks that it holds numbered table text.
            EXPECT_EQ(s.upperLessons, *want[1] ? QString::fromUtf8(want[1]) : s.upperLessons);
            EXPECT_TRUE(*want[1] || s.upperLessons.startsWith(QStringLiteral("n:"))) << s.upperLessons.toStdString();
            EXPECT_EQ(s.lowerHeading, QString::fromUtf8(want[2]));
            EXPECT_EQ(s.lowerLessons, *want[3] ? QString::fromUtf8(want[3]) : s.lowerLessons);
            EXPECT_TRUE(*want[3] || s.lowerLessons.startsWith(QStringLiteral("n:"))) << s.lowerLessons.toStdString();
            EXPECT_EQ(s.caption, QStringLiteral("n:50"));
        }
    }
}
