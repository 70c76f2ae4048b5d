#include "data/LessonTable.h"

#include "common/TestFiles.h"
#include "io/Errors.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace dayloom;

namespace {

QStringList allLines(const LessonTable& table)
{
    QStringList lines;
    for (int i = 0; i < table.count(); ++i)
        lines.append(table.line(i));
    return lines;
}

QByteArray numberedLines(int count, const char* end)
{
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes += "L" + QByteArray::number(i) + end;
    return bytes;
}

class LessonTableFile : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path = dir.filePath("urok.dat");

    // Reads bytes both from memory and from a file, which must agree.
    QStringList readBoth(const QByteArray& bytes)
    {
        dayloom::testing::writeBytes(path, bytes);
        const QStringList fromFile = allLines(LessonTable::read(path));
        EXPECT_EQ(fromFile, allLines(LessonTable::fromBytes(bytes)));
        return fromFile;
    }
};

} // namespace

TEST_F(LessonTableFile, LineEnds)
{
    const std::pair<QByteArray, QStringList> cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"\r\n", {""}},
        {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        {"a\r\n\r\nb\n", {"a", "", "b"}},
        {"\n\r", {"", ""}},
        {"\r\r\n\n", {"", "", ""}},
        {" lead and trail \t\r\n", {" lead and trail \t"}},
    };
    for (const auto& [bytes, lines] : cases)
        EXPECT_EQ(readBoth(bytes), lines) << bytes.toHex().constData();
}

TEST_F(LessonTableFile, KeepsOnlyLines0To63)
{
    for (const char* end : {"\r\n", "\r", "\n"}) {
        const LessonTable table = LessonTable::fromBytes(numberedLines(100, end));
        ASSERT_EQ(table.count(), 64);
        EXPECT_EQ(table.line(63), "L63");
        EXPECT_EQ(readBoth(numberedLines(100, end)).size(), 64);
    }
    // Ends that alternate between lone CR and lone LF are all counted, so
    // reading stops after line 63 and the byte after it (no UTF-8) is never
    // looked at.
    QByteArray mixed;
    for (int i = 0; i < 64; ++i)
        mixed += QString::fromUtf8("Урок %1").arg(i).toUtf8() + (i % 2 ? "\n" : "\r");
    const QStringList lines = readBoth(mixed + "\xff");
    ASSERT_EQ(lines.size(), 64);
    EXPECT_EQ(lines.at(63), QString::fromUtf8("Урок 63"));
    // The 64th line counts even when its end is cut off.
    EXPECT_EQ(readBoth(numberedLines(63, "\r\n") + "L63").size(), 64);
    EXPECT_EQ(readBoth(numberedLines(63, "\r\n") + "L63\r").size(), 64);
}

TEST_F(LessonTableFile, LineEndsAcrossReadBlocks)
{
    // A long first line puts its CR LF at and around every likely block edge.
    for (int block : {4096, 8192, 16384, 65536}) {
        for (int length = block - 2; length <= block + 1; ++length) {
            const QByteArray first(length, 'x');
            const QStringList lines = readBoth(first + "\r\n" + numberedLines(70, "\r\n"));
            ASSERT_EQ(lines.size(), 64) << length;
            EXPECT_EQ(lines.at(0).size(), length);
            EXPECT_EQ(lines.at(1), "L0") << length;
            EXPECT_EQ(lines.at(63), "L62") << length;
        }
    }
}

TEST_F(LessonTableFile, MissingLineNamesTheNumber)
{
    const LessonTable table = LessonTable::fromBytes(numberedLines(51, "\r\n"));
    EXPECT_EQ(table.line(50), "L50");
    for (int n : {51, 54, 100, -1}) {
        try {
            table.line(n);
            ADD_FAILURE() << n;
        } catch (const ListError& e) {
            EXPECT_EQ(e.index(), n);
            EXPECT_EQ(e.text(), QString("List index out of bounds (%1)").arg(n));
        }
    }
    EXPECT_THROW(LessonTable().line(0), ListError);
}

TEST_F(LessonTableFile, OpenFailureNamesFileAndReason)
{
    // By its name alone: the student knows the files of the program folder
    // by their names, wherever the folder stands.
    const QString missing = dir.filePath("nope.dat");
    try {
        LessonTable::read(missing);
        ADD_FAILURE();
    } catch (const FileOpenError& e) {
        EXPECT_EQ(e.fileName(), "nope.dat");
        EXPECT_EQ(e.text(), "Cannot open file \"nope.dat\". No such file or directory");
    }
    try {
        LessonTable::read(dir.path());
        ADD_FAILURE();
    } catch (const FileOpenError& e) {
        EXPECT_EQ(e.text(), "Cannot open file \"" + QFileInfo(dir.path()).fileName() + "\". Is a directory");
    }
}

