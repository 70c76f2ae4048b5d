// The download worker against a real HTTP server on 127.0.0.1.

#include "TDownLoader.h"
#include "TestServer.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <curl/curl.h>

#include <csignal>
#include <sys/resource.h>

using namespace dayloom;
using dayloom::testing::TestServer;

namespace {

// Returns "<missing>" when the file cannot be opened, so a comparison against an expected body
// fails visibly instead of matching an empty file.
QByteArray contentOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// QVERIFY here returns from this helper only, so a failed open skips the write, and the test goes
// on to fail later on the content.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Records what one download reported: how often OnTerminate ran, the last success flag, whether
// that call ran on the thread owning the worker, and whether the worker had deleted itself by the
// end.
struct Outcome {
    int calls = 0;
    bool succeeded = false;
    bool onOwnerThread = false;
    bool deleted = false;
};

} // namespace

class DownloadTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void fetchesTheBodyExactly_data();
    void fetchesTheBodyExactly();
    void failedTransferLeavesTheOldFile_data();
    void failedTransferLeavesTheOldFile();
    void stalledServerIsGivenUp();
    void unwritableFolderFails();
    void bodyNotWrittenWholeFails();
    void createsMissingFolders();
    void otherProtocolsAreRefused();

private:
    Outcome download(const QString& url, const QString& target, long lowSpeedSeconds = 30);
    bool leftoverFiles(const QString& folder) const;

    // Made fresh in init and deleted in cleanup, so every test function and every data row gets
    // its own folders and its own server.
    QTemporaryDir* dir_ = nullptr;
    TestServer* server_ = nullptr;
    QString served_;
    QString target_;
};

void DownloadTest::init()
{
    dir_ = new QTemporaryDir;
    QVERIFY(dir_->isValid());
    served_ = dir_->filePath("served");
    QDir().mkpath(served_);
    QDir().mkpath(dir_->filePath("program"));
    target_ = dir_->filePath("program/ver.txt");
    // The server serves files from served_ and logs every request. requests() later yields the
    // path and the user agent, separated by a tab.
    server_ = new TestServer(served_, dir_->filePath("requests.log"));
    QVERIFY(server_->running());
}

void DownloadTest::cleanup()
{
    // The server goes first, since it serves from and logs into the folder that is deleted next.
    delete server_;
    server_ = nullptr;
    delete dir_;
    dir_ = nullptr;
}

Outcome DownloadTest::download(const QString& url, const QString& target, long lowSpeedSeconds)
{
    Outcome outcome;
    // Never deleted here: the worker is expected to delete itself, and the QPointer becomes null
    // when it does.
    auto* worker = new TDownLoader;
    worker->URL = url;
    worker->TargetFile = target;
    worker->LowSpeedSeconds = lowSpeedSeconds;
    QPointer<TDownLoader> alive(worker);
    // The lambda captures outcome by reference, so it must not run once download has returned. The
    // 20 ms wait after deletion lets a stray second call still be counted.
    worker->OnTerminate = [&outcome](TDownLoader* sender, bool succeeded) {
        ++outcome.calls;
        outcome.succeeded = succeeded;
        // True only when the call runs on the thread the worker object belongs to, and that thread
        // is not the worker itself taken as a QThread.
        outcome.onOwnerThread = QThread::currentThread() == sender->thread()
                                && sender->thread() != static_cast<QThread*>(sender);
    };
    worker->start();
    // After 30 s with the worker still alive, the outcome goes back with deleted left false, and
    // the callers' checks report it.
    if (!QTest::qWaitFor([&] { return alive.isNull(); }, 30000))
        return outcome;
    outcome.deleted = true;
    QTest::qWait(20); // a second notice would come now
    return outcome;
}

bool DownloadTest::leftoverFiles(const QString& folder) const
{
    // Hidden is included so that dot-named partial files also count. Only ver.txt and day.rar may
    // remain; any other file is leftover from a transfer.
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    for (const QString& name : names)
        if (name != "ver.txt" && name != "day.rar")
            return true;
    return false;
}

void DownloadTest::fetchesTheBodyExactly_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("version file") << QByteArray("2.0.0\r\nsha256 00\r\n");
    QTest::newRow("empty body") << QByteArray();
    // 3 MB plus 17 bytes is not a round multiple of a buffer size. The pattern varies byte by
    // byte: for example, i = 1 gives 7919 >> 3 = 989, which is stored as its low byte 221.
    QByteArray binary(3 * 1024 * 1024 + 17, '\0');
    for (int i = 0; i < binary.size(); ++i)
        binary[i] = char((i * 7919) >> 3);
    QTest::newRow("3 MB of binary") << binary;
}

void DownloadTest::fetchesTheBodyExactly()
{
    QFETCH(QByteArray, body);
    writeFile(served_ + "/ver.txt", body);
    // Old content in the target shows that the download replaced the file rather than appending to
    // it.
    writeFile(target_, "old content");

    const Outcome o = download(server_->base() + "/ver.txt", target_);
    QCOMPARE(o.calls, 1);
    QVERIFY(o.succeeded);
    QVERIFY(o.onOwnerThread);
    QVERIFY(o.deleted);
    QCOMPARE(contentOf(target_), body);
    QVERIFY(!leftoverFiles(dir_->filePath("program")));

    const QStringList requests = server_->requests();
    QCOMPARE(requests.size(), 1);
    // Exactly one request, carrying the updater's user agent after the tab.
    QCOMPARE(requests.first(), QString("/ver.txt\tDayloom-upgrade/1.2.1"));
}

