// The school year of "nedelya.dat": several anchors, holidays across a year
// boundary, make-up days, and the file as read, refused and rewritten.

#include "data/SchoolYear.h"
#include "data/SchoolYearFile.h"
#include "io/ErrorExplanation.h"
#include "io/FileLineError.h"

#include "common/TestFiles.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace dayloom;

namespace {

// A year as a school might keep it: the count from September, winter
// holidays over New Year, the count restarted after them, a Saturday that
// runs Friday's lessons and a Tuesday that runs Monday's.
const QByteArray kYear = "2026-09-07 0\r\n"
                         "2027-01-11 0\r\n"
                         "kanikuly 2026-12-28 2027-01-10\r\n"
                         "perenos 2027-03-06 5\r\n"
                         "perenos 2026-11-03 1\r\n";

SchoolYear yearOf(const QByteArray& text)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("nedelya.dat");
    dayloom::testing::writeBytes(path, text);
    return *SchoolYearFile::read(path);
}

} // namespace

TEST(SchoolYear, EachDateGetsItsWeekHolidayAndLessons)
{
    const SchoolYear year = yearOf(kYear);
    struct Case {
        QDate date;
        SchoolDay day;
    };
    const Case cases[] = {
        {QDate(2026, 9, 1), {1, false, 1}},    // a Tuesday before the first anchor: the count runs back
        {QDate(2026, 9, 7), {0, false, 0}},    // the first anchor
        {QDate(2026, 9, 14), {1, false, 0}},   // a week later
        {QDate(2026, 11, 3), {0, false, 0}},   // Tuesday running Monday
        {QDate(2026, 12, 25), {1, false, 4}},  // the last Friday before the holidays
        {QDate(2026, 12, 27), {1, false, {}}}, // a Sunday
        {QDate(2026, 12, 28), {0, true, {}}},  // holidays begin; the count runs on
        {QDate(2026, 12, 31), {0, true, {}}},  {QDate(2027, 1, 1), {0, true, {}}}, // across the year boundary
        {QDate(2027, 1, 4), {1, true, {}}},  // still counting through the holidays
        {QDate(2027, 1, 10), {1, true, {}}}, // the last day, a Sunday
        {QDate(2027, 1, 11), {0, false, 0}}, // the second anchor restarts the count (by the first: week 0 too)
        {QDate(2027, 1, 18), {1, false, 0}},   {QDate(2027, 3, 5), {1, false, 4}}, // Friday
        {QDate(2027, 3, 6), {1, false, 4}},  // Saturday running Friday of its own week
        {QDate(2027, 3, 13), {0, false, 5}}, // the next Saturday is a Saturday
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(year.dayOn(c.date), c.day);
    }
}

TEST(SchoolYear, LaterAnchorFlipsTheCountFromItsMonday)
{
    // By the first anchor 2027-01-11 is week 0; the second says week 1.
    const SchoolYear year = yearOf("2026-09-07 0\n2027-01-11 1\n2027-04-05 0\n");
    EXPECT_EQ(year.weekOn(QDate(2027, 1, 10)), 1); // Sunday before: still the first anchor's count
    EXPECT_EQ(year.weekOn(QDate(2027, 1, 11)), 1);
    EXPECT_EQ(year.weekOn(QDate(2027, 1, 18)), 0);
    EXPECT_EQ(year.weekOn(QDate(2027, 3, 29)), 0); // eleven weeks after the second
    EXPECT_EQ(year.weekOn(QDate(2027, 4, 5)), 0);
    EXPECT_EQ(year.weekOn(QDate(2027, 4, 12)), 1);
    EXPECT_EQ(year.anchorOn(QDate(2026, 1, 1)).monday(), QDate(2026, 9, 7));
}

TEST(SchoolYear, OneLineFileMeansWhatItAlwaysMeant)
{
    const SchoolYear year = yearOf("2026-12-14 1");
    for (int i = -400; i < 400; ++i) {
        const QDate d = QDate(2026, 12, 14).addDays(i);
        EXPECT_EQ(year.weekOn(d), WeekAnchor(QDate(2026, 12, 14), 1).weekOn(d));
        EXPECT_FALSE(year.dayOn(d).holiday);
    }
}

