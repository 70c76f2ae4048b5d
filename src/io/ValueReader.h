#pragma once
// The reading rule shared by "opt.dat", "poz.cfg" and "smile.dat": values are
// read one at a time, so a caller can apply each value as soon as it is read
// and keep what was applied when a later value fails.
//
// The file is read in small pieces and only as far as the values taken: what
// follows the last value a caller reads is never looked at, so neither time
// nor memory grows with the size of the file. A file is looked at no further
// than its first kValueDataLimit bytes; beyond them it counts as ended. Only a
// regular file is opened (io/RegularFile.h): a pipe or a device (a link to
// /dev/zero) is refused before anything is read.

#include "io/RegularFile.h"

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <memory>
#include <optional>

namespace dayloom {

// Far more than any number file holds: eleven values with blanks.
inline constexpr qsizetype kValueDataLimit = 64 * 1024;

class ValueReader {
public:
    // Reads values from bytes in memory, by the same rule as from a file.
    explicit ValueReader(QByteArray bytes);

    // Opens the file and reads its first piece. Throws InOutError (2 when
    // missing, 5 when access is refused or the name is a folder or anything
    // else that is no regular file, ...) before any value is read. The file stays open until the reader is destroyed.
    static ValueReader open(const QString& path);

    // The next value: skips bytes <= 32; byte 26 or the end of the data gives
    // 0 without error (and every later call gives 0 too); otherwise takes a
    // run of at most 32 bytes > 32 (a longer run goes on as the next value)
    // and converts it. Throws InOutError(106) when the run does not convert,
    // and the input/output error of a failed read of the file.
    qint32 next();

private:
    ValueReader(std::FILE* file, QString fileName);
    // The byte at pos_, reading the next piece of the file when needed; -1 at
    // the end of the data.
    int peek();
    bool refill();
    void skipByteOrderMark();

    FilePtr file_;
    QByteArray buffer_;
    qsizetype pos_ = 0;
    qsizetype consumed_ = 0; // bytes of the data before buffer_
    bool ended_ = false;
    QString fileName_; // bare, for the errors; empty for bytes in memory
};

// Converts one run as a whole: optional '+' or '-', then decimal digits, or
// '$' / "0x" / "0X" and hexadecimal digits; the result must fit a signed
// 32-bit integer. Empty optional when it does not convert.
std::optional<qint32> convertRun(QByteArrayView run);

// The integer conversion of an edit's text, for the position edits:
// leading blanks are allowed, then what convertRun accepts; anything else
// (empty, a blank after the digits, letters) throws ConversionError(text).
qint32 strToInt(const QString& text);

} // namespace dayloom
