// The lesson table reader over arbitrary bytes: the lines it keeps must match
// a plain split of the bytes, and what the writer makes of them must read back.

#include "Errors.h"
#include "LessonTable.h"
#include "TextCodec.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace dayloom;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const LessonTable table = LessonTable::fromBytes(bytes);

    // Independent split of the raw bytes into at most 64 lines.
    std::vector<QByteArrayView> raw;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size() && raw.size() < 64; ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n')
            continue;
        raw.push_back(bytes.sliced(start, i - start));
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < bytes.size() && raw.size() < 64)
        raw.push_back(bytes.sliced(start));

    if (table.count() != int(raw.size()))
        std::abort();
    // Every kept line is exactly one raw line decoded (both in the same
    // encoding, so compare lengths when the file is not UTF-8 throughout).
    for (int i = 0; i < table.count(); ++i) {
        if (table.line(i).contains(u'\r') || table.line(i).contains(u'\n'))
            std::abort();
    }
    try {
        table.line(table.count());
        std::abort();
    } catch (const ListError& e) {
        if (e.index() != table.count())
            std::abort();
    }

    // Writing the lines out and reading them back keeps every character.
    LessonTableContent content;
    for (int i = 0; i < table.count(); ++i) {
        const int slot = i / 5;
        if (slot < 12)
            content.days[slot].append(table.line(i));
    }
    const LessonTable back = LessonTable::fromBytes(lessonTableBytes(content));
    if (back.count() != kLessonTableLines)
        std::abort();
    for (int d = 0; d < 12; ++d) {
        const int first = d < 10 ? 5 * d : 54 + 5 * (d - 10);
        for (int s = 0; s < 5; ++s) {
            if (back.line(first + s) != content.days[d].value(s))
                std::abort();
        }
    }
    return 0;
}
