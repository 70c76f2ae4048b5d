/*
 * Tests the small fixed-format data files byte for byte: the mood marks file of 24 values, the
 * options line and the position file. Writers are checked against exact bytes and read back
 * through the same readers or a ValueReader. Readers are checked for what they hand over before
 * the first failure and for the InOutError codes a missing file, a folder or an unreadable value
 * give. Marks start filled with a value the read must overwrite, so any slot a read leaves alone
 * shows.
 */
#include "data/MoodMarks.h"
#include "data/OptionsFile.h"

#include "common/TestFiles.h"
#include "io/Errors.h"
#include "io/ValueReader.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

using namespace dayloom;

namespace {

// Every slot set to v; the tests use 7 as the value a read must replace.
MoodMarks filled(qint32 v)
{
    MoodMarks m;
    m.fill(v);
    return m;
}

// Gives the InOutError code, or 0 when the read ended without throwing; any other exception passes
// through to the test.
int readCode(const QString& path, MoodMarks& marks)
{
    try {
        readMoodMarks(path, marks);
    } catch (const InOutError& e) {
        return e.code();
    }
    return 0;
}

} // namespace

TEST(MoodMarksFile, BytesAreExact)
{
    MoodMarks marks{};
    marks[0] = 3;
    marks[1] = 0;
    marks[2] = 11;
    marks[3] = -1;
    const QByteArray bytes = moodMarksBytes(marks);
    // 49 bytes: "3 0 11 -1" is 9, and twenty " 0" add 40, so the 24 values are joined by single
    // blanks with no trailing break.
    EXPECT_EQ(bytes, "3 0 11 -1" + QByteArray(" 0").repeated(20));
    EXPECT_EQ(bytes.size(), 49);

    QTemporaryDir dir;
    const QString path = dir.filePath("smile.dat");
    writeMoodMarks(path, marks);
    EXPECT_EQ(dayloom::testing::contentOf(path), bytes);
    // Starting from 7 in every slot, equality proves the read replaced all 24.
    MoodMarks back = filled(7);
    readMoodMarks(path, back);
    EXPECT_EQ(back, marks);
}

TEST(MoodMarksFile, ReadsWhatIsThere)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("smile.dat");
    MoodMarks sequence;
    for (int k = 0; k < 24; ++k)
        sequence[k] = k - 1;

    QByteArray perLine;
    for (qint32 v : sequence)
        perLine += QByteArray::number(v) + "\r\n";
    // A short file sets the slots past its end to 0, an empty one all 24. Line breaks count as
    // blanks, values past the 24th are ignored, and a leading UTF-8 byte order mark is skipped.
    const std::pair<QByteArray, MoodMarks> cases[] = {
        {"5",
         [] {
             MoodMarks m{};
             m[0] = 5;
             return m;
         }()},
        {"", MoodMarks{}},
        {perLine, sequence},
        {moodMarksBytes(sequence) + " 99 100", sequence},
        {"\xef\xbb\xbf" + moodMarksBytes(sequence), sequence},
        // What follows the 24th value is never read: neither a bad value nor
        // a long tail of NUL bytes matters.
        {moodMarksBytes(sequence) + " x", sequence},
        {moodMarksBytes(sequence) + QByteArray(3 * 1024 * 1024, '\0'), sequence},
    };
    for (const auto& [bytes, expected] : cases) {
        dayloom::testing::writeBytes(path, bytes);
        MoodMarks marks = filled(7);
        EXPECT_EQ(readCode(path, marks), 0);
        EXPECT_EQ(marks, expected) << bytes.constData();
    }
}

TEST(MoodMarksFile, FailureKeepsValuesReadBefore)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("smile.dat");
    dayloom::testing::writeBytes(path, "1 2 x 4");
    MoodMarks marks = filled(7);
    // 106 for a value that is no number: the two before it are kept and the slots after it keep 7,
    // unlike the zeros a short file gives.
    EXPECT_EQ(readCode(path, marks), 106);
    MoodMarks expected = filled(7);
    expected[0] = 1;
    expected[1] = 2;
    EXPECT_EQ(marks, expected);

    marks = filled(7);
    // A missing file gives 2 and leaves every slot as it was.
    EXPECT_EQ(readCode(dir.filePath("missing.dat"), marks), 2);
    EXPECT_EQ(marks, filled(7));

    // A folder where the file should be.
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    // A folder gives 5, again before any slot is touched.
    EXPECT_EQ(readCode(dir.filePath("folder"), marks), 5);
    EXPECT_EQ(marks, filled(7));
}

namespace {

Options exampleOptions(const QString& interval)
{
    Options o;
    for (OptionField field : kColourFields)
        o.*optionRow(field).number = -2147483640;
    o.interval = interval;
    o.weekParity = 0;
    o.opacity = 200;
    o.weekend = 0;
    o.autostart = 0;
    return o;
}

} // namespace