TEST(SchoolYear, MalformedLinesAreNamed)
{
    const std::pair<QByteArray, int> cases[] = {
        {"2026-09-07 0\n2026-09-07 1\n", 2}, // not ascending
        {"2026-09-14 0\n2026-09-07 1\n", 2},
        {"2026-09-07 0\n\nkanikuly 2027-01-10 2026-12-28\n", 3}, // ends before it starts
        {"2026-09-07 0\nkanikuly 2026-12-28\n", 2},
        {"2026-09-07 0\nkanikuly 2026-12-28 2027-02-30\n", 2},
        {"2026-09-07 0\nperenos 2027-03-06 7\n", 2},
        {"2026-09-07 0\nperenos 2027-03-06 0\n", 2},
        {"2026-09-07 0\nperenos 2027-03-06\n", 2},
        {"2026-09-07 0\nperenos 2027-03-06 5\nperenos 2027-03-06 4\n", 3},
        {"2026-09-07 0\n2026-09-15 1\n", 2}, // a Tuesday
        {"2026-09-07 0\nholidays 2026-12-28 2027-01-10\n", 2},
    };
    for (const auto& [text, line] : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath("nedelya.dat");
        dayloom::testing::writeBytes(path, text);
        try {
            SchoolYearFile::read(path);
            ADD_FAILURE() << "accepted: " << text.toStdString();
        } catch (const FileLineError& e) {
            EXPECT_EQ(e.line(), line) << text.toStdString() << e.text().toStdString();
        }
    }
}

// Holidays without a week line: no line is wrong, the week line is missing,
// and that is what the student reads.
TEST(SchoolYear, NoWeekLineIsNamedAsSuch)
{
    for (const QByteArray& text : {QByteArray("kanikuly 2026-12-28 2027-01-10\n"), QByteArray(""), QByteArray("\n\n"),
                                   QByteArray("perenos 2027-03-06 5\r\nkanikuly 2026-12-28 2027-01-10\r\n")}) {
        QTemporaryDir dir;
        const QString path = dir.filePath("nedelya.dat");
        dayloom::testing::writeBytes(path, text);
        try {
            SchoolYearFile::read(path);
            ADD_FAILURE() << "accepted: " << text.toStdString();
        } catch (const dayloom::Error& e) {
            EXPECT_EQ(dynamic_cast<const FileLineError*>(&e), nullptr) << e.text().toStdString();
            EXPECT_TRUE(e.text().contains("no week line")) << e.text().toStdString();
            EXPECT_EQ(e.fileName(), "nedelya.dat");
            // In either interface language: the missing line with an example,
            // not the words for a wrong line 1.
            const QString told = dayloom::explainedText(e);
            EXPECT_TRUE(told.contains("2026-09-07 0")) << told.toStdString();
            EXPECT_NE(told, dayloom::explainedText(FileLineError("nedelya.dat", 1, "x"))) << told.toStdString();
        }
    }
}

TEST(SchoolYear, WrittenInOrderAndReadBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("nedelya.dat");
    const SchoolYear year = yearOf(kYear);
    SchoolYearFile::write(path, year);
    EXPECT_EQ(dayloom::testing::contentOf(path), "2026-09-07 0\r\n2027-01-11 0\r\n"
                                                 "kanikuly 2026-12-28 2027-01-10\r\n"
                                                 "perenos 2026-11-03 1\r\nperenos 2027-03-06 5\r\n");
    EXPECT_EQ(SchoolYearFile::read(path), year);

    // A year a reader would refuse is never written.
    SchoolYear bad = year;
    bad.setHolidays({{QDate(2027, 1, 10), QDate(2026, 12, 28)}});
    EXPECT_THROW(SchoolYearFile::write(path, bad), FileLineError);
    EXPECT_EQ(SchoolYearFile::read(path), year);
}

// The dialogs that set this week's week keep the holidays, the make-up days
// and the later anchors; the anchor in force gives way.
TEST(SchoolYear, SettingThisWeeksWeekKeepsTheRest)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("nedelya.dat");
    dayloom::testing::writeBytes(path, kYear);
    SchoolYearFile::write(path, WeekAnchor(QDate(2026, 12, 16), 0)); // a Wednesday: its Monday
    EXPECT_EQ(dayloom::testing::contentOf(path), "2026-12-14 0\r\n2027-01-11 0\r\n"
                                                 "kanikuly 2026-12-28 2027-01-10\r\n"
                                                 "perenos 2026-11-03 1\r\nperenos 2027-03-06 5\r\n");
    // A malformed file is not overwritten.
    dayloom::testing::writeBytes(path, "2026-12-14 0\nkanikuly soon\n");
    EXPECT_THROW(SchoolYearFile::write(path, WeekAnchor(QDate(2026, 12, 21), 1)), FileLineError);
    EXPECT_EQ(dayloom::testing::contentOf(path), "2026-12-14 0\nkanikuly soon\n");
}
