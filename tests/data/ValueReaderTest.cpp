/*
 * Tests ValueReader, which turns a byte buffer or a file into 32-bit integers handed out one per
 * next() call, and the single-value helpers convertRun and strToInt. A table of ReadCase rows
 * fixes the reading rule: each row gives the values next() must return in order and whether the
 * call after them throws InOutError 106. The open tests run the same reader over real files in a
 * QTemporaryDir. They check that a file yields what its bytes yield in memory, and which
 * InOutError code each refused path gives. Tests that need /dev/zero or enforced permissions skip
 * themselves where these are missing.
 */
#include "io/ValueReader.h"

#include "common/TestFiles.h"
#include "io/Errors.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <limits>
#include <optional>
#include <vector>

using namespace dayloom;

namespace {

// Rows that end in zeros show that next() keeps returning 0 once the data runs out instead of
// failing: "5" reads as 5, 0, 0.
struct ReadCase {
    const char* name;
    QByteArray input;
    std::vector<qint32> expected; // values read before the failure, or all of them
    bool fails = false;           // the read after `expected` fails with 106
};

// Six colour fields, each followed by a blank, start every settings line in the table. Each copy
// is 12 bytes, so 72 in all, and the rows append the remaining fields after them.
QByteArray colours()
{
    return QByteArray("-2147483640 ").repeated(6);
}

// A few rows need tracing. A run of 32 characters is one value, while 31 zeros and "12" make 33,
// so the 33rd character starts a second value and the row reads 1, then 2. Hex is checked against
// the signed range: -$80000000 gives the minimum, but $80000000 fails. With kValueDataLimit - 1
// blanks before "42", only the "4" lies inside the limit, so the row reads 4.
std::vector<ReadCase> readCases()
{
    // The short name keeps the long expected vectors of the settings-line rows readable; it is the
    // value colours() repeats.
    const qint32 c = -2147483640;
    return {
        {"empty", "", {0, 0, 0}},
        {"only blanks and controls", " \t\r\n\x01\x1f ", {0, 0}},
        {"single digit then end", "5", {5, 0, 0}},
        {"leading zeros, signs, hex",
         "007 +5 $FF $ff 0x1F 0X1f -0x10 -$ff +$10",
         {7, 5, 255, 255, 31, 31, -16, -255, 16}},
        {"32-bit limits",
         "2147483647 -2147483648 $7FFFFFFF -$80000000 -0",
         {2147483647, std::numeric_limits<qint32>::min(), 2147483647, std::numeric_limits<qint32>::min(), 0}},
        {"one above the largest", "1 2147483648", {1}, true},
        {"one below the smallest", "-2147483649", {}, true},
        {"hex beyond the signed range", "$80000000", {}, true},
        {"hex all ones", "$FFFFFFFF", {}, true},
        {"blanks of every kind between values",
         QByteArrayLiteral("1\n2\t3   4\r\n5\r6\x00"
                           "7\x0b"
                           "8"),
         {1, 2, 3, 4, 5, 6, 7, 8, 0}},
        {"byte 26 ends the data", "1 2\x1a 3 4", {1, 2, 0, 0}},
        {"byte 26 right after a digit",
         "12\x1a"
         "34",
         {12, 0}},
        {"byte 26 first",
         "\x1a"
         "5",
         {0}},
        {"32-character run is one value", QByteArray(31, '0') + "7 8", {7, 8}},
        {"33-character run goes on as the next value", QByteArray(31, '0') + "12", {1, 2, 0}},
        {"33 digits that overflow in the first part", QByteArray(33, '9'), {}, true},
        {"decimal point", "2.5", {}, true},
        {"letters", "abc", {}, true},
        {"unit after digits", "100s", {}, true},
        {"sign alone", "+", {}, true},
        {"minus alone", "-", {}, true},
        {"dollar alone", "$", {}, true},
        {"0x alone", "0x", {}, true},
        {"bad hex digit", "$1G", {}, true},
        {"two signs", "--1", {}, true},
        {"sign after digits", "1-", {}, true},
        {"byte above 127 inside a run",
         "1\xa0"
         "2",
         {},
         true},
        {"failure keeps earlier values", "3 0 x 11", {3, 0}, true},
        // Whole lines as the settings dialog writes them.
        {"options example line", colours() + "100 0 200 0 0", {c, c, c, c, c, c, 100, 0, 200, 0, 0}},
        {"empty interval shifts the later fields", colours() + " 1 200 0 1", {c, c, c, c, c, c, 1, 200, 0, 1, 0}},
        {"interval 1 5 gives twelve values", colours() + "1 5 0 200 0 0", {c, c, c, c, c, c, 1, 5, 0, 200, 0, 0}},
        {"interval with a leading blank", colours() + " 250 1 200 0 0", {c, c, c, c, c, c, 250, 1, 200, 0, 0}},
        {"interval 2.5", colours() + "2.5 0 200 0 0", {c, c, c, c, c, c}, true},
        {"interval 100s", colours() + "100s 0 200 0 0", {c, c, c, c, c, c}, true},
        {"only the colours", colours().chopped(1), {c, c, c, c, c, c, 0, 0, 0, 0, 0}},
        {"position abc 10", "abc 10", {}, true},
        {"position 1 000 500", "1 000 500", {1, 0}},
        // A modern editor's byte order mark at the start is no part of the data.
        {"byte order mark first",
         "\xef\xbb\xbf"
         "5 6",
         {5, 6, 0}},
        {"byte order mark alone", "\xef\xbb\xbf", {0, 0}},
        {"byte order mark then a line end", "\xef\xbb\xbf\r\n-1", {-1}},
        {"byte order mark later is a bad run",
         "5 \xef\xbb\xbf"
         "6",
         {5},
         true},
        {"two byte order marks",
         "\xef\xbb\xbf\xef\xbb\xbf"
         "5",
         {},
         true},
        // Only the first 64 KiB are data: a value beyond them is never reached.
        {"value after 64 KiB of blanks", QByteArray(kValueDataLimit, ' ') + "7", {0, 0}},
        {"value that ends at 64 KiB", QByteArray(kValueDataLimit - 2, ' ') + "42", {42, 0}},
        {"run cut at 64 KiB", QByteArray(kValueDataLimit - 1, ' ') + "42", {4, 0}},
    };
}

} // namespace

