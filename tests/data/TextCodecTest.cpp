#include "io/TextCodec.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <gtest/gtest.h>

#include <cctype>

using namespace dayloom;

namespace {
const QString kHello = QString::fromUtf8("Привет, №5 €");
const QByteArray kHelloCp1251 = "\xcf\xf0\xe8\xe2\xe5\xf2, \xb9"
                                "5 \x88";
} // namespace

TEST(TextCodec, DecodesCp1251AndUtf8)
{
    EXPECT_FALSE(isValidUtf8(kHelloCp1251));
    EXPECT_EQ(decodeText(kHelloCp1251), kHello);
    EXPECT_EQ(decodeText(kHello.toUtf8()), kHello);
    EXPECT_EQ(decodeText("plain ascii"), "plain ascii");
    EXPECT_EQ(decodeText(""), "");

    // Broken UTF-8 of every kind falls back to CP1251 rather than losing bytes.
    for (const QByteArray& bad : {QByteArray("\xd0"), QByteArray("\xc0\xaf"), QByteArray("\xed\xa0\x80"),
                                  QByteArray("a\xff"
                                             "b")}) {
        EXPECT_FALSE(isValidUtf8(bad)) << bad.toHex().constData();
        EXPECT_EQ(decodeText(bad).size(), bad.size());
    }
}

TEST(TextCodec, EncodesCp1251WhenItHoldsTheText)
{
    EXPECT_EQ(encodeText(kHello), kHelloCp1251);
    EXPECT_EQ(encodeText(u"abc 1 2"), "abc 1 2");
    EXPECT_EQ(encodeText(u""), "");
}

TEST(TextCodec, FallsBackToUtf8SoNothingIsLost)
{
    const QString cases[] = {
        QString::fromUtf8("Алгебра ✓"), // not in CP1251 at all
        QString::fromUtf8("Āda"),       // has a look-alike an encoder might pick
        QString::fromUtf8("日本"),
        QString::fromUtf8("Рђ"), // CP1251 bytes D0 90 are valid UTF-8
    };
    for (const QString& text : cases) {
        EXPECT_EQ(encodeText(text), text.toUtf8()) << text.toStdString();
        EXPECT_EQ(decodeText(encodeText(text)), text) << text.toStdString();
    }
    // A leading U+FEFF survives although readers drop a byte order mark.
    const QString marked = QString(QChar(QChar::ByteOrderMark)) + "a";
    EXPECT_EQ(decodeText(encodeText(marked)), marked);
}

// Our CP1251 table against the system's converter (ICU), which read and wrote
// the files before: every byte reads as it did, and every text is written as
// it was.
namespace {

QStringDecoder systemCp1251Decoder()
{
    return QStringDecoder("windows-1251", QStringDecoder::Flag::Stateless);
}

// encodeText as it was over the system's converter.
QByteArray encodeTextBySystem(QStringView text)
{
    QStringEncoder encoder("windows-1251", QStringEncoder::Flag::Stateless);
    QByteArray bytes = encoder(text);
    if (!encoder.hasError() && decodeText(bytes) == text)
        return bytes;
    if (text.startsWith(QChar(QChar::ByteOrderMark)))
        return "\xef\xbb\xbf" + text.toUtf8();
    return text.toUtf8();
}

} // namespace

TEST(TextCodec, EveryByteReadsAsTheSystemConverterReadsIt)
{
    if (!systemCp1251Decoder().isValid())
        GTEST_SKIP() << "this Qt has no windows-1251 converter to compare with";
    // Each byte after one that is not UTF-8, so the CP1251 reading is taken.
    for (int b = 0; b < 256; ++b) {
        const QByteArray bytes = QByteArray("\xff") + char(b);
        QStringDecoder system = systemCp1251Decoder();
        const QString expected = system(bytes);
        ASSERT_FALSE(system.hasError()) << b;
        ASSERT_EQ(expected.size(), 2) << b;
        EXPECT_EQ(decodeText(bytes), expected) << "byte " << std::hex << b;
    }
    // And all of them at once, in both halves.
    QByteArray all;
    for (int b = 255; b >= 0; --b)
        all += char(b);
    EXPECT_EQ(decodeText(all), systemCp1251Decoder()(all));
}

