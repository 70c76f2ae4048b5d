// One running program per folder: a later start in the same folder is
// refused and wakes the first; another folder runs on its own.

#include "ui/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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

    void onlyTheUserReachesTheRunningProgram()
    {
        QTemporaryDir a;
        SingleInstance first(QStringLiteral("DayloomTest"), a.path());
        QVERIFY(first.acquire({}));
        const QFileInfo endpoint(QDir::temp().filePath(first.serverName()));
        QVERIFY(endpoint.exists());
        const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                          | QFile::WriteOther | QFile::ExeOther;
        QCOMPARE(endpoint.permissions() & others, QFile::Permissions());
    }

    void endpointLeftByACrashIsTakenOver()
    {
        QTemporaryDir a;
        const QString name = SingleInstance(QStringLiteral("DayloomTest"), a.path()).serverName();
        const QString path = QDir::temp().filePath(name);
        // What a killed program leaves: its endpoint, nobody listening.
        QFile stale(path);
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.close();

        int requests = 0;
        SingleInstance first(QStringLiteral("DayloomTest"), a.path());
        QVERIFY(first.acquire([&requests] { ++requests; }));
        SingleInstance second(QStringLiteral("DayloomTest"), a.path());
        QVERIFY(!second.acquire({}));
        QVERIFY(second.notifyRunning());
        QTRY_COMPARE(requests, 1);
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

    void endpointGoesWithTheProgram()
    {
        QTemporaryDir a;
        QString endpoint;
        {
            SingleInstance first(QStringLiteral("DayloomTest"), a.path());
            QVERIFY(first.acquire({}));
            endpoint = QDir::temp().filePath(first.serverName());
            QVERIFY(QFileInfo::exists(endpoint));
        }
        QVERIFY(!QFileInfo::exists(endpoint));
    }
};

QTEST_GUILESS_MAIN(SingleInstanceTest)
#include "SingleInstanceTest.moc"
