/*
 * Turns the bytes of a settings file into a stream of signed 32-bit values, and converts an edit's
 * text by the same number rule. open reads the file whole through the C library, the constructor
 * cuts it at the first byte 26, and next moves a position through the rest, handing each
 * blank-separated run to convertRun. strToInt also uses convertRun, so a file value and an edit's
 * text accept the same forms.
 */
#include "ValueReader.h"

#include "Errors.h"

#include <cerrno>
#include <cstdio>
#include <limits>

#include <QFile>

namespace dayloom {

namespace {

constexpr char kEndOfFile = 26;
constexpr qsizetype kMaxRun = 32;

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

ValueReader::ValueReader(QByteArray bytes)
    : bytes_(std::move(bytes))
{
    // Everything from the first end-of-file mark on is not part of the data.
    const qsizetype eof = bytes_.indexOf(kEndOfFile);
    if (eof >= 0)
        bytes_.truncate(eof);
}

ValueReader ValueReader::open(const QString& path)
{
    // The C library keeps errno exact for each call, which is what the error
    // number shown to the user must come from.
    errno = 0;
    std::FILE* f = std::fopen(QFile::encodeName(path).constData(), "rb");
    // When fopen fails without setting errno, the failure is reported as a missing file.
    if (!f)
        throw InOutError(ioCodeFromErrno(errno ? errno : ENOENT));

    QByteArray data;
    char chunk[16384];
    for (;;) {
        const size_t n = std::fread(chunk, 1, sizeof chunk, f);
        data.append(chunk, qsizetype(n));
        // A short read means either the end of the file or an error, and only ferror tells them
        // apart.
        if (n < sizeof chunk) {
            if (std::ferror(f)) {
                const int err = errno ? errno : EIO;
                std::fclose(f);
                throw InOutError(ioCodeFromErrno(err));
            }
            break;
        }
    }
    std::fclose(f);
    return ValueReader(std::move(data));
}

qint32 ValueReader::next()
{
    const qsizetype size = bytes_.size();
    const char* d = bytes_.constData();
    while (pos_ < size && quint8(d[pos_]) <= 32)
        ++pos_;
    if (pos_ >= size)
        return 0;

    const qsizetype start = pos_;
    // A run stops at a blank or after 32 bytes; the next call takes the remaining bytes as a value
    // of their own.
    while (pos_ < size && quint8(d[pos_]) > 32 && pos_ - start < kMaxRun)
        ++pos_;

    const std::optional<qint32> value = convertRun(QByteArrayView(d + start, pos_ - start));
    if (!value)
        throw InOutError(106);
    return *value;
}

std::optional<qint32> convertRun(QByteArrayView run)
{
    qsizetype i = 0;
    const qsizetype n = run.size();
    bool negative = false;
    if (i < n && (run[i] == '+' || run[i] == '-')) {
        negative = run[i] == '-';
        ++i;
    }

    int base = 10;
    if (i < n && run[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < n && run[i] == '0' && (run[i + 1] == 'x' || run[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // A run that is empty, or a sign or prefix with no digits after it (such as "-", "$" or "0x"),
    // does not convert.
    if (i >= n)
        return std::nullopt;

    // The magnitude may reach 2^31 only for a negative number.
    const qint64 limit = negative ? qint64(std::numeric_limits<qint32>::max()) + 1
                                  : qint64(std::numeric_limits<qint32>::max());
    qint64 magnitude = 0;
    for (; i < n; ++i) {
        const int digit = base == 16 ? hexDigit(run[i]) : (run[i] >= '0' && run[i] <= '9' ? run[i] - '0' : -1);
        if (digit < 0)
            return std::nullopt;
        magnitude = magnitude * base + digit;
        // The check comes after each digit, so the qint64 never overflows. "-$80000000" reaches
        // 2147483648, which equals the negative limit and gives the 32-bit minimum, while
        // "$80000000" is refused.
        if (magnitude > limit)
            return std::nullopt;
    }
    return qint32(negative ? -magnitude : magnitude);
}

qint32 strToInt(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    QByteArray run;
    run.reserve(text.size() - i);
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // Any blank or non-ASCII character after the leading blanks fails the whole text, so "12 "
        // throws.
        if (c <= 32 || c >= 127)
            throw ConversionError(text);
        run.append(char(c));
    }
    const std::optional<qint32> value = convertRun(run);
    if (!value)
        throw ConversionError(text);
    return *value;
}

} // namespace dayloom
