// The pictures: sizes, hard edges on colour-keyed windows, the key colours,
// the numbering the data files rely on, and the skins' see-through parts.

#include "art/Pictures.h"
#include "io/Errors.h"

#include <QtTest>

#include <functional>

using namespace dayloom::art;

namespace {

// Key colours: an opaque pixel of either colour would be taken for a see-through one on a
// colour-keyed window.
constexpr QRgb kSilver = 0xFFC0C0C0;
constexpr QRgb kMagenta = 0xFFFF00FF;

// Every pixel fully opaque or fully transparent, no opaque key colour.
void verifyKeyable(const QImage& source)
{
    // Converted so that pixel() carries a true alpha whatever format the picture came in.
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            const int a = qAlpha(p);
            QVERIFY2(a == 0 || a == 255, qPrintable(QStringLiteral("alpha %1 at %2,%3").arg(a).arg(x).arg(y)));
            if (a == 255) {
                QVERIFY2(p != kSilver && p != kMagenta,
                         qPrintable(QStringLiteral("key colour at %1,%2").arg(x).arg(y)));
            }
        }
    }
}

// Smallest rectangle holding every pixel that is not fully transparent.
QRect opaqueBounds(const QImage& source)
{
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    // Starts null; uniting the first pixel's rectangle makes it that pixel, and it stays null when
    // nothing is opaque.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// Only ResourceError counts; any other exception leaves the test through the test framework.
void verifyThrowsResourceError(const std::function<void()>& call)
{
    try {
        call();
    } catch (const dayloom::ResourceError&) {
        return;
    }
    QFAIL("no ResourceError");
}

} // namespace

class ArtTest : public QObject {
    Q_OBJECT

private slots:
    void moodPicture_data()
    {
        QTest::addColumn<int>("n");
        // One data row per picture number, from 0 to kMoodPictureCount - 1.
        for (int n = 0; n < kMoodPictureCount; ++n)
            QTest::addRow("%d", n) << n;
    }

    void moodPicture()
    {
        QFETCH(int, n);
        const QImage image = dayloom::art::moodPicture(n).toImage();
        QCOMPARE(image.size(), QSize(28, 28));
        verifyKeyable(image);
        const QRect bounds = opaqueBounds(image);
        // The last number is the empty picture: no pixel may be opaque.
        if (n == kMoodPictureCount - 1) {
            QVERIFY(bounds.isNull());
            return;
        }
        QVERIFY(bounds.width() >= 18 && bounds.height() >= 18);
        // The widget shows only the top 24 rows; the picture is centred.
        QVERIFY2(bounds.bottom() <= 23, qPrintable(QString::number(bounds.bottom())));
        const int leftMargin = bounds.left();
        // Margins measured from column 27 of the 28-pixel width; for example bounds from 4 to 21
        // give margins 4 and 6, a difference of 2 that still passes.
        const int rightMargin = 27 - bounds.right();
        QVERIFY2(qAbs(leftMargin - rightMargin) <= 2,
                 qPrintable(QStringLiteral("%1 vs %2").arg(leftMargin).arg(rightMargin)));
    }

    void moodPicturesDiffer()
    {
        // The empty last picture is left out, so only pictures that show something are compared
        // pairwise.
        for (int a = 0; a < kMoodPictureCount - 1; ++a)
            for (int b = a + 1; b < kMoodPictureCount - 1; ++b)
                QVERIFY2(dayloom::art::moodPicture(a).toImage() != dayloom::art::moodPicture(b).toImage(),
                         qPrintable(QStringLiteral("%1 and %2").arg(a).arg(b)));
    }

    void unknownPicturesThrow()
    {
        verifyThrowsResourceError([] { dayloom::art::moodPicture(-1); });
        // 12 and -1 both lie outside the valid numbers and must throw.
        verifyThrowsResourceError([] { dayloom::art::moodPicture(12); });
        verifyThrowsResourceError([] { dayloom::art::skin(QStringLiteral("fon3")); });
        verifyThrowsResourceError([] { dayloom::art::skin(QString()); });
        verifyThrowsResourceError(
            [] { dayloom::art::menuPicture(MenuPicture(std::size(dayloom::art::kMenuPictures))); });
        verifyThrowsResourceError([] { moveModePicture(MoveModePicture(2)); });
        verifyThrowsResourceError([] { tabPicture(-1); });
    }

