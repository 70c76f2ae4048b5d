#include "data/TextCodec.h"

#include <gtest/gtest.h>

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
