// The refresh without a window: data files and a clock in, what the widget
// shows out, and how far a refresh gets when a file is broken.

#include "widget/RefreshModel.h"
#include "data/BellTimesFile.h"
#include "data/SchoolYearFile.h"
#include "exchange/CalendarExport.h"
#include "io/Errors.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include <ctime>

using namespace dayloom;

namespace {

// 2024-01-01 is a Monday; with no zone given this is local time, so the weekday and hour the
// refresh reads follow from the date and 10:00 alone.
const QDateTime kMonday10(QDate(2024, 1, 1), QTime(10, 0));

// Builds a urok.dat of 64 CRLF lines "n:0" to "n:63". Every line differs, so two day views that
// pick different lines, such as another week or weekday, give different outputs and the
// comparisons below can tell them apart.
QByteArray lessonTable()
{
    QByteArray bytes;
    for (int n = 0; n < 64; ++n)
        bytes += "n:" + QByteArray::number(n) + "\r\n";
    return bytes;
}

// Each Folder is a fresh temporary directory that QTemporaryDir removes on destruction, so the
// cases in a loop never see each other's files.
struct Folder {
    QTemporaryDir dir;
    // The trailing slash is part of what runRefresh receives as the folder.
    QString path() const { return dir.path() + QLatin1Char('/'); }
    // Truncate makes a second write of the same name replace what writeGood put there. The
    // ASSERT_TRUE returns from write only, so a failed open leaves the file as it was and the test
    // goes on.
    void write(const char* name, const QByteArray& bytes) const
    {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // Reading these back gives 24 mood marks from smile.dat, eleven numbers in opt.dat and left
    // 100, top 50 from poz.cfg. In opt.dat the numbers are six colours, interval 60, week parity
    // 1, opacity 300, weekend value 1 and a last 0.
    void writeGood() const
    {
        write("smile.dat", "1 2 3 4 5 6 7 8 9 10 11 0 1 2 3 4 5 6 7 8 9 10 11 0");
        write("opt.dat", "255 65280 16711680 65535 16777215 8421504 60 1 300 1 0");
        write("poz.cfg", "100 50");
        write("urok.dat", lessonTable());
    }
    // The day view of this folder's urok.dat at 10 o'clock, as runRefresh must have computed it.
    DayView expectedView(const RefreshResult& r, qint32 week, WeekendDisplay weekend, const MoodMarks& marks) const
    {
        // Recomputes the view independently from the file: the hour is fixed at 10 because every
        // caller runs the refresh at 10:00, while the week and weekend display are chosen by the
        // caller.
        return computeDayView({r.weekday, 10, week, weekend}, LessonTable::read(dir.filePath("urok.dat")), marks);
    }
};

} // namespace

TEST(RefreshModel, GoodFilesGiveEverythingTheWidgetShows)
{
    Folder folder;
    folder.writeGood();
    // The marks are passed by reference and filled from smile.dat, so after the run marks[0] is 1
    // and marks[23] is 0.
    MoodMarks marks{};
    RefreshResult r;
    // The empty braces give a default starting state; everything checked below comes from the
    // files and the clock.
    runRefresh(folder.path(), kMonday10, {}, marks, r);

    EXPECT_EQ(r.weekday, int(Qt::Monday));
    EXPECT_EQ(r.hourCaption, QStringLiteral("10"));
    EXPECT_EQ(r.hour, 10);
    EXPECT_EQ(marks[0], 1);
    EXPECT_EQ(marks[23], 0);
    const std::array<std::optional<qint32>, 6> colours{255, 65280, 16711680, 65535, 16777215, 8421504};
    EXPECT_EQ(r.colours, colours);
    EXPECT_EQ(r.intervalSeconds, 60);
    EXPECT_EQ(r.weekParity, 1);
    // The opacity keeps only the low byte: 300 & 0xFF is 44.
    EXPECT_EQ(r.opacity, 300 & 0xFF);
    EXPECT_EQ(r.weekend, WeekendDisplay::Close);
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.top, 50);
    ASSERT_TRUE(r.view.has_value());
    EXPECT_FALSE(r.view->failure.has_value());
    // The day view saw the week parity just read, not the state's.
    EXPECT_EQ(r.view->outputs, folder.expectedView(r, 1, WeekendDisplay::Close, marks).outputs);
}

