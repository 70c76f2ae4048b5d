// The lesson table reader over arbitrary bytes: the lines it keeps must match
// a plain split of the bytes, and what the writer makes of them must read back.

#include "Errors.h"
#include "LessonTable.h"
#include "TextCodec.h"

#include <QStringDecoder>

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
    qsizetype keptEnd = bytes.size();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (raw.size() == 64) {
            keptEnd = i;
            break;
        }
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
    // Every kept line is its raw line decoded, in the one encoding chosen for
    // the bytes kept (a UTF-8 byte order mark at the start is dropped).
    const bool utf8 = isValidUtf8(bytes.first(keptEnd));
    for (int i = 0; i < table.count(); ++i) {
        QStringDecoder decoder = utf8 ? QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom)
                                      : QStringDecoder("windows-1251");
        QString expected = decoder(raw[i]);
        if (i == 0 && utf8 && raw[0].startsWith("\xef\xbb\xbf"))
            expected = QString::fromUtf8(raw[0].sliced(3));
        if (table.line(i) != expected)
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
