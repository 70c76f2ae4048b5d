// The download worker against a real HTTP server on 127.0.0.1.

#include "updater/DownloadWorker.h"
#include "common/TestFiles.h"
#include "updater/TestServer.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <curl/curl.h>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <unistd.h>

using namespace dayloom;
using dayloom::testing::contentOf;
using dayloom::testing::TestServer;
using dayloom::testing::writeFile;

// Registering the Failure enum as a metatype is what lets it serve as a QTest data column and be
// read back with QFETCH.
Q_DECLARE_METATYPE(dayloom::DownloadWorker::Failure)

namespace {

// Records what the completion handler saw during one download. The tests use calls to demand that
// the handler fires exactly once.
struct Outcome {
    int calls = 0;
    bool succeeded = false;
    // True only when the handler ran on the thread that owns the worker object, and that thread is
    // not the worker itself.
    bool onOwnerThread = false;
    bool deleted = false;
    DownloadWorker::Failure failure = DownloadWorker::Failure::None;
    // The HTTP status the worker reported. The "no server" row expects 0 when no response arrived
    // at all.
    long status = 0;
};

using Configure = std::function<void(DownloadWorker::Limits&)>;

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
    void boundedTransfers_data();
    void boundedTransfers();
    void unwritableFolderFails();
    void bodyNotWrittenWholeFails();
    void createsMissingFolders();
    void otherProtocolsAreRefused();

private:
    // Starts with lowSpeedSeconds set, then runs configure on the limits, so configure can change
    // any limit, including that one.
    Outcome download(const QString& url, const QString& target, long lowSpeedSeconds = 30,
                     const Configure& configure = {});
    bool leftoverFiles(const QString& folder) const;

    // init creates these and cleanup destroys them around every test function and data row. Each
    // row therefore starts with an empty served folder and an empty request log.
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
    // The target sits in "program", the folder that leftoverFiles later scans for temporaries.
    target_ = dir_->filePath("program/ver.txt");
    // The server serves files from served_ and appends each request to requests.log, which
    // requests() reads back.
    server_ = new TestServer(served_, dir_->filePath("requests.log"));
    QVERIFY(server_->running());
}

void DownloadTest::cleanup()
{
    // The server goes before the directory, because it serves from that directory and logs into
    // it.
    delete server_;
    server_ = nullptr;
    delete dir_;
    dir_ = nullptr;
}

Outcome DownloadTest::download(const QString& url, const QString& target, long lowSpeedSeconds,
                               const Configure& configure)
{
    // The handler below writes into this local by reference while the loop waits.
    Outcome outcome;
    auto* worker = new DownloadWorker(url, target);
    DownloadWorker::Limits limits;
    limits.lowSpeedSeconds = lowSpeedSeconds;
    if (configure)
        configure(limits);
    worker->setLimits(limits);
    // The QPointer turns null when the worker is destroyed, so the wait below treats the worker's
    // own deletion as the end of the download.
    QPointer<DownloadWorker> alive(worker);
    worker->setCompletionHandler([&outcome](DownloadWorker* sender, bool succeeded) {
        ++outcome.calls;
        outcome.succeeded = succeeded;
        outcome.failure = sender->failure();
        outcome.status = sender->httpStatus();
        outcome.onOwnerThread =
            QThread::currentThread() == sender->thread() && sender->thread() != static_cast<QThread*>(sender);
    });
    worker->start();
    // Gives up after 30 s; deleted then stays false, and the tests' checks on it fail.
    if (!QTest::qWaitFor([&] { return alive.isNull(); }, 30000))
        return outcome;
    outcome.deleted = true;
    // Keeps processing events for a moment after deletion, so a late second notice would push
    // calls above 1.
    QTest::qWait(20); // a second notice would come now
    return outcome;
}

