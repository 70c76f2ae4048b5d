#pragma once
// The reading rule shared by "opt.dat", "poz.cfg" and "smile.dat": values are
// read one at a time, so a caller can apply each value as soon as it is read
// and keep what was applied when a later value fails.

#include <QByteArray>
#include <QString>
#include <optional>

namespace dayloom {

class ValueReader {
public:
    explicit ValueReader(QByteArray bytes);

    // Reads the whole file. Throws InOutError (2 when missing, 5 when access
    // is refused, ...) before any value is read.
    static ValueReader open(const QString& path);

    // The next value: skips bytes <= 32; byte 26 or the end of the data gives
    // 0 without error (and every later call gives 0 too); otherwise takes a
    // run of at most 32 bytes > 32 (a longer run goes on as the next value)
    // and converts it. Throws InOutError(106) when the run does not convert.
    qint32 next();

private:
    QByteArray bytes_;
    qsizetype pos_ = 0;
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
