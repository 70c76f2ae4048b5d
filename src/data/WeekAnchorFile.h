#pragma once
// "nedelya.dat": one line "YYYY-MM-DD W", a Monday and its week (0 first,
// 1 second), from which every other week follows (WeekAnchor). While the file
// exists it decides the week; without it the week stored in the options
// holds. Blank lines may follow; anything else is an error naming the file
// and the line.

#include "data/WeekAnchor.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace dayloom {

class WeekAnchorFile {
public:
    static constexpr const char* kName = "nedelya.dat";

    // Empty optional when the file does not exist. Throws FileLineError for a
    // malformed line, FileOpenError when the file cannot be read.
    static std::optional<WeekAnchor> read(const QString& path);
    static WeekAnchor parse(const QStringList& lines, const QString& fileName);

    static QByteArray bytes(const WeekAnchor& anchor);
    // Saved whole or not at all; InOutError on failure.
    static void write(const QString& path, const WeekAnchor& anchor);
    // Deletes the file; a file that is not there is fine. InOutError when it
    // stays.
    static void remove(const QString& path);
};

} // namespace dayloom
