#pragma once
// The loopback HTTP server of the updater's tests (http_server.py): serves the
// files of a folder on an ephemeral port of 127.0.0.1, plus a redirect, a
// transfer broken half-way, a slow and a stalled one. Stopped when destroyed.

#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTcpServer>

namespace dayloom::testing {

class TestServer {
public:
    // root: the folder whose files are served; log: where requests are recorded.
    TestServer(const QString& root, const QString& log) : log_(log)
    {
        process_.setProgram(QStringLiteral(DAYLOOM_PYTHON));
        process_.setArguments({QStringLiteral(DAYLOOM_TEST_SERVER), root, log});
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start();
        if (!process_.waitForStarted(10000))
            return;
        while (!process_.canReadLine() && process_.waitForReadyRead(10000)) {}
        port_ = process_.readLine().trimmed().toInt();
    }

    ~TestServer()
    {
        process_.kill();
        process_.waitForFinished(5000);
    }

    bool running() const { return port_ > 0; }
    int port() const { return port_; }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(port_); }

    // Every request seen so far: "path<TAB>user agent".
    QStringList requests() const
    {
        QFile f(log_);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

private:
    QProcess process_;
    QString log_;
    int port_ = 0;
};

// A port of 127.0.0.1 that nobody listens on: bound, then released.
inline int closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const int port = probe.serverPort();
    probe.close();
    return port;
}

} // namespace dayloom::testing