TEST_F(LessonTableFile, ReadsCp1251AndUtf8Files)
{
    const QString monday = QString::fromUtf8("Математика");
    EXPECT_EQ(readBoth("\xcc\xe0\xf2\xe5\xec\xe0\xf2\xe8\xea\xe0\r\n").value(0), monday);
    EXPECT_EQ(readBoth(monday.toUtf8() + "\r\n").value(0), monday);
    // An editor's byte order mark is not part of the first lesson.
    EXPECT_EQ(readBoth("\xef\xbb\xbf" + monday.toUtf8() + "\r\n\xef\xbb\xbfx").value(0), monday);
    EXPECT_EQ(readBoth("\xef\xbb\xbf"), QStringList());

    // The choice rests on the lines kept: bytes after line 63 cannot turn a
    // UTF-8 file into CP1251.
    const QStringList lines = readBoth(numberedLines(63, "\n") + monday.toUtf8() + "\n\xff\xfe");
    EXPECT_EQ(lines.value(63), monday);
}

namespace {

LessonTableContent sampleContent()
{
    LessonTableContent content;
    for (int d = 0; d < 12; ++d) {
        const int lines = d % 4 == 0 ? 7 : d % 4 + 1; // some cut, some padded
        for (int s = 0; s < lines; ++s)
            content.days[d].append(QString("d%1s%2").arg(d).arg(s));
    }
    content.caption1 = QString::fromUtf8("Первая неделя");
    content.caption2 = QString::fromUtf8("Вторая неделя");
    return content;
}

} // namespace

TEST_F(LessonTableFile, WritesTheLineMap)
{
    const LessonTableContent content = sampleContent();
    const QByteArray bytes = lessonTableBytes(content);
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    EXPECT_EQ(bytes.count("\r\n"), 64);
    EXPECT_EQ(bytes.count('\r'), 64);
    EXPECT_EQ(bytes.count('\n'), 64);

    const LessonTable table = LessonTable::fromBytes(bytes);
    ASSERT_EQ(table.count(), 64);
    for (int w = 0; w < 2; ++w) {
        for (int d = 0; d < 6; ++d) {
            const QStringList& day = content.days[d == 5 ? 10 + w : 5 * w + d];
            for (int s = 0; s < 5; ++s)
                EXPECT_EQ(table.line(dayBlockStart(w, d) + s), day.value(s)) << w << d << s;
        }
    }
    EXPECT_EQ(table.line(weekCaptionLine(0)), content.caption1);
    EXPECT_EQ(table.line(weekCaptionLine(1)), content.caption2);
    EXPECT_EQ(table.line(52), "");
    EXPECT_EQ(table.line(53), "");
}

TEST_F(LessonTableFile, BreaksInsideALineAreBlanks)
{
    // Only CR and LF end a line of the file; the other line breaks would show
    // as one in a memo or a label, so they read as blanks.
    const QString odd = QString::fromUtf8("a\u2028b\u2029c\u0085d");
    const QStringList lines = readBoth("L0\r\n" + odd.toUtf8() + "\r\nL2\n");
    EXPECT_EQ(lines, QStringList({"L0", "a b c d", "L2"}));

    // Whatever a line given to the writer holds, the file has 64 lines and
    // every line stays at its number.
    LessonTableContent content = sampleContent();
    content.caption1 = QString::fromUtf8("Математика\nРусский язык\r\nИстория");
    content.caption2 = QString::fromUtf8("x\ry\u2028z\u2029\u0085");
    content.days[0][0] = QString::fromUtf8("1\n2");
    content.days[11].append(QString::fromUtf8("last\n"));
    const QByteArray bytes = lessonTableBytes(content);
    EXPECT_EQ(bytes.count('\n'), 64);
    EXPECT_EQ(bytes.count('\r'), 64);
    const LessonTable table = LessonTable::fromBytes(bytes);
    ASSERT_EQ(table.count(), 64);
    EXPECT_EQ(table.line(0), "1 2");
    EXPECT_EQ(table.line(1), content.days[0][1]);
    EXPECT_EQ(table.line(50), QString::fromUtf8("Математика Русский язык  История"));
    EXPECT_EQ(table.line(51), "x y z  ");
    EXPECT_EQ(table.line(54), content.days[10][0]);
    EXPECT_EQ(table.line(63), "last ");
}

TEST_F(LessonTableFile, RoundTripKeepsEveryCharacter)
{
    LessonTableContent content = sampleContent();
    content.days[3] = QStringList{QString::fromUtf8("Физика, каб. №12"), "", "  "};
    writeLessonTable(path, content);
    const QByteArray cp1251 = dayloom::testing::contentOf(path);
    EXPECT_TRUE(cp1251.contains("\xcf\xe5\xf0\xe2\xe0\xff \xed\xe5\xe4\xe5\xeb\xff\r\n"));
    EXPECT_EQ(allLines(LessonTable::read(path)), allLines(LessonTable::fromBytes(lessonTableBytes(content))));
    EXPECT_EQ(LessonTable::read(path).line(15), content.days[3][0]);

    // One character CP1251 lacks puts the whole file in UTF-8.
    content.caption2 = QString::fromUtf8("Неделя ✓");
    writeLessonTable(path, content);
    const QByteArray utf8 = dayloom::testing::contentOf(path);
    EXPECT_TRUE(utf8.contains(QString::fromUtf8("Физика").toUtf8()));
    const LessonTable table = LessonTable::read(path);
    EXPECT_EQ(table.line(51), content.caption2);
    EXPECT_EQ(table.line(50), content.caption1);
    EXPECT_EQ(table.line(15), content.days[3][0]);
}
