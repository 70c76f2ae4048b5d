#pragma once
// Every file the programs write is saved whole or not at all: the content goes
// to a temporary file in the same folder, which is then renamed over the old
// one. A failed save leaves the old file as it was.

#include <QByteArray>
#include <QString>

namespace dayloom {

// Throws InOutError with the number of the system's failure
// (5 access refused, 101 disk full, otherwise the system error number).
void saveFileAtomically(const QString& path, QByteArrayView content);

} // namespace dayloom