// Only the listed values are read, so a row that does not fail must spell out its trailing zeros.
// A failing row must then throw on the very next call with code 106 and exactly this text.
TEST(ValueReader, ReadingRule)
{
    for (const ReadCase& rc : readCases()) {
        SCOPED_TRACE(rc.name);
        // Each row gets a fresh reader, so a failure in one row leaves nothing behind for the
        // next.
        ValueReader reader(rc.input);
        for (qint32 value : rc.expected)
            EXPECT_EQ(reader.next(), value);
        if (rc.fails) {
            try {
                reader.next();
                // This line is reached only when next() returned a value instead of throwing.
                ADD_FAILURE() << "no error";
            } catch (const InOutError& e) {
                EXPECT_EQ(e.code(), 106);
                EXPECT_EQ(e.text(), "Invalid numeric input");
            }
        }
    }
}

// convertRun takes one run that is already split out and answers nullopt instead of throwing, so
// an empty run or one holding a blank is refused. strToInt allows blanks in front but not behind.
// It refuses fullwidth digits and trailing Cyrillic, and throws ConversionError quoting the input.
TEST(ValueReader, ConvertRunAndStrToInt)
{
    EXPECT_EQ(convertRun("-$7fffffff"), -2147483647);
    EXPECT_EQ(convertRun(""), std::nullopt);
    EXPECT_EQ(convertRun("1 2"), std::nullopt);

    const std::pair<QString, std::optional<qint32>> cases[] = {
        {"12", 12},
        {"  12", 12},
        {"\t-5", -5},
        {"$FF", 255},
        {"0x10", 16},
        {"007", 7},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"12 ", std::nullopt},
        {"1 2", std::nullopt},
        {"abc", std::nullopt},
        {"2147483648", std::nullopt},
        {QString::fromUtf8("１２"), std::nullopt},
        {QString::fromUtf8("12я"), std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text.toStdString());
        // When a value is expected it is compared, and continue skips the error branch.
        if (expected) {
            EXPECT_EQ(strToInt(text), *expected);
            continue;
        }
        try {
            strToInt(text);
            ADD_FAILURE() << "no error";
        } catch (const ConversionError& e) {
            // The text names the input exactly as given, blanks included, inside single quotes.
            EXPECT_EQ(e.text(), "'" + text + "' is not a valid integer value");
        }
    }
}

