/*
 * Turns bytes, from memory or from a file, into signed 32-bit values one whitespace-separated run
 * at a time. Both constructors drop a leading UTF-8 byte order mark; the file constructor also
 * reads the first piece. peek supplies the byte at pos_, calling refill for a new piece of the
 * file when the buffer is used up, and latches ended_ at the data's end or its first byte 26. next
 * skips bytes up to 32, gathers a run and hands it to convertRun, which strToInt reuses for text
 * typed into an edit.
 */
#include "io/ValueReader.h"

#include "io/Errors.h"
#include "io/RegularFile.h"

#include <cerrno>
#include <cstdio>
#include <limits>
#include <utility>

#include <QFile>
#include <QFileInfo>

namespace dayloom {

namespace {

constexpr quint8 kEndOfFile = 26;
constexpr qsizetype kMaxRun = 32;
// Small enough to cost nothing, large enough to hold a whole ordinary file.
constexpr qsizetype kPiece = 4096;
constexpr char kByteOrderMark[] = "\xef\xbb\xbf";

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

// Bytes in memory are cut to the same limit as a file, so both sources yield the same values.
ValueReader::ValueReader(QByteArray bytes) : buffer_(std::move(bytes))
{
    if (buffer_.size() > kValueDataLimit)
        buffer_.truncate(kValueDataLimit);
    skipByteOrderMark();
}

ValueReader::ValueReader(std::FILE* file, QString fileName) : file_(file), fileName_(std::move(fileName))
{
    buffer_.reserve(kPiece);
    refill();
    skipByteOrderMark();
}

ValueReader ValueReader::open(const QString& path)
{
    OpenFailure failure;
    std::FILE* f = openRegularFile(path, &failure);
    const QString fileName = QFileInfo(path).fileName();
    if (!f)
        throw InOutError(failure.ioCode(), fileName);
    // The first piece is read here, so that a name that cannot be read (a
    // folder, say) fails the open rather than the first value.
    return ValueReader(f, fileName);
}

void ValueReader::skipByteOrderMark()
{
    // A file saved by a modern editor may start with UTF-8's byte order mark.
    if (buffer_.startsWith(kByteOrderMark))
        pos_ = 3;
}

bool ValueReader::refill()
{
    if (!file_)
        return false;
    // consumed_ counts every byte already handed out, so the limit applies across pieces: after
    // sixteen full pieces of 4096 it reaches 65536, wanted becomes 0 and the file is closed.
    consumed_ += buffer_.size();
    buffer_.clear();
    pos_ = 0;
    const qsizetype wanted = qMin(kPiece, kValueDataLimit - consumed_);
    if (wanted <= 0) {
        file_.reset();
        return false;
    }
    buffer_.resize(wanted);
    // errno is cleared first so that a value left by an earlier call is not reported; a read error
    // that sets no errno is reported as EIO.
    errno = 0;
    const size_t got = std::fread(buffer_.data(), 1, size_t(wanted), file_.get());
    buffer_.resize(qsizetype(got));
    if (got < size_t(wanted)) {
        if (std::ferror(file_.get())) {
            const int err = errno ? errno : EIO;
            file_.reset();
            throw InOutError(ioCodeFromErrno(err), fileName_);
        }
        // Nothing more will come; the file is done with.
        file_.reset();
    }
    // False only when this read brought no bytes, which makes peek mark the data as ended.
    return got > 0;
}

int ValueReader::peek()
{
    if (ended_)
        return -1;
    if (pos_ >= buffer_.size() && !refill()) {
        ended_ = true;
        return -1;
    }
    const quint8 c = quint8(buffer_.at(pos_));
    // ended_ stays set, so every later peek returns -1 without touching the buffer or the file
    // again.
    if (c == kEndOfFile) {
        // Everything from the first end-of-file mark on is not part of the data.
        ended_ = true;
        file_.reset();
        return -1;
    }
    return c;
}

qint32 ValueReader::next()
{
    int c = peek();
    while (c >= 0 && c <= 32) {
        ++pos_;
        c = peek();
    }
    if (c < 0)
        return 0;

    char run[kMaxRun];
    qsizetype length = 0;
    // At most 32 bytes go into one run; the rest stays at pos_ and is taken by the following call
    // as a value of its own.
    while (c > 32 && length < kMaxRun) {
        run[length++] = char(c);
        ++pos_;
        c = peek();
    }

    const std::optional<qint32> value = convertRun(QByteArrayView(run, length));
    // The run cannot be empty here, since c was above 32; a sign or prefix with no digits still
    // fails and gives error 106.
    if (!value)
        throw InOutError(106, fileName_);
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
    // A run holding only a sign and/or a hexadecimal prefix has no digits and does not convert.
    if (i >= n)
        return std::nullopt;

    // The magnitude may reach 2^31 only for a negative number.
    const qint64 limit =
        negative ? qint64(std::numeric_limits<qint32>::max()) + 1 : qint64(std::numeric_limits<qint32>::max());
    // Example: "-2147483648" reaches magnitude 2147483648, which equals the negative limit and is
    // accepted, while "2147483648" exceeds the positive limit and is rejected.
    qint64 magnitude = 0;
    for (; i < n; ++i) {
        const int digit = base == 16 ? hexDigit(run[i]) : (run[i] >= '0' && run[i] <= '9' ? run[i] - '0' : -1);
        if (digit < 0)
            return std::nullopt;
        magnitude = magnitude * base + digit;
        // Checking after each digit keeps magnitude below sixteen times 2^31, well inside qint64,
        // so the multiplication never overflows.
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
        // Only leading blanks were skipped, so a trailing blank or tab, a control character or any
        // non-ASCII character makes the whole text fail: "12 " throws.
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