// Any file except ver.txt and day.rar counts as a leftover temporary. Hidden names such as
// ".ver.txt.Ab3dE9" are listed too.
bool DownloadTest::leftoverFiles(const QString& folder) const
{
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
    // The body is 3 MiB plus 17 bytes. The fill gives varied bytes; for example, i = 1 gives 7919
    // >> 3 = 989, which stores as 989 - 3*256 = 221.
    QByteArray binary(3 * 1024 * 1024 + 17, '\0');
    for (int i = 0; i < binary.size(); ++i)
        binary[i] = char((i * 7919) >> 3);
    QTest::newRow("3 MB of binary") << binary;
}

void DownloadTest::fetchesTheBodyExactly()
{
    QFETCH(QByteArray, body);
    QVERIFY(writeFile(served_ + "/ver.txt", body));
    // The old content must be replaced by the body, including by nothing for the empty row.
    QVERIFY(writeFile(target_, "old content"));
    // What a transfer cut off by a killed program left behind.
    QVERIFY(writeFile(dir_->filePath("program/.ver.txt.Ab3dE9"), "part of an earlier body"));

    const Outcome o = download(server_->base() + "/ver.txt", target_);
    QCOMPARE(o.calls, 1);
    QVERIFY(o.succeeded);
    QVERIFY(o.onOwnerThread);
    QVERIFY(o.deleted);
    QCOMPARE(contentOf(target_), body);
    QVERIFY(!leftoverFiles(dir_->filePath("program")));

    const QStringList requests = server_->requests();
    QCOMPARE(requests.size(), 1);
    // Each log line is the path, a tab, then the user agent. Exactly one request with this agent
    // is allowed.
    QCOMPARE(requests.first(), QString("/ver.txt\tDayloom-upgrade/1.2.1"));
}

void DownloadTest::failedTransferLeavesTheOldFile_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("noServer");
    QTest::addColumn<DownloadWorker::Failure>("failure");
    QTest::addColumn<long>("status");
    using F = DownloadWorker::Failure;
    QTest::newRow("not found") << "/missing.txt" << false << F::HttpStatus << 404L;
    QTest::newRow("server error") << "/status500/ver.txt" << false << F::HttpStatus << 500L;
    // A 302 counts as a failure with its status, and its target is not fetched; the check at the
    // end of the test confirms this.
    QTest::newRow("redirect is not followed") << "/redirect/ver.txt" << false << F::HttpStatus << 302L;
    // The server cuts the body off after answering 200, so the status is known but the failure is
    // NoConnection.
    QTest::newRow("broken half-way") << "/broken/ver.txt" << false << F::NoConnection << 200L;
    QTest::newRow("no server") << "/ver.txt" << true << F::NoConnection << 0L;
}

void DownloadTest::failedTransferLeavesTheOldFile()
{
    QFETCH(QString, path);
    QFETCH(bool, noServer);
    QFETCH(DownloadWorker::Failure, failure);
    QFETCH(long, status);
    QByteArray served(200000, 'n');
    QVERIFY(writeFile(served_ + "/ver.txt", served));
    QVERIFY(writeFile(target_, "1.9.0 old"));

    // closedPort gives a port with no listener, so no response comes and the status stays 0.
    const QString base = noServer ? QString("http://127.0.0.1:%1").arg(testing::closedPort()) : server_->base();
    const Outcome o = download(base + path, target_);
    QCOMPARE(o.calls, 1);
    QVERIFY(!o.succeeded);
    QVERIFY(o.deleted);
    QCOMPARE(o.failure, failure);
    QCOMPARE(o.status, status);
    QCOMPARE(contentOf(target_), QByteArray("1.9.0 old"));
    QVERIFY(!leftoverFiles(dir_->filePath("program")));

    // Without an older file, a failure leaves no file at all.
    QFile::remove(target_);
    // Repeats the same failing download with no older file in place.
    QVERIFY(!download(base + path, target_).succeeded);
    QVERIFY(!QFile::exists(target_));
    QVERIFY(!leftoverFiles(dir_->filePath("program")));

    // Every logged request lies under /redirect/, which shows the redirect's target was never
    // requested.
    if (path.startsWith("/redirect")) {
        for (const QString& r : server_->requests())
            QVERIFY2(r.startsWith("/redirect/"), qPrintable(r));
    }
}

