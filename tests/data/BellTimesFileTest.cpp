// "zvonki.dat": the exact text written, what a hand-edited file may look
// like, and every kind of malformed line named by its number.

#include "data/BellTimesFile.h"
#include "io/Errors.h"
#include "io/FileLineError.h"

#include "common/TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

using namespace dayloom;

namespace {

// Four lessons with a 5-minute reminder. Lessons 3 and 4 touch at 11:15, so this round trip shows
// that a lesson may start the moment the previous one ends.
BellTimes sample()
{
    BellTimes t;
    t.slotTimes = {{{QTime(8, 30), QTime(9, 15)},
                    {QTime(9, 25), QTime(10, 10)},
                    {QTime(10, 30), QTime(11, 15)},
                    {QTime(11, 15), QTime(12, 0)}}};
    t.remindMinutes = 5;
    return t;
}

// The exact bytes that bytes() gives for sample(): one zero-padded start and end per lesson, then
// the remind line, each line ended by CR LF.
const QByteArray kSampleText = "08:30 09:15\r\n09:25 10:10\r\n10:30 11:15\r\n11:15 12:00\r\nremind 5\r\n";

// Writes the bytes to a fresh zvonki.dat and reads them back. read returns an empty optional only
// for a missing file, and the file was just written.
BellTimes parseBytes(const QByteArray& bytes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("zvonki.dat");
    dayloom::testing::writeBytes(path, bytes);
    return *BellTimesFile::read(path);
}

} // namespace

TEST(BellTimesFile, WritesReadableTextAndReadsItBack)
{
    // The text is built without touching the disk, and write() must then store the same bytes,
    // which read() turns back into equal times.
    EXPECT_EQ(BellTimesFile::bytes(sample()), kSampleText);

    QTemporaryDir dir;
    const QString path = dir.filePath("zvonki.dat");
    BellTimesFile::write(path, sample());
    EXPECT_EQ(dayloom::testing::contentOf(path), kSampleText);
    EXPECT_EQ(BellTimesFile::read(path), sample());
}

TEST(BellTimesFile, MissingFileMeansNoTimes)
{
    QTemporaryDir dir;
    EXPECT_FALSE(BellTimesFile::read(dir.filePath("zvonki.dat")).has_value());
}

TEST(BellTimesFile, AcceptsWhatAPersonTypes)
{
    // Each variant differs from kSampleText only in form: LF or lone CR line ends, no final line
    // end, leading bytes, one-digit hours, tabs, extra blanks, a zero-padded 05 and trailing blank
    // lines. Each must still give the same times.
    const QByteArray variants[] = {
        kSampleText,
        "08:30 09:15\n09:25 10:10\n10:30 11:15\n11:15 12:00\nremind 5",   // LF, no last end
        "08:30 09:15\r09:25 10:10\r10:30 11:15\r11:15 12:00\rremind 5\r", // lone CR
        "\xef\xbb\xbf"
        "8:30 9:15\r\n9:25\t10:10\r\n 10:30  11:15 \r\n11:15 12:00\r\nremind\t05\r\n\r\n  \r\n",
    };
    for (const QByteArray& bytes : variants)
        EXPECT_EQ(parseBytes(bytes), sample()) << bytes.toStdString();

    // Both ends of the reminder range are accepted, 0 and 60; the cases below refuse 61 and -1.
    BellTimes never = sample();
    never.remindMinutes = 0;
    EXPECT_EQ(parseBytes(QByteArray(kSampleText).replace("remind 5", "remind 0")), never);
    BellTimes hour = sample();
    hour.remindMinutes = 60;
    EXPECT_EQ(parseBytes(QByteArray(kSampleText).replace("remind 5", "remind 60")), hour);
}

