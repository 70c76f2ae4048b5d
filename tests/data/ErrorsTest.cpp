/*
 * Pins the fixed English texts of the I/O and other errors, and the mapping from errno values to
 * I/O codes. Numbers without a named text fall back to "I/O error N". An errno whose number
 * collides with a named code is moved off that code.
 */
#include "io/Errors.h"

#include <gtest/gtest.h>

#include <cerrno>

using namespace dayloom;

// Each case checks that the code, the QString text and the what() bytes all agree.
TEST(Errors, InOutMessagesByNumber)
{
    const std::pair<int, const char*> cases[] = {
        {2, "File not found"},
        {3, "Invalid filename"},
        {4, "Too many open files"},
        {5, "File access denied"},
        {100, "Read beyond end of file"},
        {101, "Disk full"},
        {106, "Invalid numeric input"},
        {32, "I/O error 32"},
        {0, "I/O error 0"},
    };
    // Codes 32 and 0 have no named text, so the generic form carries the number.
    for (const auto& [code, text] : cases) {
        const InOutError e(code);
        EXPECT_EQ(e.code(), code);
        EXPECT_EQ(e.text(), QString::fromUtf8(text));
        EXPECT_STREQ(e.what(), text);
    }
}

TEST(Errors, OtherTexts)
{
    EXPECT_EQ(FileOpenError("urok.dat", "No such file or directory").text(),
              "Cannot open file \"urok.dat\". No such file or directory");
    EXPECT_EQ(ListError(54).text(), "List index out of bounds (54)");
    EXPECT_EQ(ListError(54).index(), 54);
    EXPECT_EQ(ConversionError("abc").text(), "'abc' is not a valid integer value");
    EXPECT_EQ(ResourceError("12").text(), "Resource 12 not found");
    // what() carries the text for logs, Cyrillic included.
    EXPECT_STREQ(FileOpenError(QString::fromUtf8("урок"), "x").what(), "Cannot open file \"урок\". x");
}

// Each errno is expected to map to the code whose text describes it. An unmapped one such as ELOOP
// keeps its own number.
TEST(Errors, ErrnoMapping)
{
    const std::pair<int, int> cases[] = {
        {ENOENT, 2},
        {ENAMETOOLONG, 3},
        {EINVAL, 3},
        {ENOTDIR, 3},
        {EMFILE, 4},
        {ENFILE, 4},
        {EACCES, 5},
        {EPERM, 5},
        {EROFS, 5},
        {EISDIR, 5},
        {ENOSPC, 101},
        {EDQUOT, 101},
        {EFBIG, 101},
        {ELOOP, ELOOP},
        // Numbers that mean something else here than the texts of their own:
        // never shown as "File access denied" or "Too many open files".
        {EIO, EIO == 5 ? 1005 : EIO},
        {EINTR, EINTR == 4 ? 1004 : EINTR},
    };
    for (const auto& [err, code] : cases)
        EXPECT_EQ(ioCodeFromErrno(err), code) << err;
    // Whatever number a colliding errno is moved to, its text is the generic numbered form.
    EXPECT_EQ(InOutError(ioCodeFromErrno(EIO)).text(), QStringLiteral("I/O error %1").arg(ioCodeFromErrno(EIO)));
    EXPECT_EQ(InOutError(ioCodeFromErrno(EINTR)).text(), QStringLiteral("I/O error %1").arg(ioCodeFromErrno(EINTR)));
}