void DownloadTest::stalledServerIsGivenUp()
{
    QVERIFY(writeFile(served_ + "/day.rar", QByteArray(100000, 'r')));
    const QString target = dir_->filePath("program/day.rar");
    // lowSpeedSeconds of 1 lets the stall be given up within seconds instead of the default 30.
    const Outcome o = download(server_->base() + "/stall/day.rar", target, 1);
    QCOMPARE(o.calls, 1);
    QVERIFY(!o.succeeded);
    QCOMPARE(o.failure, DownloadWorker::Failure::TooSlow);
    // No older file existed, so nothing may be left at the target.
    QVERIFY(!QFile::exists(target));
}

void DownloadTest::boundedTransfers_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<qint64>("bodySize");
    QTest::addColumn<qint64>("maxBytes");
    QTest::addColumn<long>("totalSeconds");
    QTest::addColumn<DownloadWorker::Failure>("failure");
    using F = DownloadWorker::Failure;
    const qint64 kib64 = 64 * 1024;
    // A body of exactly 65536 bytes against a limit of 65536 succeeds, while 65537 bytes in the
    // next row fails.
    QTest::newRow("exactly the limit") << "/day.rar" << kib64 << kib64 << 0L << F::None;
    QTest::newRow("over the limit, announced") << "/day.rar" << kib64 + 1 << kib64 << 0L << F::TooLarge;
    QTest::newRow("over the limit, not announced") << "/endless/day.rar" << qint64(100) << kib64 << 0L << F::TooLarge;
    // The file holds only 100 bytes, so the TooLarge failure can only come from the size the
    // /announce/ path states, measured against a 512 MiB limit.
    QTest::newRow("3 GiB announced") << "/announce/day.rar" << qint64(100) << qint64(512) * 1024 * 1024 << 0L
                                     << F::TooLarge;
    QTest::newRow("endless headers") << "/headers/day.rar" << qint64(100) << kib64 << 0L << F::HeadersTooLarge;
    // Two bytes a second: each second brings something, but never 1 KiB in the window.
    QTest::newRow("trickle") << "/trickle/day.rar" << qint64(5000) << kib64 << 0L << F::TooSlow;
    // Ten pieces a fifth of a second apart: fast enough, but longer than allowed in all.
    QTest::newRow("longer than its time") << "/slow/day.rar" << qint64(50000) << kib64 << 1L << F::TooSlow;
}

void DownloadTest::boundedTransfers()
{
    QFETCH(QString, path);
    QFETCH(qint64, bodySize);
    QFETCH(qint64, maxBytes);
    QFETCH(long, totalSeconds);
    QFETCH(DownloadWorker::Failure, failure);
    QByteArray body(bodySize, 'b');
    QVERIFY(writeFile(served_ + "/day.rar", body));
    const QString target = dir_->filePath("program/day.rar");
    QVERIFY(writeFile(target, "old archive"));

    // Every row uses a 2 s low-speed window, which the trickle row never fills with enough bytes.
    const Outcome o = download(server_->base() + path, target, 2, [&](DownloadWorker::Limits& limits) {
        limits.maxBytes = maxBytes;
        limits.totalSeconds = totalSeconds;
    });
    QCOMPARE(o.calls, 1);
    QCOMPARE(o.failure, failure);
    // Success is expected exactly when no failure is expected.
    QCOMPARE(o.succeeded, failure == DownloadWorker::Failure::None);
    // After a failure, the old archive must still be intact.
    QCOMPARE(contentOf(target), o.succeeded ? body : QByteArray("old archive"));
    QVERIFY(!leftoverFiles(dir_->filePath("program")));
}

