#include "io/TextCodec.h"

#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <optional>

namespace dayloom {

namespace {

// The upper half of code page 1251, byte 0x80 + i to kCp1251Upper[i]; the
// lower half is ASCII. 0x98 has no character of its own in the code page and
// stands for U+0098, as ICU's converter (and so the files written before)
// has it, so every byte is read and written back unchanged. Our own table
// rather than the system's converter: that one is ICU, whose code and data
// would be paged in by the first file read, for a few megabytes of memory.
constexpr char16_t kCp1251Upper[128] = {
    u'\u0402', u'\u0403', u'\u201A', u'\u0453', u'\u201E', u'\u2026', u'\u2020', u'\u2021', // 80
    u'\u20AC', u'\u2030', u'\u0409', u'\u2039', u'\u040A', u'\u040C', u'\u040B', u'\u040F', // 88
    u'\u0452', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014', // 90
    u'\u0098', u'\u2122', u'\u0459', u'\u203A', u'\u045A', u'\u045C', u'\u045B', u'\u045F', // 98
    u'\u00A0', u'\u040E', u'\u045E', u'\u0408', u'\u00A4', u'\u0490', u'\u00A6', u'\u00A7', // A0
    u'\u0401', u'\u00A9', u'\u0404', u'\u00AB', u'\u00AC', u'\u00AD', u'\u00AE', u'\u0407', // A8
    u'\u00B0', u'\u00B1', u'\u0406', u'\u0456', u'\u0491', u'\u00B5', u'\u00B6', u'\u00B7', // B0
    u'\u0451', u'\u2116', u'\u0454', u'\u00BB', u'\u0458', u'\u0405', u'\u0455', u'\u0457', // B8
    u'\u0410', u'\u0411', u'\u0412', u'\u0413', u'\u0414', u'\u0415', u'\u0416', u'\u0417', // C0
    u'\u0418', u'\u0419', u'\u041A', u'\u041B', u'\u041C', u'\u041D', u'\u041E', u'\u041F', // C8
    u'\u0420', u'\u0421', u'\u0422', u'\u0423', u'\u0424', u'\u0425', u'\u0426', u'\u0427', // D0
    u'\u0428', u'\u0429', u'\u042A', u'\u042B', u'\u042C', u'\u042D', u'\u042E', u'\u042F', // D8
    u'\u0430', u'\u0431', u'\u0432', u'\u0433', u'\u0434', u'\u0435', u'\u0436', u'\u0437', // E0
    u'\u0438', u'\u0439', u'\u043A', u'\u043B', u'\u043C', u'\u043D', u'\u043E', u'\u043F', // E8
    u'\u0440', u'\u0441', u'\u0442', u'\u0443', u'\u0444', u'\u0445', u'\u0446', u'\u0447', // F0
    u'\u0448', u'\u0449', u'\u044A', u'\u044B', u'\u044C', u'\u044D', u'\u044E', u'\u044F', // F8
};

struct ToCp1251 {
    char16_t unicode;
    unsigned char byte;
};

// The same table the other way, sorted by character for a binary search.
constexpr std::array<ToCp1251, 128> kCp1251FromUnicode = [] {
    std::array<ToCp1251, 128> table{};
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = {kCp1251Upper[i], static_cast<unsigned char>(0x80 + i)};
    std::sort(table.begin(), table.end(), [](ToCp1251 a, ToCp1251 b) { return a.unicode < b.unicode; });
    return table;
}();

// The UTF-8 reading of bytes, or nothing when they are not valid UTF-8.
std::optional<QString> asUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

QString fromCp1251(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        *out++ = byte < 0x80 ? QChar(byte) : QChar(kCp1251Upper[byte - 0x80]);
    }
    return text;
}

// The CP1251 bytes of the text, or nothing when a character has no byte.
std::optional<QByteArray> toCp1251(QStringView text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char* out = bytes.data();
    for (const QChar c : text) {
        const char16_t unicode = c.unicode();
        if (unicode < 0x80) {
            *out++ = static_cast<char>(unicode);
            continue;
        }
        const auto found = std::lower_bound(kCp1251FromUnicode.begin(), kCp1251FromUnicode.end(), unicode,
                                            [](ToCp1251 entry, char16_t u) { return entry.unicode < u; });
        if (found == kCp1251FromUnicode.end() || found->unicode != unicode)
            return std::nullopt;
        *out++ = static_cast<char>(found->byte);
    }
    return bytes;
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
    return fromCp1251(bytes);
}

QByteArray encodeText(QStringView text)
{
    // A few letter pairs in CP1251 happen to form valid UTF-8, which a reader
    // would take as such: only an exact round trip through the reader's own
    // decision proves nothing is lost.
    if (std::optional<QByteArray> bytes = toCp1251(text); bytes && decodeText(*bytes) == text)
        return *std::move(bytes);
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
