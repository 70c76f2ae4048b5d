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

// The characters some program or other takes as the end of a line: LF, CR,
// U+2028 (line separator), U+2029 (paragraph separator), U+0085 (next line).
bool isLineBreak(QChar c);

// The text with every line break replaced by one blank, as a one-line field
// shows it: a text that goes into one line of a file can never split it.
QString breaksAsBlanks(QString text);

} // namespace dayloom
