// The colour-key shape: key pixels are left out of the window, everything else
// stays, in the window's own coordinates also on a scaled screen (the test runs
// once unscaled and once with QT_SCALE_FACTOR=2).
#include "ui/ColorKey.h"
#include "ui/SeeThrough.h"

#include <QPainter>
#include <QTest>
#include <QWidget>

namespace {
class Keyed : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(192, 192, 192));
        p.fillRect(QRect(10, 20, 30, 40), Qt::black);
    }
};
} // namespace

class ColorKeyTest : public QObject {
    Q_OBJECT
private slots:
    void keyPixelsAreLeftOut()
    {
        Keyed w;
        w.resize(100, 80);
        dayloom::applyColorKeyShape(&w, QColor(192, 192, 192));
        const QRegion shape = w.mask();
        QCOMPARE(shape.boundingRect(), QRect(10, 20, 30, 40));
        QVERIFY(shape.contains(QPoint(10, 20)));
        QVERIFY(shape.contains(QPoint(39, 59)));
        QVERIFY(!shape.contains(QPoint(40, 60)));
        QVERIFY(!shape.contains(QPoint(5, 5)));
    }

    void drawnPartsFollowAlpha()
    {
        // A ring (rows with two runs between rows with one), a half-opaque
        // pixel that counts and a faint one that does not.
        QImage picture(40, 30, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QPainter p(&picture);
        p.fillRect(QRect(5, 5, 20, 15), Qt::black);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(QRect(10, 9, 6, 4), Qt::transparent);
        p.fillRect(QRect(30, 2, 1, 1), QColor(0, 0, 0, 128));
        p.fillRect(QRect(32, 2, 1, 1), QColor(0, 0, 0, 127));
        p.end();
        QRegion drawn;
        for (const QRect& r : dayloom::SeeThrough::drawnParts(picture))
            drawn += r;
        const QRegion expected = QRegion(5, 5, 20, 15).subtracted(QRegion(10, 9, 6, 4)) + QRegion(30, 2, 1, 1);
        QCOMPARE(drawn, expected);
        QVERIFY(dayloom::SeeThrough::drawnParts(QImage(8, 8, QImage::Format_RGB32)).size() == 1);
    }
};

QTEST_MAIN(ColorKeyTest)
#include "ColorKeyTest.moc"
