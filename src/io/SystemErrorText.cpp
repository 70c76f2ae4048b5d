/*
 * Maps errno values to fixed English phrases marked with QT_TRANSLATE_NOOP, so the translation
 * tools collect them. The matching phrase is translated at call time in the SystemErrorText
 * context. A value missing from the table gives a generic translated text with the number and the
 * C library's own wording.
 */
#include "io/SystemErrorText.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstring>

namespace dayloom::updater {

namespace {

// text is the untranslated source phrase, which is also the key that translate looks up.
struct Reason {
    int error;
    const char* text;
};

// Several errno values share one source phrase, and so one translation, such as EACCES and EPERM.
const Reason kReasons[] = {
    {ENOENT, QT_TRANSLATE_NOOP("SystemErrorText", "no such file or folder")},
    {EACCES, QT_TRANSLATE_NOOP("SystemErrorText", "not allowed: the folder or file may not be written by you")},
    {EPERM, QT_TRANSLATE_NOOP("SystemErrorText", "not allowed: the folder or file may not be written by you")},
    {EROFS, QT_TRANSLATE_NOOP("SystemErrorText", "the folder is read-only")},
    {ENOSPC, QT_TRANSLATE_NOOP("SystemErrorText", "the disk is full")},
#ifdef EDQUOT
    {EDQUOT, QT_TRANSLATE_NOOP("SystemErrorText", "the disk is full")},
#endif
    {EFBIG, QT_TRANSLATE_NOOP("SystemErrorText", "the file is too large")},
    {ENOTDIR, QT_TRANSLATE_NOOP("SystemErrorText", "a file stands where a folder should be")},
    {EISDIR, QT_TRANSLATE_NOOP("SystemErrorText", "a folder stands where a file should be")},
    {ELOOP,
     QT_TRANSLATE_NOOP("SystemErrorText", "a symbolic link stands in the way, or the folders are nested too deep")},
    {EEXIST, QT_TRANSLATE_NOOP("SystemErrorText", "something of that name is there already")},
    {ENOTEMPTY, QT_TRANSLATE_NOOP("SystemErrorText", "the folder is not empty")},
    {EBUSY, QT_TRANSLATE_NOOP("SystemErrorText", "the file is in use")},
    {ETXTBSY, QT_TRANSLATE_NOOP("SystemErrorText", "the file is in use")},
    {ENAMETOOLONG, QT_TRANSLATE_NOOP("SystemErrorText", "the name is too long")},
    {EMFILE, QT_TRANSLATE_NOOP("SystemErrorText", "too many files are open")},
    {ENFILE, QT_TRANSLATE_NOOP("SystemErrorText", "too many files are open")},
    {EXDEV, QT_TRANSLATE_NOOP("SystemErrorText", "the file is on another disk")},
    {EIO, QT_TRANSLATE_NOOP("SystemErrorText", "the disk could not be read or written")},
};

} // namespace

QString systemErrorText(int error)
{
    // A linear search over the table; the first entry with the same errno wins.
    for (const Reason& r : kReasons)
        if (r.error == error)
            return QCoreApplication::translate("SystemErrorText", r.text);
    // An errno outside the table, such as EAGAIN, gives "system error" with its number and
    // strerror's text in parentheses.
    return QCoreApplication::translate("SystemErrorText", "system error %1 (%2)")
        .arg(error)
        .arg(QString::fromLocal8Bit(std::strerror(error)));
}

} // namespace dayloom::updater