void DownloadTest::failedTransferLeavesTheOldFile_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("noServer");
    QTest::newRow("not found") << "/missing.txt" << false;
    QTest::newRow("redirect is not followed") << "/redirect/ver.txt" << false;
    QTest::newRow("broken half-way") << "/broken/ver.txt" << false;
    QTest::newRow("no server") << "/ver.txt" << true;
}

void DownloadTest::failedTransferLeavesTheOldFile()
{
    QFETCH(QString, path);
    QFETCH(bool, noServer);
    // A 200000-byte body leaves room for a transfer that breaks part way to have received data
    // before it fails.
    QByteArray served(200000, 'n');
    writeFile(served_ + "/ver.txt", served);
    writeFile(target_, "1.9.0 old");

    // For the no-server row, the port from closedPort turns the transfer into a refused
    // connection.
    const QString base = noServer ? QString("http://127.0.0.1:%1").arg(testing::closedPort()) : server_->base();
    const Outcome o = download(base + path, target_);
    QCOMPARE(o.calls, 1);
    QVERIFY(!o.succeeded);
    QVERIFY(o.deleted);
    QCOMPARE(contentOf(target_), QByteArray("1.9.0 old"));
    QVERIFY(!leftoverFiles(dir_->filePath("program")));

    // Without an older file, a failure leaves no file at all.
    QFile::remove(target_);
    QVERIFY(!download(base + path, target_).succeeded);
    QVERIFY(!QFile::exists(target_));
    QVERIFY(!leftoverFiles(dir_->filePath("program")));

    // Every request the server saw stays under /redirect/, so the worker never asked for the
    // redirect's target.
    if (path.startsWith("/redirect")) {
        for (const QString& r : server_->requests())
            QVERIFY2(r.startsWith("/redirect/"), qPrintable(r));
    }
}

void DownloadTest::stalledServerIsGivenUp()
{
    writeFile(served_ + "/day.rar", QByteArray(100000, 'r'));
    const QString target = dir_->filePath("program/day.rar");
    // A low-speed limit of 1 s on the stalling route makes the worker give up long before
    // download's 30 s wait runs out.
    const Outcome o = download(server_->base() + "/stall/day.rar", target, 1);
    QCOMPARE(o.calls, 1);
    QVERIFY(!o.succeeded);
    QVERIFY(!QFile::exists(target));
}

void DownloadTest::unwritableFolderFails()
{
    // A file stands where the target's folder should be: nothing can be created.
    writeFile(served_ + "/ver.txt", "2.0.0");
    writeFile(dir_->filePath("blocked"), "a file, not a folder");
    const Outcome o = download(server_->base() + "/ver.txt", dir_->filePath("blocked/ver.txt"));
    QCOMPARE(o.calls, 1);
    QVERIFY(!o.succeeded);
    // The file blocking the folder must be left as it was.
    QCOMPARE(contentOf(dir_->filePath("blocked")), QByteArray("a file, not a folder"));
}

void DownloadTest::bodyNotWrittenWholeFails()
{
    // A file size limit stands in for a full disk: the small body sits in the
    // file's own buffer until the end, and only writing it out there fails.
    writeFile(served_ + "/ver.txt", QByteArray("2.0.0\n") + QByteArray(5000, 'x'));
    writeFile(target_, "1.9.0 old");
    rlimit saved {};
    QVERIFY(getrlimit(RLIMIT_FSIZE, &saved) == 0);
    rlimit small = saved;
    small.rlim_cur = 1000;
    // Writing past RLIMIT_FSIZE raises SIGXFSZ, which would end the whole test process. With the
    // signal ignored, the write fails with an error instead. The 1000-byte limit is below the
    // 5006-byte body.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
    const Outcome o = download(server_->base() + "/ver.txt", target_);
    // The limit and the handler are restored before any check, so a failing check cannot leave the
    // process unable to write files.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    QCOMPARE(o.calls, 1);
    QVERIFY(!o.succeeded);
    QCOMPARE(contentOf(target_), QByteArray("1.9.0 old"));
    QVERIFY(!leftoverFiles(dir_->filePath("program")));
}

void DownloadTest::createsMissingFolders()
{
    writeFile(served_ + "/ver.txt", "2.0.0");
    const QString target = dir_->filePath("new/folder/ver.txt");
    // Both new and folder are missing, so two folder levels must be created.
    QVERIFY(download(server_->base() + "/ver.txt", target).succeeded);
    QCOMPARE(contentOf(target), QByteArray("2.0.0"));
}

void DownloadTest::otherProtocolsAreRefused()
{
    writeFile(served_ + "/ver.txt", "2.0.0");
    const Outcome o = download(QUrl::fromLocalFile(served_ + "/ver.txt").toString(), target_);
    QCOMPARE(o.calls, 1);
    QVERIFY(!o.succeeded);
    QVERIFY(!QFile::exists(target_));
}

int main(int argc, char** argv)
{
    // libcurl's global setup runs once, before any worker thread can start a transfer.
    curl_global_init(CURL_GLOBAL_DEFAULT);
    QCoreApplication app(argc, argv);
    DownloadTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "download_test.moc"