void DownloadTest::unwritableFolderFails()
{
    // A file stands where the target's folder should be: nothing can be created.
    QVERIFY(writeFile(served_ + "/ver.txt", "2.0.0"));
    // A plain file named "blocked" occupies the path where the target's folder would go.
    QVERIFY(writeFile(dir_->filePath("blocked"), "a file, not a folder"));
    const Outcome o = download(server_->base() + "/ver.txt", dir_->filePath("blocked/ver.txt"));
    QCOMPARE(o.calls, 1);
    QVERIFY(!o.succeeded);
    QCOMPARE(o.failure, DownloadWorker::Failure::FolderNotWritable);
    // The blocking file itself is left untouched.
    QCOMPARE(contentOf(dir_->filePath("blocked")), QByteArray("a file, not a folder"));

    // A folder without write permission (an administrator is let in anyway).
    const QString locked = dir_->filePath("locked");
    QVERIFY(QDir().mkpath(locked));
    QVERIFY(writeFile(locked + "/ver.txt", "1.9.0 old"));
    // The owner may only read and enter the folder, not write to it.
    QVERIFY(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    // Root ignores the permission bits, so this part runs only for other users.
    if (::geteuid() != 0) {
        const Outcome denied = download(server_->base() + "/ver.txt", locked + "/ver.txt");
        QVERIFY(!denied.succeeded);
        QCOMPARE(denied.failure, DownloadWorker::Failure::FolderNotWritable);
        QCOMPARE(contentOf(locked + "/ver.txt"), QByteArray("1.9.0 old"));
    }
    // Write permission is restored so the temporary directory can be removed at cleanup.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

void DownloadTest::bodyNotWrittenWholeFails()
{
    // A file size limit stands in for a full disk: the small body sits in the
    // file's own buffer until the end, and only writing it out there fails.
    QVERIFY(writeFile(served_ + "/ver.txt", QByteArray("2.0.0\n") + QByteArray(5000, 'x')));
    QVERIFY(writeFile(target_, "1.9.0 old"));
    Outcome o;
    {
        // The served body is 6 + 5000 = 5006 bytes, above the 1000 set here. The limit lasts only
        // for this scope, so later writes are not affected.
        testing::FileSizeLimit limit(1000);
        QVERIFY(limit.active());
        o = download(server_->base() + "/ver.txt", target_);
    }

    QCOMPARE(o.calls, 1);
    QVERIFY(!o.succeeded);
    // The failed write-out is reported as DiskFull, and the old file survives.
    QCOMPARE(o.failure, DownloadWorker::Failure::DiskFull);
    QCOMPARE(contentOf(target_), QByteArray("1.9.0 old"));
    QVERIFY(!leftoverFiles(dir_->filePath("program")));
}

void DownloadTest::createsMissingFolders()
{
    QVERIFY(writeFile(served_ + "/ver.txt", "2.0.0"));
    // Two folder levels, "new" and "folder", do not exist yet.
    const QString target = dir_->filePath("new/folder/ver.txt");
    QVERIFY(download(server_->base() + "/ver.txt", target).succeeded);
    QCOMPARE(contentOf(target), QByteArray("2.0.0"));
}

void DownloadTest::otherProtocolsAreRefused()
{
    QVERIFY(writeFile(served_ + "/ver.txt", "2.0.0"));
    const Outcome o = download(QUrl::fromLocalFile(served_ + "/ver.txt").toString(), target_);
    QCOMPARE(o.calls, 1);
    QVERIFY(!o.succeeded);
    // target_ was never written in this test, so a refusal leaves no file.
    QVERIFY(!QFile::exists(target_));
}

int main(int argc, char** argv)
{
    // curl's global setup must run before any worker uses curl, and it is done here once, before
    // any test starts.
    curl_global_init(CURL_GLOBAL_DEFAULT);
    QCoreApplication app(argc, argv);
    DownloadTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "DownloadWorkerTest.moc"
