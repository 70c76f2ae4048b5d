// The widget's refresh by the school year of "nedelya.dat": each block takes
// the week of the day it shows, holidays show "Каникулы" with no lesson mark,
// countdown or reminder, and a make-up Saturday shows Friday's lessons,
// pictures and bells.

#include "widget/RefreshModel.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace dayloom;

namespace {

// Every line says where it is: "w1 пт 2" is week 1 Friday slot 2.
QByteArray lessonTable()
{
    const char* const days[6] = {"пн", "вт", "ср", "чт", "пт", "сб"};
    QStringList lines(64);
    for (int week = 0; week < 2; ++week) {
        for (int day = 0; day < 6; ++day) {
            for (int slot = 0; slot < 4; ++slot)
                lines[dayBlockStart(week, day) + slot] =
                    QStringLiteral("w%1 %2 %3").arg(week).arg(QString::fromUtf8(days[day])).arg(slot + 1);
        }
    }
    lines[50] = QStringLiteral("Первая");
    lines[51] = QStringLiteral("Вторая");
    return lines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
}

struct Folder {
    QTemporaryDir dir;
    QString path() const { return dir.path() + QLatin1Char('/'); }
    void write(const char* name, const QByteArray& bytes) const
    {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    explicit Folder(const QByteArray& year)
    {
        QByteArray marks;
        for (int i = 1; i <= 24; ++i)
            marks += QByteArray::number(i % 12) + ' ';
        write("smile.dat", marks);
        write("opt.dat", "255 65280 16711680 65535 16777215 8421504 60 0 300 0 0"); // stored week: first
        write("poz.cfg", "100 50");
        write("urok.dat", lessonTable());
        write("zvonki.dat", "08:30 09:15\n09:25 10:10\n10:30 11:15\n11:25 12:10\nremind 5\n");
        if (!year.isNull())
            write("nedelya.dat", year);
    }
    RefreshResult refresh(const QDateTime& now) const
    {
        MoodMarks marks{};
        RefreshResult r;
        runRefresh(path(), now, {}, marks, r);
        return r;
    }
};

template <class T>
std::vector<T> outputsOf(const RefreshResult& r)
{
    std::vector<T> found;
    for (const DayOutput& o : r.view->outputs) {
        if (const T* t = std::get_if<T>(&o))
            found.push_back(*t);
    }
    return found;
}

QString lessonsIn(const RefreshResult& r, Block block)
{
    for (const view::Lessons& l : outputsOf<view::Lessons>(r)) {
        if (l.block == block)
            return l.text;
    }
    return QStringLiteral("<none>");
}

std::optional<std::array<qint32, 4>> picturesIn(const RefreshResult& r, Block block)
{
    for (const view::Pictures& p : outputsOf<view::Pictures>(r)) {
        if (p.block == block)
            return p.marks;
    }
    return std::nullopt;
}

QString dayText(int week, const char* day)
{
    QStringList lines;
    for (int slot = 1; slot <= 4; ++slot)
        lines.append(QStringLiteral("w%1 %2 %3").arg(week).arg(QString::fromUtf8(day)).arg(slot));
    return lines.join(QChar(u'\r'));
}

const QByteArray kYear = "2026-09-07 0\r\n"
                         "2027-01-11 1\r\n" // the count restarts after the holidays, flipped
                         "kanikuly 2026-12-28 2027-01-10\r\n"
                         "perenos 2027-03-06 5\r\n";

} // namespace

// Sunday evening shows Monday of Monday's week, not of Sunday's.
TEST(SchoolYearView, TomorrowTakesTheWeekOfTheDayItShows)
{
    const Folder folder("2026-12-14 0\r\n"); // 14 Dec first week, so 21 Dec second
    const RefreshResult sunday = folder.refresh(QDateTime(QDate(2026, 12, 20), QTime(18, 0)));
    EXPECT_EQ(lessonsIn(sunday, Block::Upper), dayText(1, "пн"));
    // The caption stays today's week.
    EXPECT_EQ(outputsOf<view::WeekCaption>(sunday).front().text, QStringLiteral("Первая"));
    const RefreshResult monday = folder.refresh(QDateTime(QDate(2026, 12, 21), QTime(7, 0)));
    EXPECT_EQ(lessonsIn(monday, Block::Upper), dayText(1, "пн"));
    EXPECT_EQ(outputsOf<view::WeekCaption>(monday).front().text, QStringLiteral("Вторая"));
    // Saturday at noon, two-day layout: tomorrow is Sunday, a day off.
    const RefreshResult saturday = folder.refresh(QDateTime(QDate(2026, 12, 19), QTime(12, 0)));
    EXPECT_EQ(lessonsIn(saturday, Block::Upper), dayText(0, "сб"));
    EXPECT_EQ(lessonsIn(saturday, Block::Lower), QStringLiteral("Выходной"));
}

TEST(SchoolYearView, HolidaysAcrossTheNewYear)
{
    const Folder folder(kYear);
    struct Case {
        QDateTime now;
        QString upper;
        QString lower; // "<none>" in the next-day layout
    };
    const Case cases[] = {
        // Friday before: today's lessons, tomorrow Saturday's, of week 1.
        {{QDate(2026, 12, 25), QTime(9, 0)}, dayText(1, "пт"), dayText(1, "сб")},
        // Sunday evening before the holidays: tomorrow is a holiday.
        {{QDate(2026, 12, 27), QTime(18, 0)}, QStringLiteral("Каникулы"), QStringLiteral("<none>")},
        {{QDate(2026, 12, 31), QTime(9, 0)}, QStringLiteral("Каникулы"), QStringLiteral("Каникулы")},
        {{QDate(2027, 1, 1), QTime(10, 0)}, QStringLiteral("Каникулы"), QStringLiteral("Каникулы")},
        // The last Sunday of the holidays: tomorrow, the first Monday, by the new anchor.
        {{QDate(2027, 1, 10), QTime(20, 0)}, dayText(1, "пн"), QStringLiteral("<none>")},
        {{QDate(2027, 1, 11), QTime(9, 0)}, dayText(1, "пн"), dayText(1, "вт")},
        {{QDate(2027, 1, 18), QTime(9, 0)}, dayText(0, "пн"), dayText(0, "вт")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now.toString(Qt::ISODate).toStdString());
        const RefreshResult r = folder.refresh(c.now);
        ASSERT_TRUE(r.view.has_value());
        EXPECT_FALSE(r.view->failure.has_value());
        EXPECT_EQ(lessonsIn(r, Block::Upper), c.upper);
        EXPECT_EQ(lessonsIn(r, Block::Lower), c.lower);
    }
    // A holiday keeps the pictures shown before, like a day off, and never
    // closes the widget, even with the weekend set to close.
    Folder closing(kYear);
    closing.write("opt.dat", "255 65280 16711680 65535 16777215 8421504 60 0 300 1 0");
    const RefreshResult r = closing.refresh(QDateTime(QDate(2026, 12, 30), QTime(9, 0)));
    EXPECT_FALSE(picturesIn(r, Block::Upper).has_value());
    EXPECT_TRUE(outputsOf<view::CloseRequest>(r).empty());
}

TEST(SchoolYearView, HolidayHasNoMarkCountdownOrReminder)
{
    const Folder folder(kYear);
    const QDateTime now(QDate(2026, 12, 29), QTime(8, 28));
    const RefreshResult r = folder.refresh(now);
    ASSERT_TRUE(r.bells.has_value());
    EXPECT_EQ(r.bells->statusAt(now).phase, BellStatus::Phase::Idle);
    EXPECT_TRUE(r.bells->reminders(now).isEmpty());
    // The Friday before, the same moment marks and reminds.
    const QDateTime friday(QDate(2026, 12, 25), QTime(8, 28));
    const RefreshResult school = folder.refresh(friday);
    EXPECT_EQ(school.bells->statusAt(friday).phase, BellStatus::Phase::BeforeLesson);
    EXPECT_EQ(school.bells->reminders(friday).size(), 4);
}

TEST(SchoolYearView, MakeUpSaturdayRunsFriday)
{
    const Folder folder(kYear);
    // 6 Mar 2027, a Saturday: its week by the anchor in force.
    const QDate saturday(2027, 3, 6);
    const int week = SchoolYear(WeekAnchor(QDate(2027, 1, 11), 1)).weekOn(saturday);
    const RefreshResult r = folder.refresh(QDateTime(saturday, QTime(9, 0)));
    EXPECT_EQ(lessonsIn(r, Block::Upper), dayText(week, "пт"));
    // Friday's pictures: marks 17..20.
    EXPECT_EQ(picturesIn(r, Block::Upper), (std::array<qint32, 4>{17 % 12, 18 % 12, 19 % 12, 20 % 12}));
    // The tomorrow block on Friday shows it too.
    const RefreshResult friday = folder.refresh(QDateTime(saturday.addDays(-1), QTime(15, 0)));
    EXPECT_EQ(lessonsIn(friday, Block::Upper), dayText(week, "пт"));
    // Its bells and reminders are Friday's lessons at their times.
    const QDateTime morning(saturday, QTime(8, 20));
    const QList<Reminder> reminders = r.bells->reminders(morning);
    ASSERT_EQ(reminders.size(), 4);
    EXPECT_EQ(reminders[0].lesson, QStringLiteral("w%1 пт 1").arg(week));
    EXPECT_EQ(reminders[0].due, QDateTime(saturday, QTime(8, 25)));
    EXPECT_EQ(r.bells->statusAt(QDateTime(saturday, QTime(9, 0))).text, QStringLiteral("до звонка 15 мин"));
    // The next Saturday is a Saturday again.
    const RefreshResult next = folder.refresh(QDateTime(saturday.addDays(7), QTime(9, 0)));
    EXPECT_EQ(lessonsIn(next, Block::Upper), dayText(1 - week, "сб"));
}

// A make-up day on a Sunday runs lessons like any school day.
TEST(SchoolYearView, MakeUpSundayHasLessonsAndBells)
{
    const Folder folder("2027-01-11 0\r\nperenos 2027-01-17 3\r\n");
    const QDateTime now(QDate(2027, 1, 17), QTime(10, 20)); // before lesson 3
    const RefreshResult r = folder.refresh(now);
    EXPECT_EQ(lessonsIn(r, Block::Upper), dayText(0, "ср"));
    EXPECT_EQ(r.bells->statusAt(now).slot, 3);
}
