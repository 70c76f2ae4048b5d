// The wall-clock timer of the platform that was built: armed to a moment of
// the wall clock, it fires once that moment has come, never before.

#include "platform/WallClockTimer.h"

#include <QDateTime>
#include <QSignalSpy>
#include <QTest>

using namespace dayloom;

class WallClockTimerTest : public QObject {
    Q_OBJECT

private slots:
    void firesWhenTheWallClockReachesTheDeadline()
    {
        WallClockTimer timer;
        qint64 firedAt = 0;
        connect(&timer, &WallClockTimer::timeout, this, [&] { firedAt = QDateTime::currentMSecsSinceEpoch(); });
        const QDateTime now = QDateTime::currentDateTime();
        const QDateTime deadline = now.addMSecs(300);
        timer.start(deadline, now);
        QVERIFY(timer.isActive());
        QCOMPARE(timer.deadline(), deadline);
        QTRY_VERIFY_WITH_TIMEOUT(firedAt != 0, 5000);
        QVERIFY2(firedAt >= deadline.toMSecsSinceEpoch(),
                 qPrintable(QString("fired %1 ms early").arg(deadline.toMSecsSinceEpoch() - firedAt)));
        QVERIFY(!timer.isActive());
    }

    void aDeadlineOnAnotherClockIsLaidOntoTheWallClock()
    {
        // A test's clock that says 2024-01-01 08:24:59.800: 200 ms to 08:25.
        WallClockTimer timer;
        QSignalSpy fired(&timer, &WallClockTimer::timeout);
        const QDateTime other(QDate(2024, 1, 1), QTime(8, 24, 59, 800));
        const qint64 start = QDateTime::currentMSecsSinceEpoch();
        timer.start(QDateTime(QDate(2024, 1, 1), QTime(8, 25)), other);
        QVERIFY(fired.wait(5000));
        QVERIFY(QDateTime::currentMSecsSinceEpoch() - start >= 200);
        QCOMPARE(fired.size(), 1);
    }

    void aPastDeadlineFiresAtOnceThroughTheEventLoop()
    {
        WallClockTimer timer;
        QSignalSpy fired(&timer, &WallClockTimer::timeout);
        const QDateTime now = QDateTime::currentDateTime();
        timer.start(now.addDays(-400), now);
        QCOMPARE(fired.size(), 0);
        QVERIFY(fired.wait(5000));
        QCOMPARE(fired.size(), 1);
    }

    void stoppedOrReArmedItKeepsOnlyTheNewDeadline()
    {
        WallClockTimer timer;
        QSignalSpy fired(&timer, &WallClockTimer::timeout);
        QDateTime now = QDateTime::currentDateTime();
        timer.start(now.addMSecs(100), now);
        timer.stop();
        QVERIFY(!timer.isActive());
        QVERIFY(!timer.deadline().isValid());
        QTest::qWait(300);
        QCOMPARE(fired.size(), 0);

        // A deadline that passed while nobody read it is dropped by the re-arm.
        now = QDateTime::currentDateTime();
        timer.start(now.addMSecs(-10), now);
        now = QDateTime::currentDateTime();
        timer.start(now.addMSecs(400), now);
        QTest::qWait(150);
        QCOMPARE(fired.size(), 0);
        QVERIFY(fired.wait(5000));
        QCOMPARE(fired.size(), 1);

        // An invalid deadline stops it.
        timer.start(QDateTime(), now);
        QVERIFY(!timer.isActive());
    }

    void aDeadlineWeeksAheadIsHeld()
    {
        // Beyond what one millisecond interval of a Qt timer holds (24.8 days).
        WallClockTimer timer;
        QSignalSpy fired(&timer, &WallClockTimer::timeout);
        const QDateTime now = QDateTime::currentDateTime();
        timer.start(now.addDays(40), now);
        QTest::qWait(200);
        QCOMPARE(fired.size(), 0);
        QVERIFY(timer.isActive());
    }
};

QTEST_GUILESS_MAIN(WallClockTimerTest)
#include "WallClockTimerTest.moc"
