#include "data/TextCodec.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace dayloom {

namespace {

constexpr const char* kAnsiCodePage = "windows-1251";

// The UTF-8 reading of bytes, or nothing when they are not valid UTF-8.
std::optional<QString> asUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

QString fromAnsi(QByteArrayView bytes)
{
    QStringDecoder decoder(kAnsiCodePage, QStringDecoder::Flag::Stateless);
    return decoder(bytes);
}

} // namespace

bool isValidUtf8(QByteArrayView bytes)
{
    return asUtf8(bytes).has_value();
}

QString decodeText(QByteArrayView bytes)
{
    if (std::optional<QString> text = asUtf8(bytes))
        return *std::move(text);
    return fromAnsi(bytes);
}

QByteArray encodeText(QStringView text)
{
    QStringEncoder encoder(kAnsiCodePage, QStringEncoder::Flag::Stateless);
    QByteArray bytes = encoder(text);
    // The encoder may substitute a character it lacks (or a near look-alike)
    // without saying so, and a few letter pairs in CP1251 happen to form valid
    // UTF-8, which a reader would take as such: only an exact round trip
    // through the reader's own decision proves nothing is lost.
    if (!encoder.hasError() && decodeText(bytes) == text)
        return bytes;
    // A reader drops one byte order mark at the start, so a text that itself
    // begins with U+FEFF needs one more to keep it.
    if (text.startsWith(QChar(QChar::ByteOrderMark)))
        return "\xef\xbb\xbf" + text.toUtf8();
    return text.toUtf8();
}

bool isLineBreak(QChar c)
{
    switch (c.unicode()) {
    case u'\n':
    case u'\r':
    case 0x0085:
    case 0x2028:
    case 0x2029: return true;
    default: return false;
    }
}

QString breaksAsBlanks(QString text)
{
    for (QChar& c : text) {
        if (isLineBreak(c))
            c = u' ';
    }
    return text;
}

} // namespace dayloom
