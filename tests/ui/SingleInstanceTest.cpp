// One running program per folder: a later start in the same folder is
// refused and wakes the first; another folder runs on its own.

#include "ui/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <sys/stat.h>
#include <unistd.h>

using namespace dayloom;

namespace {

// The sockets in a folder: the endpoints programs listen on there.
QStringList socketsIn(const QString& folder)
{
    QStringList found;
    for (const QFileInfo& entry : QDir(folder).entryInfoList(QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)) {
        struct stat st {};
        if (::lstat(QFile::encodeName(entry.filePath()).constData(), &st) == 0 && S_ISSOCK(st.st_mode))
            found << entry.filePath();
    }
    return found;
}

} // namespace

class SingleInstanceTest : public QObject {
    Q_OBJECT

    // The session's runtime folder, as a desktop session makes it: the user's alone.
    std::unique_ptr<QTemporaryDir> runtime_;

private Q_SLOTS:
    void init()
    {
        runtime_ = std::make_unique<QTemporaryDir>();
        QVERIFY(runtime_->isValid());
        QVERIFY(QFile::setPermissions(runtime_->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime_->path()));
    }

    void theLockAndEndpointLiveWhereOnlyTheUserWrites()
    {
        QTemporaryDir a, tmp;
        {
            SingleInstance first(QStringLiteral("DayloomTest"), a.path());
            QVERIFY(first.acquire({}));
            QCOMPARE(socketsIn(runtime_->path()).size(), 1);
            QCOMPARE(QFileInfo(first.lockPath()).absolutePath(), runtime_->path());
            QVERIFY(QFileInfo::exists(first.lockPath()));
        }

#ifndef DAYLOOM_LINUX_PLATFORM
        QSKIP("without a private runtime folder each platform has a rule of its own; the Linux one is tested");
#endif
        // No runtime folder, or one others may enter: a folder of the user's
        // own in the temporary folder, made private.
        const QByteArray tmpBefore = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(tmp.path()));
        const QString own = tmp.filePath(QStringLiteral("dayloom-%1").arg(::getuid()));
        for (const bool open : {false, true}) {
            if (open) {
                QVERIFY(QFile::setPermissions(runtime_->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                                    | QFile::WriteOther | QFile::ExeOther));
            } else {
                qunsetenv("XDG_RUNTIME_DIR");
            }
            SingleInstance first(QStringLiteral("DayloomTest"), a.path());
            QVERIFY(first.acquire({}));
            QCOMPARE(socketsIn(own).size(), 1);
            QCOMPARE(QFileInfo(own).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
                     QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime_->path()));
        }
        // A folder of that name that another made, or left open, is not used.
        QVERIFY(QFile::setPermissions(own, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::WriteOther
                                               | QFile::ExeOther));
        qunsetenv("XDG_RUNTIME_DIR");
        SingleInstance elsewhere(QStringLiteral("DayloomTest"), a.path());
        QVERIFY(elsewhere.acquire({}));
        QVERIFY(socketsIn(own).isEmpty());
        QCOMPARE(socketsIn(QFileInfo(elsewhere.lockPath()).absolutePath()).size(), 1);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime_->path()));
        tmpBefore.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", tmpBefore);
    }

    void aLockNobodyAnswersOnIsTakenOver()
    {
        QTemporaryDir a;
        SingleInstance first(QStringLiteral("DayloomTest"), a.path());
        // A lock naming a process that runs (not a widget: its id was given
        // again), with no program behind it to answer.
        QFile lock(first.lockPath());
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.write(QByteArray::number(::getppid()) + "\nDayloomTest\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        lock.close();
        int requests = 0;
        QVERIFY(first.acquire([&requests] { ++requests; }));

        // The one that took it over answers the next start.
        SingleInstance second(QStringLiteral("DayloomTest"), a.path());
        QVERIFY(!second.acquire({}));
        QVERIFY(second.notifyRunning());
        QTRY_COMPARE(requests, 1);
    }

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
        QCOMPARE(socketsIn(runtime_->path()).size(), 2);
    }

    void onlyTheUserReachesTheRunningProgram()
    {
        QTemporaryDir a;
        SingleInstance first(QStringLiteral("DayloomTest"), a.path());
        QVERIFY(first.acquire({}));
        const QStringList sockets = socketsIn(runtime_->path());
        QCOMPARE(sockets.size(), 1);
        const QFileInfo endpoint(sockets.first());
        const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                          | QFile::WriteOther | QFile::ExeOther;
        QCOMPARE(endpoint.permissions() & others, QFile::Permissions());
    }

    void endpointLeftByACrashIsTakenOver()
    {
        QTemporaryDir a;
        QString path;
        {
            SingleInstance earlier(QStringLiteral("DayloomTest"), a.path());
            QVERIFY(earlier.acquire({}));
            const QStringList sockets = socketsIn(runtime_->path());
            QCOMPARE(sockets.size(), 1);
            path = sockets.first();
        }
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
            const QStringList sockets = socketsIn(runtime_->path());
            QCOMPARE(sockets.size(), 1);
            endpoint = sockets.first();
        }
        QVERIFY(!QFileInfo::exists(endpoint));
    }
};

QTEST_GUILESS_MAIN(SingleInstanceTest)
#include "SingleInstanceTest.moc"
