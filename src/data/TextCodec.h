#pragma once
// Text at the file boundary. Files are CP1251 by tradition; a file a user
// edited in a modern editor may be UTF-8, so valid UTF-8 is read as UTF-8.

#include <QByteArray>
#include <QString>

namespace dayloom {

bool isValidUtf8(QByteArrayView bytes);

// UTF-8 when the bytes are valid UTF-8 (plain ASCII included), else CP1251.
QString decodeText(QByteArrayView bytes);

// CP1251 when it can hold every character of the text, else UTF-8, so that
// no character is lost.
QByteArray encodeText(QStringView text);

} // namespace dayloom