// A broken file stops the refresh there; what was read before it stays in the result.
TEST(RefreshModel, FailureKeepsWhatWasReadBeforeIt)
{
    // coloursRead counts how many of the six colours were stored before the failure; the flags say
    // which later fields were set.
    struct Case {
        const char* file;
        QByteArray bytes;
        int coloursRead;
        bool optionsComplete;
        bool leftRead;
        bool topRead;
    };
    // Traces: smile.dat fails first, so nothing from opt.dat or poz.cfg is read. opt.dat fails at
    // its fourth number after three colours. Ten numbers in opt.dat still read through. "100 y"
    // sets left but not top, and "z" sets neither.
    const Case cases[] = {
        {"smile.dat", "1 2 x", 0, false, false, false},
        {"opt.dat", "255 65280 16711680 x", 3, false, false, false},
        {"opt.dat", "255 65280 16711680 65535 16777215 8421504 60 1 300 1", 6, true, true, true},
        {"poz.cfg", "100 y", 6, true, true, false},
        {"poz.cfg", "z", 6, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.bytes.toStdString());
        Folder folder;
        folder.writeGood();
        folder.write(c.file, c.bytes);
        // A case whose bytes read through leaves urok.dat to fail instead.
        const bool breaksLessons = c.optionsComplete && c.leftRead && c.topRead;
        if (breaksLessons)
            QFile::remove(folder.dir.filePath("urok.dat"));
        MoodMarks marks{};
        RefreshResult r;
        // runRefresh fills r step by step as it reads, so r can be inspected after the throw.
        EXPECT_ANY_THROW(runRefresh(folder.path(), kMonday10, {}, marks, r));

        EXPECT_EQ(r.weekday, int(Qt::Monday)); // the clock never fails
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(r.colours[size_t(i)].has_value(), i < c.coloursRead) << i;
        EXPECT_EQ(r.intervalSeconds.has_value(), c.optionsComplete);
        EXPECT_EQ(r.weekend.has_value(), c.optionsComplete);
        EXPECT_EQ(r.left.has_value(), c.leftRead);
        EXPECT_EQ(r.top.has_value(), c.topRead);
        // The day view is computed only after every required file was read, so no failing case has
        // one.
        EXPECT_FALSE(r.view.has_value());
    }
}

// Here the weekend value is 7 and the parity 0; 2024-01-07 is a Sunday, so the weekend display
// actually matters to the view.
TEST(RefreshModel, WeekendValueOtherThanZeroOrOneKeepsTheDisplayAndTheViewUsesIt)
{
    Folder folder;
    folder.writeGood();
    folder.write("opt.dat", "255 65280 16711680 65535 16777215 8421504 60 0 255 7 0");
    MoodMarks marks{};
    RefreshResult r;
    const QDateTime sunday(QDate(2024, 1, 7), QTime(10, 0));
    // The starting state is week 0 with Close; the test expects the view to use this Close because
    // opt.dat gives none.
    runRefresh(folder.path(), sunday, {0, WeekendDisplay::Close}, marks, r);
    EXPECT_FALSE(r.weekend.has_value());
    ASSERT_TRUE(r.view.has_value());
    // Closing on the weekend came from the state the refresh started from.
    EXPECT_EQ(r.view->outputs, folder.expectedView(r, 0, WeekendDisplay::Close, marks).outputs);
}

// nedelya.dat decides the week the day view uses; opt.dat's stays the stored one.
TEST(RefreshModel, WeekFileReplacesTheStoredWeek)
{
    // weekFromDate is the parity expected from nedelya.dat, or nullopt when there is no such file.
    struct Case {
        const char* weekFile; // nullptr: no file
        QDateTime now;
        std::optional<qint32> weekFromDate;
    };
    const QDateTime monday = kMonday10;                         // 2024-01-01
    const QDateTime nextWeek(QDate(2024, 1, 10), QTime(10, 0)); // Wednesday a week later
    // The expected parities alternate weekly from the file's start date: 2023-12-25 with 0 gives 1
    // one week later on 2024-01-01. With 1 it gives 1 again two weeks later on 2024-01-10.
    const std::vector<Case> cases{
        {nullptr, monday, std::nullopt},   {"2024-01-01 0\r\n", monday, 0},
        {"2024-01-01 0\r\n", nextWeek, 1}, {"2023-12-25 0\r\n", monday, 1}, // across the year boundary
        {"2023-12-25 1\r\n", nextWeek, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weekFile ? c.weekFile : "no file");
        Folder folder;
        folder.writeGood(); // stored week 1
        if (c.weekFile)
            folder.write("nedelya.dat", c.weekFile);
        MoodMarks marks{};
        RefreshResult r;
        runRefresh(folder.path(), c.now, {}, marks, r);
        // The parity stored from opt.dat stays 1 whatever nedelya.dat says.
        EXPECT_EQ(r.weekParity, 1);
        EXPECT_EQ(r.weekFromDate, c.weekFromDate);
        ASSERT_TRUE(r.view.has_value());
        EXPECT_EQ(r.view->outputs,
                  folder.expectedView(r, c.weekFromDate.value_or(1), WeekendDisplay::Close, marks).outputs);
    }
}

