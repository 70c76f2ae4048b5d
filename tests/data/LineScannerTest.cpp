// The hand-written readers of zvonki.dat and nedelya.dat take exactly the
// lines the regular expressions they replace took: each line here is judged
// by both.

#include "data/BellTimesFile.h"
#include "data/SchoolYearFile.h"
#include "io/FileLineError.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

using namespace dayloom;

namespace {

// The expressions the readers used, digits spelled out.
const QRegularExpression
    kTimesLine(QStringLiteral("^[ \\t]*([0-9]{1,2}):([0-9]{2})[ \\t]+([0-9]{1,2}):([0-9]{2})[ \\t]*$"));
// Takes the keyword in lower case only, followed by one or two ASCII digits. This is why "remind
// 005" and "Remind 5" are refused.
const QRegularExpression kRemindLine(QStringLiteral("^[ \\t]*remind[ \\t]+([0-9]{1,2})[ \\t]*$"));
// Takes a four-digit year, two-digit month and day, and any run of ASCII digits as the week. The
// week value itself is checked separately by the test.
const QRegularExpression kAnchorLine(QStringLiteral("^[ \\t]*([0-9]{4})-([0-9]{2})-([0-9]{2})[ \\t]+([0-9]+)[ \\t]*$"));

// Returns true only if parse throws no FileLineError. Any other exception leaves the test.
bool bellTimesAccepted(const QStringList& lines)
{
    try {
        BellTimesFile::parse(lines, QStringLiteral("zvonki.dat"));
        return true;
    } catch (const FileLineError&) {
        return false;
    }
}

} // namespace

TEST(LineScanner, LessonLinesAsTheExpressionTookThem)
{
    // Times that are valid and in order whenever the line's form is right.
    const QString lines[] = {
        "7:05 7:50",
        "07:05 07:50",
        " 7:05\t7:50 ",
        "7:05  \t 7:50",
        "\t7:05 7:50\t\t",
        "007:05 7:50",
        "7:5 7:50",
        "7:050 7:50",
        "7:05 7:50x",
        "x7:05 7:50",
        "7:057:50",
        "7-05 7:50",
        "7 :05 7:50",
        "7: 05 7:50",
        "7:05 7:50 8:00",
        "7:05",
        "",
        " ",
        "7:05 :50",
        QString::fromUtf8("٧:٠٥ ٧:٥٠"),
        QString::fromUtf8("７:05 7:50"),
        QString::fromUtf8("7:05\u00a07:50"),
        QString::fromUtf8("\u20037:05 7:50"),
        "7:05 7:50\r",
        "+7:05 7:50",
        "7:05 7:5O",
    };
    // The count guards against both readers refusing every line, in which case every comparison
    // would agree.
    int accepted = 0;
    for (const QString& line : lines) {
        // The candidate line comes first, followed by three valid time lines and a remind line, so
        // the file's acceptance depends on that line alone.
        const QStringList file{line, "08:30 09:15", "09:25 10:10", "10:30 11:15", "remind 5"};
        EXPECT_EQ(bellTimesAccepted(file), kTimesLine.match(line).hasMatch()) << line.toStdString();
        accepted += bellTimesAccepted(file);
    }
    EXPECT_EQ(accepted, 5); // the first five
}

TEST(LineScanner, RemindLinesAsTheExpressionTookThem)
{
    const QString lines[] = {
        "remind 5",
        "remind\t5",
        " remind 5 ",
        "remind 05",
        "remind 60",
        "remind 0",
        "remind 005",
        "remind5",
        "Remind 5",
        "remind 5x",
        "reminder 5",
        "remind -5",
        "remind +5",
        "remind",
        "remind ",
        "x remind 5",
        QString::fromUtf8("remind ٥"),
        QString::fromUtf8("remind\u00a05"),
        "remind 5 5",
    };
    int accepted = 0;
    for (const QString& line : lines) {
        // This time four valid time lines come first and the candidate is the remind line, so only
        // its form decides.
        const QStringList file{"08:30 09:15", "09:25 10:10", "10:30 11:15", "11:25 12:10", line};
        EXPECT_EQ(bellTimesAccepted(file), kRemindLine.match(line).hasMatch()) << line.toStdString();
        accepted += bellTimesAccepted(file);
    }
    EXPECT_EQ(accepted, 6); // the first six
}

TEST(LineScanner, AnchorLinesAsTheExpressionTookThem)
{
    // 2026-12-14 is a Monday: a line of the right form is refused only for
    // its week.
    const QString lines[] = {
        "2026-12-14 1",
        " 2026-12-14\t0 ",
        "2026-12-14  1",
        "20261-12-14 1",
        "2026-1-14 1",
        "2026-12-140 1",
        "2026-12-14 1x",
        "2026-12-14 +1",
        "2026/12/14 1",
        "02026-12-14 1",
        "2026-12-14",
        "2026-12-14 ",
        "2026-12-141",
        "2026-12-14 1 1",
        "x2026-12-14 1",
        QString::fromUtf8("2026-12-14 ١"),
        QString::fromUtf8("２026-12-14 1"),
        "2026-12-14 00001",
    };
    int acceptedLines = 0;
    for (const QString& line : lines) {
        const QRegularExpressionMatch m = kAnchorLine.match(line);
        // The expression takes any digit run as the week, but the reader takes only "0" or "1".
        // Thus "00001" matches the expression yet is expected to be refused.
        const bool expected = m.hasMatch() && (m.captured(4) == u"0" || m.captured(4) == u"1");
        bool accepted = true;
        try {
            SchoolYearFile::parse({line}, QStringLiteral("nedelya.dat"));
        } catch (const FileLineError&) {
            accepted = false;
        }
        EXPECT_EQ(accepted, expected) << line.toStdString();
        acceptedLines += accepted;
    }
    // Counting guards against a reader that refuses every line, which would otherwise agree with
    // every refused form.
    EXPECT_EQ(acceptedLines, 3); // the first three
}
