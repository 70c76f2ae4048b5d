/*
 * Builds each failure's English text once, when it is constructed, and keeps a UTF-8 copy so
 * what() can hand out a stable pointer. InOutError gets its words from messageFor, and
 * ioCodeFromErrno turns errno values into the numbers messageFor knows.
 */
#include "io/Errors.h"

#include <cerrno>
#include <utility>

namespace dayloom {

// utf8_ is built from text_, not from the moved-from parameter. This works because text_ is
// declared before utf8_ and so is set first.
Error::Error(QString text) : text_(std::move(text)), utf8_(text_.toUtf8()) {}

// A delegating constructor cannot initialise other members, so fileName_ is set in the body.
Error::Error(QString text, QString fileName) : Error(std::move(text))
{
    fileName_ = std::move(fileName);
}

QString InOutError::messageFor(int code)
{
    switch (code) {
    case 2: return QStringLiteral("File not found");
    case 3: return QStringLiteral("Invalid filename");
    case 4: return QStringLiteral("Too many open files");
    case 5: return QStringLiteral("File access denied");
    case 100: return QStringLiteral("Read beyond end of file");
    case 101: return QStringLiteral("Disk full");
    case 106: return QStringLiteral("Invalid numeric input");
    // Any code without its own words keeps its number, e.g. 1005 gives "I/O error 1005".
    default: return QStringLiteral("I/O error %1").arg(code);
    }
}

// code_ keeps the number as given, also when messageFor fell back to the generic text.
InOutError::InOutError(int code, QString fileName) : Error(messageFor(code), std::move(fileName)), code_(code) {}

FileOpenError::FileOpenError(const QString& fileName, const QString& reason)
    : Error(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, reason), fileName)
{
}

ListError::ListError(int index, QString fileName)
    : Error(QStringLiteral("List index out of bounds (%1)").arg(index), std::move(fileName)), index_(index)
{
}

ConversionError::ConversionError(const QString& text)
    : Error(QStringLiteral("'%1' is not a valid integer value").arg(text))
{
}

ResourceError::ResourceError(const QString& name) : Error(QStringLiteral("Resource %1 not found").arg(name)) {}

int ioCodeFromErrno(int err)
{
    switch (err) {
    case ENOENT: return 2;
    case ENAMETOOLONG:
    case EINVAL:
    case ENOTDIR: return 3;
    case EMFILE:
    case ENFILE: return 4;
    case EACCES:
    case EPERM:
    case EROFS:
    // A folder where a file should be is refused access, as on the platform
    // the file numbers come from.
    case EISDIR: return 5;
    case ENOSPC:
    case EFBIG:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return 101;
    default: break;
    }
    // Only errno values the first switch did not map reach here. Those equal to a code with its
    // own words are shifted by 1000, so messageFor falls to its default.
    switch (err) {
    case 2:
    case 3:
    case 4:
    case 5:
    case 100:
    case 101:
    case 106: return err + 1000;
    default: return err;
    }
}

} // namespace dayloom
