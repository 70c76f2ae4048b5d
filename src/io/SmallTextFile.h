#pragma once
// The small hand-editable text files (bell times, week anchor): read whole up
// to a size no sensible file reaches, decoded by the usual text rule, split
// into lines. A missing file is no error here: each caller decides what its
// absence means.

#include <QString>
#include <QStringList>
#include <optional>

namespace dayloom {

class SmallTextFile {
public:
    // Lines end at CR LF, lone CR or lone LF; a UTF-8 byte-order mark at the
    // start is dropped whichever encoding the rest turns out to be. Empty
    // optional when the file does not exist; FileOpenError when it is no
    // regular file or cannot be read; FileLineError when it is longer than
    // kMaxBytes.
    static std::optional<QStringList> readLines(const QString& path);
    static QStringList splitLines(QByteArrayView bytes);

    static constexpr qsizetype kMaxBytes = 64 * 1024;
};

} // namespace dayloom