TEST(BellTimesFile, MalformedLineIsNamedAndNothingIsUsed)
{
    // The file's text, the line the error must name, and a phrase its message must contain.
    struct Case {
        QByteArray text;
        int line;
        const char* says;
    };
    const QByteArray good = "08:00 08:45\r\n08:55 09:40\r\n10:00 10:45\r\n10:55 11:40\r\n";
    const Case cases[] = {
        {"", 1, "HH:MM HH:MM"},
        {"08.00 08.45\r\n", 1, "HH:MM HH:MM"},
        {"08:00-08:45\r\n", 1, "HH:MM HH:MM"},
        {"08:00\r\n", 1, "HH:MM HH:MM"},
        {"08:00 08:45\r\n24:00 24:45\r\n", 2, "lesson 2"},
        {"08:00 08:45\r\n08:55 09:40\r\n10:60 10:45\r\n", 3, "lesson 3"},
        {"08:00 08:45 09:00\r\n", 1, "HH:MM HH:MM"},
        {"\xd9\xa0\xd9\xa8:00 08:45\r\n", 1, "HH:MM HH:MM"}, // Arabic-Indic digits
        {"08:00 08:45\r\n09:40 08:55\r\n", 2, "ends before it starts"},
        {"08:00 08:00\r\n", 1, "ends before it starts"},
        {"08:00 08:45\r\n08:40 09:40\r\n", 2, "starts before lesson 1 ends"},
        {good, 5, "remind N"},
        {good + "remind 61\r\n", 5, "remind N"},
        {good + "remind -1\r\n", 5, "remind N"},
        {good + "remind\r\n", 5, "remind N"},
        {good + "Remind 5\r\n", 5, "remind N"},
        {good + "remind 5 min\r\n", 5, "remind N"},
        {good + "remind 5\r\n\r\n08:00 08:45\r\n", 7, "after the remind line"},
        // A weekday's own times.
        {good + "remind 5\r\nday 7 08:00 08:45 08:55 09:40 10:00 10:45 10:55 11:40\r\n", 6, "day D"},
        {good + "remind 5\r\nday 0 08:00 08:45 08:55 09:40 10:00 10:45 10:55 11:40\r\n", 6, "day D"},
        {good + "remind 5\r\nday 2 10:00 10:45 10:55 11:40 12:00 12:45\r\n", 6, "day D"},
        {good + "remind 5\r\nday 2 10:00 10:45 10:55 11:40 12:00 12:45 12:55 13:40 14:00\r\n", 6, "day D"},
        {good + "remind 5\r\nday2 10:00 10:45 10:55 11:40 12:00 12:45 12:55 13:40\r\n", 6, "day D"},
        {good + "remind 5\r\nday 2 10:00 10:45 10:55 11:40 12:00 12:45 12:55 12:40\r\n", 6,
         "day 2: lesson 4 ends before it starts"},
        {good + "remind 5\r\nday 2 10:00 10:45 10:40 11:40 12:00 12:45 12:55 13:40\r\n", 6,
         "day 2: lesson 2 starts before lesson 1 ends"},
        {good
             + "remind 5\r\nday 2 10:00 10:45 10:55 11:40 12:00 12:45 12:55 13:40\r\n\r\n"
               "day 2 10:00 10:45 10:55 11:40 12:00 12:45 12:55 13:40\r\n",
         8, "day 2 has times of its own above already"},
        {"08:00 08:45\r\nday 2 10:00 10:45 10:55 11:40 12:00 12:45 12:55 13:40\r\n", 2, "HH:MM HH:MM"},
    };
    // Each case gets its own folder, so no file carries over to the next case.
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath("zvonki.dat");
        dayloom::testing::writeBytes(path, c.text);
        // A return from read is itself a failure; an exception of another type would leave the
        // loop and fail the test.
        try {
            BellTimesFile::read(path);
            ADD_FAILURE() << "accepted: " << c.text.toStdString();
        } catch (const FileLineError& e) {
            EXPECT_EQ(e.line(), c.line) << c.text.toStdString();
            EXPECT_EQ(e.fileName(), "zvonki.dat");
            // The message begins with the quoted file name and the line number, then names the
            // fault.
            EXPECT_TRUE(e.text().startsWith(QStringLiteral("Error in file \"zvonki.dat\", line %1: ").arg(c.line)))
                << e.text().toStdString();
            EXPECT_TRUE(e.text().contains(QLatin1String(c.says))) << e.text().toStdString();
        }
    }
}

TEST(BellTimesFile, OversizedFileIsRefusedWithoutReadingItAll)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("zvonki.dat");
    // Blank lines are otherwise skipped, as the variants above show, so refusing this file comes
    // from its size of over 200 KiB, not from its content.
    dayloom::testing::writeBytes(path, kSampleText + QByteArray(200 * 1024, '\n'));
    EXPECT_THROW(BellTimesFile::read(path), FileLineError);
}

