// The lesson table reader over arbitrary bytes: the lines it keeps must match
// a plain split of the bytes, and what the writer makes of them must read back.

#include "data/LessonTable.h"
#include "io/Errors.h"
#include "io/TextCodec.h"

#include <QStringDecoder>

#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace dayloom;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const LessonTable table = LessonTable::fromBytes(bytes);

    // Independent split of raw bytes into at most 64 lines; keptEnd is where
    // the 64th line ends.
    const auto split = [](QByteArrayView text, qsizetype& keptEnd) {
        std::vector<QByteArrayView> lines;
        qsizetype start = 0;
        keptEnd = text.size();
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (lines.size() == 64) {
                keptEnd = i;
                break;
            }
            if (text[i] != '\r' && text[i] != '\n')
                continue;
            lines.push_back(text.sliced(start, i - start));
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
        if (start < text.size() && lines.size() < 64)
            lines.push_back(text.sliced(start));
        return lines;
    };
    qsizetype keptEnd = 0;
    std::vector<QByteArrayView> raw = split(bytes, keptEnd);
    // One encoding for the bytes kept; a UTF-8 byte order mark is no text.
    const bool utf8 = isValidUtf8(bytes.first(keptEnd));
    if (utf8 && bytes.startsWith("\xef\xbb\xbf"))
        raw = split(bytes.sliced(3), keptEnd);

    if (table.count() != int(raw.size()))
        std::abort();
    for (int i = 0; i < table.count(); ++i) {
        QStringDecoder decoder = utf8 ? QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom)
                                      : QStringDecoder("windows-1251");
        if (table.line(i) != QString(decoder(raw[i])))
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