// A malformed optional file is reported, but only after the widget has
// everything it shows without that file.
TEST(RefreshModel, MalformedOptionalFileFailsLateWithTheFullView)
{
    // message is a fragment of the error text: the file name's closing quote and the line that was
    // rejected.
    struct Case {
        const char* file;
        QByteArray bytes;
        const char* message;
    };
    const std::vector<Case> cases{
        {"nedelya.dat", "2024-01-02 0\r\n", "nedelya.dat\", line 1:"},
        {"zvonki.dat", "08:30 09:15\r\n09:25\r\n", "zvonki.dat\", line 2:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Folder folder;
        folder.writeGood();
        folder.write(c.file, c.bytes);
        MoodMarks marks{};
        RefreshResult r;
        try {
            runRefresh(folder.path(), kMonday10, {}, marks, r);
            // Reached only if runRefresh returned normally, which these inputs must not allow.
            ADD_FAILURE() << "no error";
        } catch (const std::exception& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QLatin1String(c.message))) << e.what();
        }
        // The broken file leaves its own field empty, while the view below is still complete.
        EXPECT_FALSE(r.weekFromDate.has_value());
        EXPECT_FALSE(r.bells.has_value());
        ASSERT_TRUE(r.view.has_value());
        // The view uses opt.dat's week 1, since no valid week file was read.
        EXPECT_EQ(r.view->outputs, folder.expectedView(r, 1, WeekendDisplay::Close, marks).outputs);
    }
}

// zvonki.dat gives today's lessons of the week in force at their times.
TEST(RefreshModel, BellTimesGiveTodaysSchedule)
{
    Folder folder;
    folder.writeGood();
    MoodMarks marks{};
    RefreshResult plain;
    runRefresh(folder.path(), kMonday10, {}, marks, plain);
    // Without zvonki.dat there is no bell schedule at all.
    EXPECT_FALSE(plain.bells.has_value());

    // Four slots and a 5-minute reminder; nedelya.dat makes 2024-01-01 a week-0 day. At 10:00 the
    // second slot, 09:25 to 10:10, is running, which gives InLesson with slot 2.
    folder.write("zvonki.dat", "08:30 09:15\r\n09:25 10:10\r\n10:30 11:15\r\n11:25 12:10\r\nremind 5\r\n");
    folder.write("nedelya.dat", "2024-01-01 0\r\n");
    RefreshResult r;
    // marks is reused from the first run; the second refresh reads smile.dat again.
    runRefresh(folder.path(), kMonday10, {}, marks, r);
    ASSERT_TRUE(r.bells.has_value());
    EXPECT_EQ(r.bells->day(), kMonday10.date());
    const BellStatus status = r.bells->statusAt(kMonday10);
    EXPECT_EQ(status.phase, BellStatus::Phase::InLesson);
    EXPECT_EQ(status.slot, 2);
    // The first week's Monday, not the stored second week's.
    const LessonTable table = LessonTable::read(folder.dir.filePath("urok.dat"));
    const QList<Reminder> reminders = r.bells->reminders(kMonday10);
    // One reminder per slot, four in all.
    ASSERT_EQ(reminders.size(), 4);
    EXPECT_EQ(reminders[0].lesson, BellSchedule::lessonsOf(table, 0, kMonday10.date())[0]);
    EXPECT_NE(reminders[0].lesson, BellSchedule::lessonsOf(table, 1, kMonday10.date())[0]);
}

