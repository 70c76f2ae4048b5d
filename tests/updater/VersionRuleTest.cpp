/*
 * Checks the version helpers the updater relies on, each against fixed cases. updateRecommended
 * compares the installed and latest version strings as whole byte strings, updaterFolderOf turns a
 * program path into its folder, and readFirstLine and readWholeFile read a version file from disk.
 * The first-line cases are written through a fixture into a temporary folder that exists for one
 * test only, so each case overwrites the same ver.txt. A file that is not there must surface as an
 * InOutError carrying code 2.
 */
#include "updater/VersionRule.h"
#include "io/Errors.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace dayloom;

TEST(UpdateRecommended, WholeStringsByteForByte)
{
    struct Case {
        QByteArray installed, latest;
        bool recommended;
    };
    // Any difference at all recommends an update: a trailing space, an extra zero, letter case, or
    // an older version. Only identical strings do not, and two empty strings count as identical.
    const Case cases[] = {
        {"1.9.0", "1.9.0", false}, {"1.9.0", "1.9.0 ", true},
        {"1.9.0", "1.9.00", true}, {"1.9.0", "1.8.9", true}, // no ordering: an older version differs too
        {"1.9.0", "1.9.0a", true}, {"1.9.0", "", true},
        {"", "", false},           {"v1.9.0", "V1.9.0", true}, // case counts
    };
    for (const Case& c : cases)
        EXPECT_EQ(version::updateRecommended(c.installed, c.latest), c.recommended)
            << c.installed.constData() << " / " << c.latest.constData();
}

TEST(UpdaterFolder, DirectoryOfTheProgramWithOneTrailingSlash)
{
    EXPECT_EQ(version::updaterFolderOf("/opt/dayloom/upgrade"), "/opt/dayloom/");
    EXPECT_EQ(version::updaterFolderOf("/home/ученик/Расписание/upgrade"), "/home/ученик/Расписание/");
    EXPECT_EQ(version::updaterFolderOf("/upgrade"), "/");
    // A file name appended to the result lands beside the program, which is why exactly one
    // trailing slash is required, also for the root folder.
    EXPECT_EQ(version::updaterFolderOf("/opt/dl/upgrade") + "ver.txt", "/opt/dl/ver.txt");
    EXPECT_EQ(version::updaterFolderOf("/upgrade") + "ver.txt", "/ver.txt");
}

class FirstLineOfFile : public ::testing::Test {
protected:
    QString write(const QByteArray& bytes)
    {
        const QString path = dir.filePath("ver.txt");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    QTemporaryDir dir;
};

TEST_F(FirstLineOfFile, ReadsAsTheUpdaterReadsIt)
{
    struct Case {
        QByteArray file, line;
    };
    // Only "\n", the 0x1a end-of-file mark or the file's end finish the line. Carriage returns are
    // dropped wherever they stand, so "1.\r9.0\n" reads as 1.9.0. A leading "\n" gives an empty
    // line, while a byte order mark and trailing spaces are kept.
    const Case cases[] = {
        {"1.9.0", "1.9.0"}, // the stamp: no line end at all
        {"1.9.0\r\nsha256 ab\r\n", "1.9.0"},
        {"1.9.0\nsha256 ab\n", "1.9.0"},
        {"1.9.0\r2.0.0\r", "1.9.02.0.0"}, // lone carriage returns do not end the line
        {"1.\r9.0\n", "1.9.0"},
        {"1.9.0\x1a"
         "2.0.0\n",
         "1.9.0"}, // end-of-file mark
        {"\n1.9.0", ""},
        {"", ""},
        {"\xef\xbb\xbf"
         "1.9.0\n",
         "\xef\xbb\xbf"
         "1.9.0"}, // a byte order mark is part of the line
        {"1.9.0 \n", "1.9.0 "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(version::readFirstLine(write(c.file)), c.line) << c.file.toHex().constData();
}

TEST_F(FirstLineOfFile, LineLongerThanOnePieceOfReading)
{
    // 100000 bytes is longer than one piece of reading, so the reader must join pieces. The second
    // call checks the same case when the file ends without any line break.
    const QByteArray line(100000, 'x');
    EXPECT_EQ(version::readFirstLine(write(line + "\n" + QByteArray(50000, 'y'))), line);
    EXPECT_EQ(version::readFirstLine(write(line)), line);
}

TEST_F(FirstLineOfFile, MissingFileIsTheFileNotFoundError)
{
    // Reaching FAIL means readFirstLine returned normally for a path that was never written.
    try {
        version::readFirstLine(dir.filePath("ver.v"));
        FAIL() << "no error";
    } catch (const InOutError& e) {
        EXPECT_EQ(e.code(), 2);
        EXPECT_EQ(e.text(), "File not found");
    }
    EXPECT_THROW(version::readWholeFile(dir.filePath("ver.v")), InOutError);
}
