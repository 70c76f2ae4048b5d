#pragma once
// The one rule for where a line of a data file ends: at CR LF, a lone CR or a
// lone LF, and nowhere else, so that files already written keep their line
// numbers. The other characters that end a line elsewhere (U+2028, U+2029,
// U+0085) stay inside the line; each file's reader decides what they mean.

#include <QString>
#include <QStringList>

namespace dayloom {

// The lines of text, at most maxLines of them when maxLines is not negative.
// A line end at the very end gives no empty last line.
inline QStringList splitAtLineEnds(const QString& text, qsizetype maxLines = -1)
{
    QStringList lines;
    const QChar* d = text.constData();
    const qsizetype n = text.size();
    auto room = [&] { return maxLines < 0 || lines.size() < maxLines; };
    qsizetype start = 0;
    for (qsizetype i = 0; i < n && room(); ++i) {
        const char16_t c = d[i].unicode();
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(QString(d + start, i - start));
        if (c == u'\r' && i + 1 < n && d[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n && room())
        lines.append(QString(d + start, n - start));
    return lines;
}

} // namespace dayloom
