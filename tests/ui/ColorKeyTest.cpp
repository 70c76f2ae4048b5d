// The colour-key shape: key pixels are left out of the window, everything else
// stays, in the window's own coordinates also on a scaled screen (the test runs
// once unscaled and once with QT_SCALE_FACTOR=2).
#include "ui/ColorKey.h"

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
};

QTEST_MAIN(ColorKeyTest)
#include "ColorKeyTest.moc"