TEST(TextCodec, EveryCharacterIsWrittenAsTheSystemConverterWroteIt)
{
    if (!systemCp1251Decoder().isValid())
        GTEST_SKIP() << "this Qt has no windows-1251 converter to compare with";
    // Every UTF-16 code unit alone and after a Cyrillic letter (lone
    // surrogates included): in CP1251 exactly when it has a byte there.
    for (int u = 0; u < 0x10000; ++u) {
        const QChar c{char16_t(u)};
        for (const QString& text : {QString(c), QString::fromUtf8("ж") + c}) {
            ASSERT_EQ(encodeText(text), encodeTextBySystem(text)) << "U+" << std::hex << u;
        }
    }
    // Every pair from the upper half, among them those whose bytes happen to
    // form valid UTF-8 and so must be written as UTF-8.
    QStringDecoder system = systemCp1251Decoder();
    for (int a = 0x80; a < 0x100; ++a) {
        for (int b = 0x80; b < 0x100; ++b) {
            const QString text = system(QByteArray(1, char(a)) + char(b));
            ASSERT_EQ(encodeText(text), encodeTextBySystem(text)) << std::hex << a << ' ' << b;
            ASSERT_EQ(decodeText(encodeText(text)), text) << std::hex << a << ' ' << b;
        }
    }
}

TEST(TextCodec, EveryByteOfAFileSurvivesARoundTrip)
{
    // Whatever a file holds is written back byte for byte, once not valid UTF-8.
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all += char(b);
    EXPECT_FALSE(isValidUtf8(all));
    EXPECT_EQ(encodeText(decodeText(all)), all);
    for (int b = 0x80; b < 0x100; ++b) {
        const QByteArray one(1, char(b));
        EXPECT_EQ(encodeText(decodeText(one)), one) << std::hex << b;
    }
}

namespace {

// "start-end perms offset dev inode path" opens each mapping in smaps.
bool isMappingLine(const QByteArray& line)
{
    const qsizetype dash = line.indexOf('-');
    if (dash <= 0)
        return false;
    for (qsizetype i = 0; i < dash; ++i) {
        if (!std::isxdigit(static_cast<unsigned char>(line[i])))
            return false;
    }
    return true;
}

// Resident KiB of this process in the ICU libraries and their data.
long icuResidentKiB()
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return -1;
    long kib = 0;
    bool icu = false;
    for (const QByteArray& line : smaps.readAll().split('\n')) {
        if (line.startsWith("Rss:")) {
            if (icu)
                kib += line.mid(4).trimmed().split(' ').value(0).toLong();
        } else if (isMappingLine(line)) {
            icu = line.contains("/libicu");
        }
    }
    return kib;
}

} // namespace

TEST(TextCodec, ReadingAndWritingCp1251TouchesNoIcu)
{
    // ICU's converters live in its data, paged in on first use: megabytes of
    // the widget's memory for a table of 128 characters.
    if (!QFile::exists(QStringLiteral("/proc/self/smaps")))
        GTEST_SKIP() << "no /proc/self/smaps to look at";
    QByteArray all;
    for (int b = 255; b >= 0; --b)
        all += char(b);
    const long before = icuResidentKiB();
    const QString text = decodeText(all);
    const QByteArray again = encodeText(text);
    const QByteArray utf8 = encodeText(text + QString::fromUtf8("✓"));
    EXPECT_EQ(icuResidentKiB(), before);
    EXPECT_EQ(again, all);
    EXPECT_EQ(decodeText(utf8), text + QString::fromUtf8("✓"));
}