TEST(OptionsFile, LineIsExact)
{
    // Each colour is followed by one blank, so the interval text begins right after the sixth.
    const QByteArray colours = QByteArray("-2147483640 ").repeated(6);
    EXPECT_EQ(optionsBytes(exampleOptions("100")), colours + "100 0 200 0 0");
    // An empty interval leaves two blanks in a row between the colours and the week.
    EXPECT_EQ(optionsBytes(exampleOptions("")), colours + " 0 200 0 0");
    EXPECT_EQ(optionsBytes(exampleOptions(" 1 5 ")), colours + " 1 5  0 200 0 0");
    // The Cyrillic letters are written one byte each, not as UTF-8's two.
    EXPECT_EQ(optionsBytes(exampleOptions(QString::fromUtf8("сто"))), colours + "\xf1\xf2\xee 0 200 0 0");
    // The file is one line whatever the interval text holds: each line break
    // is one blank, as the edit shows it.
    EXPECT_EQ(optionsBytes(exampleOptions(QString::fromUtf8("1\n2\r3\u20284\u20295\u00856\r\n"))),
              colours + "1 2 3 4 5 6   0 200 0 0");

    Options o;
    o.weekdayColour = 255;
    o.outlineColour = 16711680;
    o.weekColour = 0;
    o.headingColour = -1;
    o.lessonsColour = 1;
    // Written this way because 2147483648 does not fit an int literal; this is the smallest
    // qint32.
    o.progressColour = -2147483647 - 1;
    o.interval = "60";
    o.weekParity = -1;
    o.opacity = 300;
    o.weekend = 2;
    o.autostart = 1;
    // Values outside the settings' ranges are written as they stand.
    EXPECT_EQ(optionsBytes(o), "255 16711680 0 -1 1 -2147483648 60 -1 300 2 1");

    QTemporaryDir dir;
    const QString path = dir.filePath("opt.dat");
    writeOptions(path, o);
    EXPECT_EQ(dayloom::testing::contentOf(path), optionsBytes(o));
    // The written line reads back as eleven numbers, the interval "60" among them.
    ValueReader reader = ValueReader::open(path);
    for (qint32 v : {255, 16711680, 0, -1, 1, -2147483647 - 1, 60, -1, 300, 2, 1})
        EXPECT_EQ(reader.next(), v);
}

TEST(PositionFile, TextsAndNumbersAreExact)
{
    // The two texts are joined by one blank; a blank inside a text stays.
    EXPECT_EQ(positionBytes(u"737", u"335"), "737 335");
    EXPECT_EQ(positionBytes(u"", u""), " ");
    EXPECT_EQ(positionBytes(u"abc", u" 10"), "abc  10");
    // Each line break character becomes one blank: "7\n3\r" gives "7 3 " and the second text " 1
    // ", joined "7 3   1  ".
    EXPECT_EQ(positionBytes(u"7\n3\r", u"\u20281\u2029\u0085"), "7 3   1  ");

    QTemporaryDir dir;
    const QString path = dir.filePath("poz.cfg");
    // The number overload writes plain decimal, the extremes included.
    writePosition(path, -5, 2147483647);
    EXPECT_EQ(dayloom::testing::contentOf(path), "-5 2147483647");
    // The text overload writes "000 500" as given, blank and leading zeros included.
    writePosition(path, u"1", u"000 500");
    EXPECT_EQ(dayloom::testing::contentOf(path), "1 000 500");
}

// The readers hand over every value before the first one they cannot read,
// in file order, and stop at the field asked for.
TEST(OptionsFile, ReadersHandOverValuesUpToTheFirstFailure)
{
    struct Case {
        QByteArray bytes;
        OptionField last;
        QList<qint32> taken;
        bool fails;
    };
    const QList<qint32> all{1, 2, 3, 4, 5, 6, 60, 1, 200, 0, 1};
    const Case cases[] = {
        {"1 2 3 4 5 6 60 1 200 0 1", OptionField::Autostart, all, false},
        {"1 2 3 4 5 6 60 1 200 0", OptionField::Weekend, all.mid(0, 10), false}, // the widget needs no autostart
        // Past the end reads as 0, as the reading rule has it.
        {"1 2 3 4 5 6 60 1 200 0", OptionField::Autostart, all.mid(0, 10) << 0, false},
        {"1 2 3 x 5 6 60 1 200 0 1", OptionField::Autostart, all.mid(0, 3), true},
        {"1 2 3 4 5 6 60 1 200 0 1", OptionField::WeekdayColour, {1}, false},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath("opt.dat");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.toStdString());
        dayloom::testing::writeBytes(path, c.bytes);
        QList<qint32> taken;
        int expectedField = 0;
        bool failed = false;
        try {
            Options read;
            // Each field arrives in table order, and its value is taken from the Options being
            // filled, so taken lists exactly what was handed over before any throw.
            readOptions(path, c.last, read, [&](OptionField field) {
                EXPECT_EQ(int(field), expectedField++);
                taken << optionText(read, field).toInt();
            });
        } catch (const InOutError&) {
            failed = true;
        }
        EXPECT_EQ(failed, c.fails);
        EXPECT_EQ(taken, c.taken);
    }

    const QString position = dir.filePath("poz.cfg");
    dayloom::testing::writeBytes(position, "737 x");
    QList<qint32> left;
    // The left value is handed over before the unreadable top value throws.
    EXPECT_THROW(readPosition(position,
                              [&](PositionField field, qint32 value) {
                                  EXPECT_EQ(field, PositionField::Left);
                                  left << value;
                              }),
                 InOutError);
    EXPECT_EQ(left, QList<qint32>{737});
    // A missing position file throws InOutError too, without calling back.
    EXPECT_THROW(readPosition(dir.filePath("missing.cfg"), [](PositionField, qint32) {}), InOutError);
}