namespace {

// Builds bell times from four start and end pairs with no reminder lead, for tests that call
// computeDay without files.
BellTimes bellTimes(std::array<std::pair<QTime, QTime>, 4> ranges)
{
    BellTimes t;
    for (size_t i = 0; i < 4; ++i)
        t.slotTimes[i] = {ranges[i].first, ranges[i].second};
    t.remindMinutes = 0;
    return t;
}

// The first shift's last lesson ends at 12:10, before 14:00.
const BellTimes kFirstShift = bellTimes({{{QTime(8, 30), QTime(9, 15)},
                                          {QTime(9, 25), QTime(10, 10)},
                                          {QTime(10, 30), QTime(11, 15)},
                                          {QTime(11, 25), QTime(12, 10)}}});
// The second shift's last lesson ends at 17:10, after 14:00.
const BellTimes kSecondShift = bellTimes({{{QTime(13, 30), QTime(14, 15)},
                                           {QTime(14, 25), QTime(15, 10)},
                                           {QTime(15, 30), QTime(16, 15)},
                                           {QTime(16, 25), QTime(17, 10)}}});

// The first four table lines take the given names and the rest are "n:N". QStringList::value
// returns an empty string past the list's end, so a short list leaves those lessons empty, which
// the layout cases read as no lesson.
DayInputs inputsWith(std::optional<BellTimes> times, const QStringList& mondayLessons = {"a", "b", "c", "d"})
{
    QByteArray bytes;
    for (int n = 0; n < 64; ++n)
        bytes += (n < 4 ? mondayLessons.value(n).toUtf8() : "n:" + QByteArray::number(n)) + "\r\n";
    DayInputs in;
    in.table = LessonTable::fromBytes(bytes);
    in.times = times;
    return in;
}

// Returns the first LayoutChoice among the view's outputs. When none is found the test is marked
// failed and TwoDay is returned only so the function has a value.
Layout layoutOf(const RefreshResult& r)
{
    for (const DayOutput& o : r.view->outputs) {
        if (const auto* choice = std::get_if<view::LayoutChoice>(&o))
            return choice->layout;
    }
    ADD_FAILURE() << "no layout";
    return Layout::TwoDay;
}

// Sets the process's local time zone for one test.
class LocalZone {
public:
    // Remembers whether TZ was set and to what, then sets it; tzset makes the C library re-read TZ
    // so local time follows it.
    explicit LocalZone(const char* zone) : old_(qgetenv("TZ")), had_(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    // Restores TZ exactly: the old value if there was one, otherwise no TZ, then re-reads it.
    ~LocalZone()
    {
        if (had_)
            qputenv("TZ", old_);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray old_;
    bool had_;
};

} // namespace

// A second shift: with bell times whose last lesson ends after 14:00 the
// two-day layout lasts until it has ended; never shorter than without them.
TEST(RefreshModel, TheTwoDayLayoutLastsUntilTheDaysLastLesson)
{
    const QDate monday(2024, 1, 1);
    struct Case {
        const char* name;
        std::optional<BellTimes> times;
        QStringList lessons;
        QTime at;
        Layout layout;
    } cases[] = {
        {"second shift, in the last lesson", kSecondShift, {"a", "b", "c", "d"}, QTime(17, 9), Layout::TwoDay},
        {"second shift, at its end", kSecondShift, {"a", "b", "c", "d"}, QTime(17, 10), Layout::NextDay},
        {"second shift, after 14:00", kSecondShift, {"a", "b", "c", "d"}, QTime(14, 0), Layout::TwoDay},
        {"second shift, before 6:00", kSecondShift, {"a", "b", "c", "d"}, QTime(5, 59), Layout::NextDay},
        {"second shift, last named lesson the second", kSecondShift, {"a", "b", "", ""}, QTime(15, 9), Layout::TwoDay},
        {"second shift, after the last named lesson", kSecondShift, {"a", "b", "", ""}, QTime(15, 10), Layout::NextDay},
        {"second shift, a day without lessons", kSecondShift, {"", "", "", ""}, QTime(14, 0), Layout::NextDay},
        {"first shift, 13:59", kFirstShift, {"a", "b", "c", "d"}, QTime(13, 59), Layout::TwoDay},
        {"first shift, 14:00", kFirstShift, {"a", "b", "c", "d"}, QTime(14, 0), Layout::NextDay},
        {"no bell times, 14:00", std::nullopt, {"a", "b", "c", "d"}, QTime(14, 0), Layout::NextDay},
        {"no bell times, 17:09", std::nullopt, {"a", "b", "c", "d"}, QTime(17, 9), Layout::NextDay},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MoodMarks marks{};
        RefreshResult r;
        computeDay(QDateTime(monday, c.at), inputsWith(c.times, c.lessons), marks, r);
        EXPECT_EQ(layoutOf(r), c.layout);
    }
}

TEST(RefreshModel, TheSecondShiftReadFromItsFile)
{
    Folder folder;
    folder.writeGood();
    folder.write("zvonki.dat", "13:30 14:15\r\n14:25 15:10\r\n15:30 16:15\r\n16:25 17:10\r\nremind 0\r\n");
    MoodMarks marks{};
    RefreshResult r;
    // At 16:00 on Monday the second shift is still running, so the two-day layout shows.
    runRefresh(folder.path(), QDateTime(QDate(2024, 1, 1), QTime(16, 0)), {}, marks, r);
    EXPECT_EQ(layoutOf(r), Layout::TwoDay);
    ASSERT_TRUE(r.inputs.has_value());
    EXPECT_TRUE(r.inputs->times.has_value());
    // The layout's end is a moment of the clock's events.
    EXPECT_EQ(nextViewChange(QDateTime(QDate(2024, 1, 1), QTime(16, 30)), r.bells),
              QDateTime(QDate(2024, 1, 1), QTime(17, 10)));
}

// Without bells the expected changes fall at 06:00, 08:00, 14:00, 16:00 and midnight. A schedule
// for the same day puts in the end of its last lesson: 12:10 ahead of 14:00, or 17:10 ahead of
// midnight.
TEST(RefreshModel, TheNextViewChange)
{
    const QDate monday(2024, 1, 1);
    auto at = [&](int h, int m) { return QDateTime(monday, QTime(h, m)); };
    const std::optional<BellSchedule> second = BellSchedule(kSecondShift, monday, {"a", "b", "c", "d"});
    const std::optional<BellSchedule> first = BellSchedule(kFirstShift, monday, {"a", "b", "c", "d"});
    struct Case {
        QDateTime now;
        std::optional<BellSchedule> bells;
        QDateTime next;
    } cases[] = {
        {at(0, 0), std::nullopt, at(6, 0)},
        {at(5, 59), std::nullopt, at(6, 0)},
        {at(6, 0), std::nullopt, at(8, 0)},
        {at(10, 0), std::nullopt, at(14, 0)},
        {at(14, 0), std::nullopt, at(16, 0)},
        {at(16, 0), std::nullopt, QDateTime(monday.addDays(1), QTime(0, 0))},
        {at(23, 59), std::nullopt, QDateTime(monday.addDays(1), QTime(0, 0))},
        {at(16, 0), second, at(17, 10)},
        {at(17, 10), second, QDateTime(monday.addDays(1), QTime(0, 0))},
        {at(10, 0), first, at(12, 10)},
        {at(12, 10), first, at(14, 0)},
        // A schedule of another day (the refresh came before midnight) adds nothing.
        {QDateTime(monday.addDays(1), QTime(16, 0)), second, QDateTime(monday.addDays(2), QTime(0, 0))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(nextViewChange(c.now, c.bells), c.next);
    }
}

// Africa/Cairo skips midnight when summer time begins (2024-04-26 00:00 is
// 01:00): the day change is the first moment after the gap, on the local
// clock as the widget reads it and on a clock that names the zone.
TEST(RefreshModel, TheDayChangeWhereMidnightIsSkipped)
{
    // Lives until the test ends, so every local QDateTime below is read in Cairo's zone.
    const LocalZone zone("Africa/Cairo");
    const QDate thursday(2024, 4, 25), friday(2024, 4, 26);
    // An invalid local midnight proves the zone data has the gap; otherwise the rest would test
    // nothing.
    ASSERT_FALSE(QDateTime(friday, QTime(0, 0)).isValid()) << "the zone database lacks Africa/Cairo's 2024 change";
    const QDateTime evening(thursday, QTime(23, 0));
    const QDateTime next = nextViewChange(evening, std::nullopt);
    ASSERT_TRUE(next.isValid());
    EXPECT_EQ(next, QDateTime(friday, QTime(1, 0)));
    // The same instant as midnight at UTC+2, the offset in force just before the clocks moved
    // forward.
    EXPECT_EQ(next.toSecsSinceEpoch(), QDateTime(friday, QTime(0, 0), Qt::OffsetFromUTC, 2 * 3600).toSecsSinceEpoch());
    // And on from there: six o'clock of Friday.
    EXPECT_EQ(nextViewChange(next, std::nullopt), QDateTime(friday, QTime(6, 0)));
    // The bell schedule's "after the last lesson, until midnight" comes too.
    const BellSchedule thursdays(kFirstShift, thursday, {"a", "", "", ""});
    EXPECT_EQ(thursdays.statusAt(evening).nextChange, next);

    const QTimeZone cairo("Africa/Cairo");
    EXPECT_EQ(nextViewChange(QDateTime(thursday, QTime(23, 0), cairo), std::nullopt),
              QDateTime(friday, QTime(1, 0), cairo));
    // Autumn: 23:00..23:59 of 2024-10-31 comes twice; midnight once, after both.
    const QDateTime secondEleven = QDateTime(QDate(2024, 11, 1), QTime(0, 0), cairo).addSecs(-1800);
    EXPECT_EQ(nextViewChange(secondEleven, std::nullopt), QDateTime(QDate(2024, 11, 1), QTime(0, 0), cairo));
}

// A refresh keeps what the day's part needs, and the day's part alone gives
// the same view as a refresh at that moment.
TEST(RefreshModel, TheDaysPartFromWhatARefreshRead)
{
    Folder folder;
    folder.writeGood();
    folder.write("zvonki.dat", "08:30 09:15\r\n09:25 10:10\r\n10:30 11:15\r\n11:25 12:10\r\nremind 5\r\n");
    folder.write("nedelya.dat", "2023-12-25 0\r\n");
    MoodMarks marks{};
    RefreshResult first;
    // nedelya.dat's 2023-12-25 with 0 makes this Monday week 1; the kept inputs come from this
    // run.
    runRefresh(folder.path(), kMonday10, {}, marks, first);
    ASSERT_TRUE(first.inputs.has_value());

    // Two weeks after the start date, so week 0 again.
    const QDateTime later(QDate(2024, 1, 9), QTime(8, 40)); // the Tuesday after, the other week
    RefreshResult fresh, kept;
    runRefresh(folder.path(), later, {}, marks, fresh);
    // computeDay gets only what the first refresh read and no files; its empty return means no
    // error.
    EXPECT_FALSE(computeDay(later, *first.inputs, marks, kept).has_value());
    EXPECT_EQ(kept.weekday, fresh.weekday);
    EXPECT_EQ(kept.weekFromDate, fresh.weekFromDate);
    EXPECT_EQ(kept.view->outputs, fresh.view->outputs);
    ASSERT_TRUE(kept.bells.has_value());
    // The schedule is rebuilt for the new day, not kept from the Monday refresh.
    EXPECT_EQ(kept.bells->day(), later.date());
    EXPECT_EQ(kept.bells->statusAt(later), fresh.bells->statusAt(later));
}

// A school whose Monday starts at 08:00 and Tuesday at 10:00: the lesson
// mark, the countdown, the reminders and the calendar each take the day's
// own times, and a make-up Saturday running Tuesday rings Tuesday's bells.
TEST(RefreshModel, EachWeekdayRingsItsOwnBellTimes)
{
    Folder folder;
    folder.writeGood();
    // The default times apply to Monday; the "day 2" line gives Tuesday its own four slots from
    // 10:00.
    folder.write("zvonki.dat", "08:00 08:45\r\n08:55 09:40\r\n10:00 10:45\r\n10:55 11:40\r\nremind 5\r\n"
                               "day 2 10:00 10:45 10:55 11:40 12:00 12:45 12:55 13:40\r\n");
    // The perenos line makes Saturday 2024-01-06 run as day 2, Tuesday.
    folder.write("nedelya.dat", "2024-01-01 0\r\nperenos 2024-01-06 2\r\n");
    const QDate monday(2024, 1, 1);
    const QDate tuesday = monday.addDays(1);
    const QDate saturday = monday.addDays(5);

    struct Moment {
        QDateTime now;
        BellStatus::Phase phase;
        int slot;
        int minutes;
        QTime firstStart; // the day's first lesson, its reminder 5 minutes before
    };
    // Traces: Monday 08:10 is in lesson 1 with 35 minutes to 08:45. At 09:50 it is 10 minutes
    // before lesson 3 at 10:00. Tuesday 08:10 is 110 minutes before its 10:00 start, and 10:50 is
    // 5 minutes before 10:55. Saturday 10:05 is in Tuesday's first lesson with 40 minutes left.
    const Moment moments[] = {
        {QDateTime(monday, QTime(8, 10)), BellStatus::Phase::InLesson, 1, 35, QTime(8, 0)},
        {QDateTime(monday, QTime(9, 50)), BellStatus::Phase::BeforeLesson, 3, 10, QTime(8, 0)},
        {QDateTime(tuesday, QTime(8, 10)), BellStatus::Phase::BeforeLesson, 1, 110, QTime(10, 0)},
        {QDateTime(tuesday, QTime(10, 50)), BellStatus::Phase::BeforeLesson, 2, 5, QTime(10, 0)},
        {QDateTime(saturday, QTime(10, 5)), BellStatus::Phase::InLesson, 1, 40, QTime(10, 0)},
    };
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.now.toString(Qt::ISODate).toStdString());
        MoodMarks marks{};
        RefreshResult r;
        runRefresh(folder.path(), m.now, {}, marks, r);
        ASSERT_TRUE(r.bells.has_value());
        const BellStatus status = r.bells->statusAt(m.now);
        EXPECT_EQ(status.phase, m.phase);
        EXPECT_EQ(status.slot, m.slot);
        EXPECT_EQ(status.minutes, m.minutes);
        const QList<Reminder> reminders = r.bells->reminders(m.now);
        ASSERT_EQ(reminders.size(), 4);
        EXPECT_EQ(reminders[0].start, m.firstStart);
        // The reminder falls 5 minutes before the first lesson: 07:55 on Monday, 09:55 on Tuesday
        // and the make-up Saturday.
        EXPECT_EQ(reminders[0].due, QDateTime(m.now.date(), m.firstStart.addSecs(-5 * 60)));
    }

