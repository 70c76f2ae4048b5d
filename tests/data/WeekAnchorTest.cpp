// The week that alternates by itself: the rule on dates across a year
// boundary, a clock change and the weeks before the anchor, and
// "nedelya.dat" as written, read and refused.

#include "data/WeekAnchor.h"
#include "data/SchoolYearFile.h"
#include "io/Errors.h"
#include "io/FileLineError.h"

#include "common/TestFiles.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

using namespace dayloom;

TEST(WeekAnchor, WeekFollowsTheParityOfWholeWeeks)
{
    // Monday 14 December 2026 is the first week.
    const WeekAnchor anchor(QDate(2026, 12, 14), 0);
    const std::pair<QDate, int> cases[] = {
        {QDate(2026, 12, 14), 0}, {QDate(2026, 12, 20), 0}, // the anchor's own Monday .. Sunday
        {QDate(2026, 12, 21), 1}, {QDate(2026, 12, 27), 1}, {QDate(2026, 12, 28), 0},
        {QDate(2026, 12, 31), 0}, {QDate(2027, 1, 1), 0},   {QDate(2027, 1, 3), 0},
        {QDate(2027, 1, 4), 1},   {QDate(2027, 1, 11), 0}, // across the new year
        {QDate(2027, 12, 13), 0},                          // 52 weeks on
        {QDate(2026, 12, 13), 1}, {QDate(2026, 12, 7), 1}, // before the anchor
        {QDate(2026, 11, 30), 0}, {QDate(2025, 12, 15), 0}, {QDate(2025, 12, 14), 1},
    };
    for (const auto& [day, week] : cases) {
        EXPECT_EQ(anchor.weekOn(day), week) << day.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(WeekAnchor(QDate(2026, 12, 14), 1).weekOn(day), 1 - week);
    }
}

TEST(WeekAnchor, ClockChangesMoveNothing)
{
    // The week after a spring change is an hour short and the one after an
    // autumn change an hour long; counted in seconds, the first Monday past
    // midnight after each would still count as the week before.
    const QTimeZone berlin("Europe/Berlin");
    ASSERT_TRUE(berlin.isValid());
    const WeekAnchor spring(QDate(2027, 3, 22), 0);
    EXPECT_EQ(spring.weekOn(QDateTime(QDate(2027, 3, 28), QTime(23, 59), berlin).date()), 0);
    EXPECT_EQ(spring.weekOn(QDateTime(QDate(2027, 3, 29), QTime(0, 30), berlin).date()), 1);
    const WeekAnchor autumn(QDate(2027, 10, 25), 1);
    EXPECT_EQ(autumn.weekOn(QDateTime(QDate(2027, 10, 31), QTime(23, 30), berlin).date()), 1);
    EXPECT_EQ(autumn.weekOn(QDateTime(QDate(2027, 11, 1), QTime(0, 0), berlin).date()), 0);
    // Backwards over the change as well.
    EXPECT_EQ(WeekAnchor(QDate(2027, 4, 5), 0).weekOn(QDate(2027, 3, 29)), 1);
    EXPECT_EQ(WeekAnchor(QDate(2027, 4, 5), 0).weekOn(QDate(2027, 3, 28)), 0);
}

TEST(WeekAnchor, AnyDayStandsForItsMonday)
{
    EXPECT_EQ(WeekAnchor::mondayOf(QDate(2027, 1, 3)), QDate(2026, 12, 28)); // a Sunday
    EXPECT_EQ(WeekAnchor::mondayOf(QDate(2026, 12, 28)), QDate(2026, 12, 28));
    EXPECT_EQ(WeekAnchor(QDate(2026, 12, 16), 1), WeekAnchor(QDate(2026, 12, 14), 1));
    EXPECT_EQ(WeekAnchor(QDate(2026, 12, 14), 7).week(), 1);
}

TEST(SchoolYearFile, WritesReadsAndRemoves)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("nedelya.dat");
    EXPECT_FALSE(SchoolYearFile::read(path).has_value());
    EXPECT_NO_THROW(SchoolYearFile::remove(path));

    SchoolYearFile::write(path, WeekAnchor(QDate(2026, 12, 14), 1));
    EXPECT_EQ(dayloom::testing::contentOf(path), "2026-12-14 1\r\n");
    EXPECT_EQ(SchoolYearFile::read(path), WeekAnchor(QDate(2026, 12, 14), 1));

    for (const QByteArray& text : {QByteArray("2026-12-14 1"), QByteArray("\xef\xbb\xbf  2026-12-14\t1 \n\n")}) {
        dayloom::testing::writeBytes(path, text);
        EXPECT_EQ(SchoolYearFile::read(path), WeekAnchor(QDate(2026, 12, 14), 1)) << text.toStdString();
    }

    SchoolYearFile::remove(path);
    EXPECT_FALSE(QFile::exists(path));
}

TEST(SchoolYearFile, MalformedLineIsNamed)
{
    const std::pair<QByteArray, int> cases[] = {
        {"14.12.2026 0", 1},  {"2026-12-14", 1},
        {"2026-12-15 0", 1}, // a Tuesday
        {"2026-02-30 0", 1},  {"2026-12-14 2", 1},
        {"2026-12-14 01", 1}, {"2026-12-14 0\r\n2026-12-14 1\r\n", 2}, // a second anchor must come later
    };
    for (const auto& [text, line] : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath("nedelya.dat");
        dayloom::testing::writeBytes(path, text);
        try {
            SchoolYearFile::read(path);
            ADD_FAILURE() << "accepted: " << text.toStdString();
        } catch (const FileLineError& e) {
            EXPECT_EQ(e.line(), line) << text.toStdString();
            EXPECT_TRUE(e.text().contains("\"nedelya.dat\"")) << e.text().toStdString();
        }
    }
}

TEST(SchoolYearFile, RemoveThatFailsSaysSo)
{
    QTemporaryDir dir;
    // A folder in the file's place cannot be removed as a file.
    ASSERT_TRUE(QDir(dir.path()).mkpath("nedelya.dat/inside"));
    EXPECT_THROW(SchoolYearFile::remove(dir.filePath("nedelya.dat")), InOutError);
}