namespace {

// Gives the code of the InOutError that open throws, or 0 when open succeeds. Any other exception
// type passes through to the test.
int openCode(const QString& path)
{
    try {
        ValueReader::open(path);
    } catch (const InOutError& e) {
        return e.code();
    }
    return 0;
}

} // namespace

// The CRLF and the $ hex value read the same from a file as from memory, with 0 after the end.
TEST(ValueReader, OpenReadsFileAndReportsFailures)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("opt.dat");
    dayloom::testing::writeBytes(path, "4 -2\r\n$10");
    ValueReader reader = ValueReader::open(path);
    EXPECT_EQ(reader.next(), 4);
    EXPECT_EQ(reader.next(), -2);
    EXPECT_EQ(reader.next(), 16);
    EXPECT_EQ(reader.next(), 0);

    // A missing file gives 2. A path that goes on below the regular file opt.dat, as if it were a
    // folder, gives 3.
    EXPECT_EQ(openCode(dir.filePath("missing.dat")), 2);
    EXPECT_EQ(openCode(dir.filePath("opt.dat/x")), 3);
}

// The program's data file names are made as folders, and open must refuse each one with code 5 and
// its text.
TEST(ValueReader, AFolderInPlaceOfTheFileIsAccessDenied)
{
    QTemporaryDir dir;
    for (const char* name : {"opt.dat", "smile.dat", "poz.cfg"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(QDir(dir.path()).mkdir(name));
        try {
            ValueReader::open(dir.filePath(name));
            ADD_FAILURE() << "no error";
        } catch (const InOutError& e) {
            EXPECT_EQ(e.code(), 5);
            EXPECT_EQ(e.text(), "File access denied");
        }
    }
}

// The 3-byte mark and 4093 blanks put "123" at offset 4096. Then 4094 line ends put "-456789" at
// 8194 to 8200, so it spans offset 8192.
TEST(ValueReader, FileReadsAsTheSameBytesInMemory)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("poz.cfg");
    // Runs that cross the pieces the file is read in, a byte order mark, and
    // data beyond what the reader looks at.
    QByteArray bytes = "\xef\xbb\xbf" + QByteArray(4093, ' ') + "123 " + QByteArray(4094, '\n') + "-456789";
    // Numbers are added until the data passes kValueDataLimit by 100 bytes, so part of it lies
    // beyond what is read.
    for (int i = 1; bytes.size() < kValueDataLimit + 100; ++i)
        bytes += " " + QByteArray::number(i);
    dayloom::testing::writeBytes(path, bytes);
    ValueReader fromFile = ValueReader::open(path);
    ValueReader fromMemory(bytes);
    // The in-memory reader sets the expected value. None of the appended numbers begins with 0, so
    // the first 0 can only mean the end of the data.
    for (;;) {
        const qint32 value = fromMemory.next();
        ASSERT_EQ(fromFile.next(), value);
        if (value == 0)
            break;
    }
    // Past the end, the file reader must also keep returning 0.
    EXPECT_EQ(fromFile.next(), 0);
}

// A file without end (a link to /dev/zero) is no regular file: refused before
// a byte is read, so the reader neither waits for its end nor holds it in memory.
TEST(ValueReader, AFileWithoutEndIsRefusedAtTheOpen)
{
    // The link makes a regular-looking name that points at a device, and open must refuse it with
    // code 5.
    if (!QFile::exists("/dev/zero"))
        GTEST_SKIP() << "no /dev/zero";
    QTemporaryDir dir;
    const QString path = dir.filePath("poz.cfg");
    ASSERT_TRUE(QFile::link("/dev/zero", path));
    // A device is no data file: refused before a byte is read.
    EXPECT_EQ(openCode(path), 5);
}

// The superuser passes every permission check, so the test skips itself there. Otherwise a mode of
// write-only for the owner makes the read fail, and that must give 5.
TEST(ValueReader, UnreadableFileIsAccessDenied)
{
    if (!dayloom::testing::permissionsEnforced())
        GTEST_SKIP() << "running as superuser: permissions are not enforced";
    QTemporaryDir dir;
    const QString path = dir.filePath("opt.dat");
    dayloom::testing::writeBytes(path, "1");
    QFile::setPermissions(path, QFileDevice::WriteOwner);
    EXPECT_EQ(openCode(path), 5);
}
