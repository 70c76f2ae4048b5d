// Two starts of the real upgrade program on one program folder: the second
// hands over to the first and leaves; another folder has its own.

#include "ui/SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class SingleInstanceTest : public QObject {
    Q_OBJECT

private slots:
    void secondStartInTheSameFolderLeaves();

private:
    // A program folder holding a copy of upgrade and the widget's stamp.
    QString makeProgramFolder(const QString& name);
    std::unique_ptr<QProcess> start(const QString& folder);
    bool listening(const QString& folder);

    QTemporaryDir dir_;
};

QString SingleInstanceTest::makeProgramFolder(const QString& name)
{
    const QString folder = dir_.filePath(name);
    QDir().mkpath(folder);
    QFile::copy(QStringLiteral(DAYLOOM_UPGRADE), folder + "/upgrade");
    QFile::setPermissions(folder + "/upgrade",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile stamp(folder + "/ver.v");
    if (stamp.open(QIODevice::WriteOnly))
        stamp.write("1.9.0");
    return folder;
}

std::unique_ptr<QProcess> SingleInstanceTest::start(const QString& folder)
{
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p->setProcessEnvironment(env);
    p->setWorkingDirectory(folder);
    p->setProcessChannelMode(QProcess::ForwardedChannels);
    p->start(folder + "/upgrade", {});
    return p;
}

// The running updater answers on its folder's socket, which lies beside the
// folder's lock under the lock's name without ".lock".
bool SingleInstanceTest::listening(const QString& folder)
{
    const QFileInfo lock(dayloom::SingleInstance("upgrade", folder).lockPath());
    QLocalSocket socket;
    socket.connectToServer(lock.absolutePath() + '/' + lock.completeBaseName());
    return socket.waitForConnected(200);
}

void SingleInstanceTest::secondStartInTheSameFolderLeaves()
{
    QVERIFY(dir_.isValid());
    // The locks and sockets go to the temporary folder: this test's own, for
    // the programs it starts and for itself, so nothing is left behind.
    qputenv("TMPDIR", QFile::encodeName(dir_.path()));
    const QString folder = makeProgramFolder("program");
    const QString other = makeProgramFolder("other");

    auto first = start(folder);
    QVERIFY(first->waitForStarted(10000));
    QTRY_VERIFY_WITH_TIMEOUT(listening(folder), 20000);

    auto second = start(folder);
    QVERIFY(second->waitForStarted(10000));
    QVERIFY2(second->waitForFinished(20000), "a second updater on the same folder keeps running");
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->exitCode(), 0);
    QCOMPARE(first->state(), QProcess::Running);

    // Another folder is another installation: its updater runs beside the first.
    auto elsewhere = start(other);
    QVERIFY(elsewhere->waitForStarted(10000));
    QTRY_VERIFY_WITH_TIMEOUT(listening(other), 20000);
    QCOMPARE(elsewhere->state(), QProcess::Running);

    // Once the first has gone, the folder is free for a new one.
    first->kill();
    QVERIFY(first->waitForFinished(10000));
    auto again = start(folder);
    QVERIFY(again->waitForStarted(10000));
    QTRY_VERIFY_WITH_TIMEOUT(listening(folder), 20000);
    QCOMPARE(again->state(), QProcess::Running);

    for (QProcess* p : {elsewhere.get(), again.get()}) {
        p->kill();
        p->waitForFinished(10000);
    }
}

QTEST_GUILESS_MAIN(SingleInstanceTest)
#include "UpgradeSingleInstanceTest.moc"
