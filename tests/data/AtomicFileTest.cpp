/*
 * Checks saveFileAtomically, each test in a fresh temporary folder. It checks that a save replaces
 * a file whole. It checks that each failure surfaces as an InOutError with an expected code. It
 * checks that a failed save leaves the old bytes and no extra folder entries. The fixture's
 * saveCode turns a thrown code into a plain int, with 0 for success. Its entries lists the folder,
 * so any leftover temporary file would show up.
 */
#include "io/AtomicFile.h"

#include "common/TestFiles.h"
#include "io/Errors.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

using namespace dayloom;

namespace {

class AtomicSave : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path = dir.filePath("urok.dat");
    // Ten repeats make 310 bytes with CR LF kept, so each check compares the exact old bytes, line
    // ends included.
    const QByteArray old = QByteArray("old content that must survive\r\n").repeated(10);

    // Returns 0 when the save goes through and the InOutError's code when it throws; any other
    // exception leaves this call and fails the test.
    int saveCode(const QString& where, QByteArrayView content)
    {
        try {
            saveFileAtomically(where, content);
        } catch (const InOutError& e) {
            return e.code();
        }
        return 0;
    }

    QStringList entries() const { return QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries); }
};

} // namespace

TEST_F(AtomicSave, ReplacesWholeFileAndLeavesNothingBehind)
{
    dayloom::testing::writeBytes(path, old);
    saveFileAtomically(path, "new");
    EXPECT_EQ(dayloom::testing::contentOf(path), "new");
    saveFileAtomically(dir.filePath("smile.dat"), "");
    EXPECT_EQ(dayloom::testing::contentOf(dir.filePath("smile.dat")), "");
    EXPECT_EQ(entries(), QStringList({"smile.dat", "urok.dat"}));
}

TEST_F(AtomicSave, FailuresMapToTheirNumbers)
{
    EXPECT_EQ(saveCode(dir.filePath("no/such/folder/x.dat"), "x"), 2);
    // A folder where the file should be is refused access.
    EXPECT_EQ(saveCode(dir.path(), "x"), 5);
    dayloom::testing::writeBytes(path, old);
    // A file stands where a folder is expected, so saving below it must give 3 and leave that file
    // untouched.
    EXPECT_EQ(saveCode(path + "/x.dat", "x"), 3);
    EXPECT_EQ(dayloom::testing::contentOf(path), old);
}

TEST_F(AtomicSave, ReadOnlyFileOrFolderIsAccessDeniedAndKeepsOldFile)
{
    if (!dayloom::testing::permissionsEnforced())
        GTEST_SKIP() << "running as superuser: permissions are not enforced";
    dayloom::testing::writeBytes(path, old);
    QFile::setPermissions(path, QFileDevice::ReadOwner);
    EXPECT_EQ(saveCode(path, "new"), 5);
    EXPECT_EQ(dayloom::testing::contentOf(path), old);

    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // With the folder's write bit removed, replacing the existing file and creating a new one must
    // both fail. The bit is put back before the final checks so the folder can be listed and
    // removed.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(saveCode(path, "new"), 5);
    EXPECT_EQ(saveCode(dir.filePath("fresh.dat"), "new"), 5);
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(dayloom::testing::contentOf(path), old);
    EXPECT_EQ(entries(), QStringList({"urok.dat"}));
}

// A file size limit fails writes the way a full disk does (EFBIG), and it
// holds for every user, the superuser included.
TEST_F(AtomicSave, FailedWriteIsDiskFullAndKeepsOldFile)
{
    dayloom::testing::writeBytes(path, old);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 1000;
    // Only the soft limit drops, to 1000 bytes. SIGXFSZ is ignored first so the too-large write
    // fails with EFBIG instead of ending the process.
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);

    // 100000 bytes cannot fit under the 1000-byte limit, so the write fails part way and must
    // leave the old file as it was.
    const int code = saveCode(path, QByteArray(100000, 'n'));

    // The limit and the signal handler go back before the checks, so the rest of the program
    // writes files without the cap.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_EQ(code, 101);
    EXPECT_EQ(dayloom::testing::contentOf(path), old);
    EXPECT_EQ(entries(), QStringList({"urok.dat"}));
}