    // The calendar: Monday's series at 08:00, Tuesday's at 10:00, the
    // make-up Saturday's lessons at Tuesday's times.
    const std::optional<BellTimes> times = BellTimesFile::read(folder.dir.filePath("zvonki.dat"));
    ASSERT_TRUE(times.has_value());
    const std::optional<SchoolYear> year = SchoolYearFile::read(folder.dir.filePath("nedelya.dat"));
    ASSERT_TRUE(year.has_value());
    // Exports in UTC so the DTSTART lines carry the wall times from zvonki.dat unchanged.
    const QString ics = QString::fromUtf8(CalendarExport(LessonTable::read(folder.dir.filePath("urok.dat")), *times)
                                              .text(monday, *year, QTimeZone::utc(), QDateTime(monday, QTime(7, 0))));
    // Finds the event by its UID, then the first DTSTART after it, and returns that line up to its
    // carriage return; a missing UID gives an empty string.
    const auto startOf = [&ics](const QString& uid) {
        const qsizetype at = ics.indexOf(QStringLiteral("UID:") + uid);
        const qsizetype start = ics.indexOf(QStringLiteral("DTSTART"), at);
        return at < 0 ? QString() : ics.mid(start, ics.indexOf(u'\r', start) - start);
    };
    // Going by these starts, the second uid argument picks Monday or Tuesday and the third the
    // lesson, so Tuesday's fourth lesson starts at 12:55.
    EXPECT_EQ(startOf(CalendarExport::uid(0, 0, 1)), QStringLiteral("DTSTART;TZID=UTC:20240101T080000"));
    EXPECT_EQ(startOf(CalendarExport::uid(0, 1, 1)), QStringLiteral("DTSTART;TZID=UTC:20240102T100000"));
    EXPECT_EQ(startOf(CalendarExport::uid(0, 1, 4)), QStringLiteral("DTSTART;TZID=UTC:20240102T125500"));
    // The make-up Saturday's second lesson starts at 10:55, Tuesday's second slot.
    EXPECT_EQ(startOf(CalendarExport::makeUpUid(saturday, 2)), QStringLiteral("DTSTART;TZID=UTC:20240106T105500"));
}
