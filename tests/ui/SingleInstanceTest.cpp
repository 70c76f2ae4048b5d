// One running program per folder: a later start in the same folder is
// refused and wakes the first; another folder runs on its own.

#include "ui/SingleInstance.h"

#include <QTemporaryDir>
#include <QTest>

using namespace dayloom;

class SingleInstanceTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void oneProgramPerFolder()
    {
        QTemporaryDir a, b;
        int requests = 0;
        SingleInstance first(QStringLiteral("DayloomTest"), a.path());
        QVERIFY(first.acquire([&requests] { ++requests; }));

        // A second start in the same folder is refused and wakes the first one.
        SingleInstance second(QStringLiteral("DayloomTest"), a.path() + QStringLiteral("/."));
        QVERIFY(!second.acquire({}));
        QVERIFY(second.notifyRunning());
        QTRY_COMPARE(requests, 1);

        // Another folder runs on its own.
        SingleInstance other(QStringLiteral("DayloomTest"), b.path());
        QVERIFY(other.acquire({}));
        QVERIFY(other.serverName() != first.serverName());
    }

    void lockIsFreedWhenTheProgramEnds()
    {
        QTemporaryDir a;
        {
            SingleInstance first(QStringLiteral("DayloomTest"), a.path());
            QVERIFY(first.acquire({}));
        }
        SingleInstance again(QStringLiteral("DayloomTest"), a.path());
        QVERIFY(again.acquire({}));
        SingleInstance late(QStringLiteral("DayloomTest"), a.path());
        QVERIFY(!late.acquire({}));
    }
};

QTEST_GUILESS_MAIN(SingleInstanceTest)
#include "SingleInstanceTest.moc"