    void skin_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("cornersSeeThrough");
        // Each skin with its exact size and whether its corners are meant to be see-through.
        QTest::newRow("fon2up") << "fon2up" << QSize(185, 20) << true;
        QTest::newRow("fon2") << "fon2" << QSize(185, 1) << true;
        QTest::newRow("fon2down") << "fon2down" << QSize(185, 20) << true;
        QTest::newRow("fon1") << "fon1" << QSize(191, 91) << true;
        QTest::newRow("fo2up") << "fo2up" << QSize(339, 20) << true;
        QTest::newRow("fo2") << "fo2" << QSize(339, 1) << true;
        QTest::newRow("fo2down") << "fo2down" << QSize(339, 20) << true;
        QTest::newRow("upgrade") << "upgrade" << QSize(186, 151) << true;
    }

    void skin()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        const QImage image = dayloom::art::skin(name);
        QCOMPARE(image.size(), size);
        // Skins use a magenta key instead of alpha, so an alpha channel is not allowed.
        QVERIFY(!image.hasAlphaChannel());
        const int w = size.width(), h = size.height();
        for (const QPoint corner : {QPoint(0, 0), QPoint(w - 1, 0), QPoint(0, h - 1), QPoint(w - 1, h - 1)})
            QCOMPARE(image.pixel(corner), kMagenta);
        // A point just left of centre must be panel rather than key.
        QVERIFY(image.pixel(w / 2 - 10, h / 2) != kMagenta);
        // Hard boundary: a pixel is exact magenta or a grey-violet panel
        // shade, never a blend of the two.
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.rgb() == kMagenta)
                    continue;
                const int spread = std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()});
                // The panel shade 128,127,153 has a spread of 26 with blue above red, while a half
                // blend with magenta such as 191,63,204 has a spread of 141 and fails.
                QVERIFY2(spread <= 40 && c.blue() >= c.red(),
                         qPrintable(QStringLiteral("%1 at %2,%3").arg(c.name()).arg(x).arg(y)));
            }
        }
    }

    void panelBodyIsTheGreyViolet()
    {
        // The exact panel colour at the middle of the one-row body and of the dialog background.
        QCOMPARE(dayloom::art::skin(QStringLiteral("fon2")).pixel(92, 0), qRgb(128, 127, 153));
        QCOMPARE(dayloom::art::skin(QStringLiteral("fon1")).pixel(95, 45), qRgb(128, 127, 153));
        // The colour the dialogs fill their labels with is the body of every skin.
        for (const auto& [name, at] :
             {std::pair{"fon1", QPoint(20, 50)}, {"fon2", QPoint(40, 0)}, {"fo2", QPoint(40, 0)}})
            QCOMPARE(dayloom::art::skin(QString::fromLatin1(name)).pixelColor(at), dayloom::art::panelColor());
    }

    // The dialogs tile the one-row body between the two edge strips; the
    // joins must not show.
    void stripsJoinSeamlessly()
    {
        for (const auto& prefix : {QStringLiteral("fon2"), QStringLiteral("fo2")}) {
            const QImage up = dayloom::art::skin(prefix + QStringLiteral("up"));
            const QImage body = dayloom::art::skin(prefix);
            const QImage down = dayloom::art::skin(prefix + QStringLiteral("down"));
            // Row 19 is the last of the 20-row top strip and must equal the one-row body; row 0 of
            // the bottom strip likewise.
            QCOMPARE(up.copy(0, 19, up.width(), 1), body);
            QCOMPARE(down.copy(0, 0, down.width(), 1), body);
        }
    }

    void closePicture()
    {
        const QImage image = dayloom::art::closePicture().toImage();
        QCOMPARE(image.size(), QSize(25, 25));
        verifyKeyable(image);
        const QRect bounds = opaqueBounds(image);
        // Some dialogs show only 25 x 24 of it; the corners are see-through.
        QVERIFY(bounds.width() >= 12 && bounds.bottom() <= 23 && bounds.top() >= 1);
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(image.pixel(0, 24)), 0);
        const QColor middle = image.pixelColor(12, 12);
        // The middle pixel must be a strong red.
        QVERIFY(middle.red() > 150 && middle.green() < 90 && middle.blue() < 90);
    }

    void smallPictures()
    {
        QList<QImage> seen;
        // Each small picture must be 16 by 16, cover a box of at least 60 pixels, and differ from
        // every picture checked before it.
        auto check = [&](const QPixmap& pixmap) {
            const QImage image = pixmap.toImage();
            QCOMPARE(image.size(), QSize(16, 16));
            const QRect bounds = opaqueBounds(image);
            QVERIFY(bounds.width() * bounds.height() >= 60);
            QVERIFY(!seen.contains(image));
            seen.append(image);
        };
        for (MenuPicture item : kMenuPictures)
            check(menuPicture(item));
        check(moveModePicture(MoveModePicture::On));
        check(moveModePicture(MoveModePicture::Off));
        for (int i = 0; i < 2; ++i) {
            check(tabPicture(i));
            // Tab pictures alone must also hold the hard edges without key colours.
            verifyKeyable(tabPicture(i).toImage());
        }
    }

    void icons()
    {
        for (const QIcon& icon : {appIcon(), updaterIcon()}) {
            const QList<QSize> sizes = icon.availableSizes();
            // Both icons must offer 16, 32 and 48 pixel sizes, none of them blank.
            for (int side : {16, 32, 48}) {
                QVERIFY(sizes.contains(QSize(side, side)));
                QVERIFY(!opaqueBounds(icon.pixmap(side, side).toImage()).isNull());
            }
        }
        // At 16 pixels the program and updater icons must differ.
        QVERIFY(appIcon().pixmap(16, 16).toImage() != updaterIcon().pixmap(16, 16).toImage());
    }
};

QTEST_MAIN(ArtTest)
#include "ArtTest.moc"
