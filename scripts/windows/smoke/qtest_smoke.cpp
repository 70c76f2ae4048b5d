// Qt Test from the SDK, with Qt Network's local socket.
#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// Each private slot runs as one test case. QTEST_GUILESS_MAIN gives it a QCoreApplication, with no
// GUI.
class QTestSmoke : public QObject {
    Q_OBJECT

private slots:
    void cyrillicFileName()
    {
        // The temporary directory and its contents are removed when dir goes out of scope.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("Расписание.txt"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write("x"), 1);
        file.close();
        QVERIFY(QFileInfo::exists(path));
    }

    void localSocketRoundTrip()
    {
        QLocalServer server;
        // The process id in the name keeps parallel runs from listening on the same name.
        const QString name = QStringLiteral("dayloom-smoke-%1").arg(QCoreApplication::applicationPid());
        QVERIFY(server.listen(name));
        QLocalSocket client;
        client.connectToServer(name);
        // Each wait allows up to 5000 ms before the test fails.
        QVERIFY(client.waitForConnected(5000));
        QVERIFY(server.waitForNewConnection(5000));
        QLocalSocket* peer = server.nextPendingConnection();
        QVERIFY(peer);
        client.write("ping");
        QVERIFY(client.waitForBytesWritten(5000));
        // QTRY_VERIFY keeps running the event loop until the condition holds or its timeout
        // passes.
        QTRY_VERIFY(peer->bytesAvailable() >= 4);
        QCOMPARE(peer->readAll(), QByteArray("ping"));
    }
};

QTEST_GUILESS_MAIN(QTestSmoke)
#include "qtest_smoke.moc"