TEST(BellTimesFile, SaveRefusesTimesItCouldNotReadBackAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("zvonki.dat");
    BellTimesFile::write(path, sample());

    BellTimes backwards = sample();
    backwards.slotTimes[2] = {QTime(11, 0), QTime(10, 0)};
    BellTimes overlapping = sample();
    overlapping.slotTimes[1].start = QTime(9, 0);
    BellTimes tooLong = sample();
    tooLong.remindMinutes = 61;
    const std::pair<BellTimes, int> refused[] = {{backwards, 3}, {overlapping, 2}, {tooLong, 5}};
    for (const auto& [times, line] : refused) {
        try {
            BellTimesFile::write(path, times);
            ADD_FAILURE() << "wrote times for line " << line;
        } catch (const FileLineError& e) {
            EXPECT_EQ(e.line(), line);
        }
        // After every refusal the file still holds the sample text, so write checks the times
        // before it replaces anything.
        EXPECT_EQ(dayloom::testing::contentOf(path), kSampleText);
    }

    // A missing folder is reported as an InOutError, not as a line error.
    EXPECT_THROW(BellTimesFile::write(dir.filePath("no/such/folder/zvonki.dat"), sample()), InOutError);
}

// A weekday may ring otherwise: its own line after the remind line. Files
// without such lines read as they always did (the cases above), and a day
// whose own times are the usual ones needs no line.
TEST(BellTimesFile, WeekdaysWithTimesOfTheirOwn)
{
    BellTimes times = sample();
    // dayTimes counts days from 0, so index 1 is written as day 2 and index 5 as day 6, as the
    // expected text below shows.
    times.dayTimes[1] = BellTimes::Day{{{QTime(10, 0), QTime(10, 45)},
                                        {QTime(10, 55), QTime(11, 40)},
                                        {QTime(12, 0), QTime(12, 45)},
                                        {QTime(12, 55), QTime(13, 40)}}};
    times.dayTimes[5] = BellTimes::Day{{{QTime(9, 0), QTime(9, 40)},
                                        {QTime(9, 50), QTime(10, 30)},
                                        {QTime(10, 40), QTime(11, 20)},
                                        {QTime(11, 30), QTime(12, 10)}}};
    const QByteArray text = kSampleText
                            + "day 2 10:00 10:45 10:55 11:40 12:00 12:45 12:55 13:40\r\n"
                              "day 6 09:00 09:40 09:50 10:30 10:40 11:20 11:30 12:10\r\n";
    // Day lines follow the remind line in index order, in the same time format as the lesson
    // lines.
    EXPECT_EQ(BellTimesFile::bytes(times), text);
    EXPECT_EQ(parseBytes(text), times);
    // By hand: any order, blanks and blank lines between, a one-digit hour.
    EXPECT_EQ(parseBytes(kSampleText
                         + "\r\n  day 6\t9:00 9:40  09:50 10:30 10:40 11:20 11:30 12:10 \r\n\r\n"
                           "day 2 10:00 10:45 10:55 11:40 12:00 12:45 12:55 13:40\n"),
              times);
    // slot takes the day index from 0 and the lesson from 1. Lesson 1 of index 1 is that day's own
    // first time, 10:00.
    EXPECT_EQ(times.slot(1, 1).start, QTime(10, 0));
    EXPECT_EQ(times.slot(0, 1).start, QTime(8, 30)); // Monday rings the usual times
    EXPECT_EQ(times.slot(6, 1).start, QTime(8, 30)); // and so would a Sunday

    // A day whose own times equal the usual ones gets no line, so the text stays exactly
    // kSampleText.
    BellTimes usualOwn = sample();
    usualOwn.dayTimes[0] = usualOwn.slotTimes;
    EXPECT_EQ(BellTimesFile::bytes(usualOwn), kSampleText);

    BellTimes backwards = times;
    backwards.dayTimes[5]->at(2) = {QTime(11, 0), QTime(10, 0)};
    try {
        BellTimesFile::bytes(backwards);
        ADD_FAILURE() << "wrote a Saturday whose lesson 3 ends before it starts";
    } catch (const FileLineError& e) {
        EXPECT_EQ(e.line(), 7);
        EXPECT_TRUE(e.text().contains(QLatin1String("day 6: lesson 3 ends before it starts")))
            << e.text().toStdString();
    }
}
