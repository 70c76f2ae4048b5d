// The reading rule over arbitrary bytes, checked against an independent
// conversion of each run.

#include "io/Errors.h"
#include "io/ValueReader.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <limits>

using namespace dayloom;

namespace {

std::optional<qint32> referenceConvert(const char* p, const char* end)
{
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-'))
        negative = *p++ == '-';
    int base = 10;
    if (p < end && *p == '$') {
        base = 16;
        ++p;
    } else if (end - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        base = 16;
        p += 2;
    }
    // from_chars takes no sign of its own: a second one must fail.
    if (p == end || *p == '-' || *p == '+')
        return std::nullopt;
    unsigned long long magnitude = 0;
    const auto [last, ec] = std::from_chars(p, end, magnitude, base);
    if (ec != std::errc() || last != end)
        return std::nullopt;
    const long long value = negative ? -(long long)(magnitude) : (long long)(magnitude);
    if (magnitude > (1ULL << 32) || value < std::numeric_limits<qint32>::min()
        || value > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* bytes = reinterpret_cast<const char*>(data);

    // convertRun on the whole input, as one run.
    if (convertRun(QByteArrayView(bytes, qsizetype(size))) != referenceConvert(bytes, bytes + size))
        std::abort();

    // The reader: every value must be what the reference makes of its run.
    const QByteArray all(bytes, qsizetype(size));
    size_t end = size;
    for (size_t i = 0; i < size; ++i) {
        if (bytes[i] == 26) {
            end = i;
            break;
        }
    }
    ValueReader reader(all);
    size_t pos = 0;
    for (;;) {
        while (pos < end && uint8_t(bytes[pos]) <= 32)
            ++pos;
        if (pos >= end) {
            if (reader.next() != 0 || reader.next() != 0)
                std::abort();
            break;
        }
        const size_t start = pos;
        while (pos < end && uint8_t(bytes[pos]) > 32 && pos - start < 32)
            ++pos;
        const std::optional<qint32> expected = referenceConvert(bytes + start, bytes + pos);
        try {
            const qint32 value = reader.next();
            if (!expected || *expected != value)
                std::abort();
        } catch (const InOutError& e) {
            if (expected || e.code() != 106)
                std::abort();
            break;
        }
    }
    return 0;
}
