#include "updater/DownloadWorker.h"

#include "io/PosixIo.h"
#include "version.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <curl/curl.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dayloom {

std::atomic<bool> DownloadWorker::abandon_{false};
std::atomic<int> DownloadWorker::running_{0};

namespace {

using Clock = std::chrono::steady_clock;

// Large reads from the socket, and large writes to the file, keep the
// per-piece overhead small on fast links. libcurl hands the body over in
// pieces of up to kReceiveBuffer; they are gathered up to kWriteBuffer
// before each write.
constexpr long kReceiveBuffer = 512 * 1024;
constexpr qsizetype kWriteBuffer = 1024 * 1024;
// Response headers are a few hundred bytes; an endless stream of them must
// not pile up in memory.
constexpr qint64 kMaxHeaderBytes = 64 * 1024;

bool isSuccess(long status)
{
    return status >= 200 && status < 300;
}

DownloadWorker::Failure failureOfErrno(int error, bool creating)
{
    using F = DownloadWorker::Failure;
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return F::DiskFull;
    case EACCES:
    case EPERM:
    case EROFS: return F::FolderNotWritable;
    case ENOENT:
    case ENOTDIR: return creating ? F::FolderNotWritable : F::LocalError;
    default: return F::LocalError;
    }
}

struct Transfer {
    CURL* curl = nullptr;
    int fd = -1;
    QByteArray pending;
    qint64 maxBytes = -1;
    qint64 received = 0;
    qint64 headerBytes = 0;
    QList<QByteArray>* headers = nullptr;
    bool statusChecked = false;
    bool refusedStatus = false;
    bool tooLarge = false;
    bool headersTooLarge = false;
    bool tooSlow = false;
    bool abandoned = false;
    int writeErrno = 0;

    // Pace and duration, checked by the progress callback.
    const std::atomic<bool>* abandon = nullptr;
    const std::atomic<bool>* cancel = nullptr;
    bool cancelled = false;
    std::atomic<qint64>* receivedOut = nullptr;
    std::atomic<qint64>* expectedOut = nullptr;
    Clock::time_point start;
    Clock::duration totalLimit{};
    Clock::duration window{};
    qint64 minBytesPerWindow = 0;
    Clock::time_point markTime;
    qint64 markBytes = 0;

    bool writeOut(const char* data, qsizetype size)
    {
        writeErrno = posix::writeAll(fd, {data, size});
        return writeErrno == 0;
    }

    bool flush()
    {
        if (writeErrno)
            return false;
        const bool ok = writeOut(pending.constData(), pending.size());
        pending.resize(0);
        return ok;
    }
};

size_t writeBody(char* data, size_t size, size_t count, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    if (!t->statusChecked) {
        // The body of an error or a redirect is never wanted: stop before any
        // of it is stored.
        t->statusChecked = true;
        long status = 0;
        curl_easy_getinfo(t->curl, CURLINFO_RESPONSE_CODE, &status);
        if (!isSuccess(status)) {
            t->refusedStatus = true;
            return 0;
        }
    }
    const qsizetype bytes = qsizetype(size * count);
    t->received += bytes;
    if (t->maxBytes >= 0 && t->received > t->maxBytes) {
        t->tooLarge = true;
        return 0;
    }
    if (t->pending.size() + bytes > kWriteBuffer && !t->flush())
        return 0;
    if (bytes >= kWriteBuffer) {
        if (!t->writeOut(data, bytes))
            return 0;
    } else {
        t->pending.append(data, bytes);
    }
    return size * count;
}

size_t countHeader(char* data, size_t size, size_t count, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    t->headerBytes += qint64(size * count);
    if (t->headerBytes > kMaxHeaderBytes) {
        t->headersTooLarge = true;
        return 0;
    }
    // Each response starts with its status line: only the last one's
    // headers are kept (a 100 Continue comes before the real answer).
    const QByteArray line = QByteArray(data, qsizetype(size * count)).trimmed();
    if (line.startsWith("HTTP/"))
        t->headers->clear();
    else if (!line.isEmpty())
        t->headers->append(line);
    return size * count;
}

// Called by libcurl about once a second even when nothing arrives.
int progress(void* user, curl_off_t total, curl_off_t, curl_off_t, curl_off_t)
{
    auto* t = static_cast<Transfer*>(user);
    if (t->abandon->load()) {
        t->abandoned = true;
        return 1;
    }
    if (t->cancel->load()) {
        t->cancelled = true;
        return 1;
    }
    t->receivedOut->store(t->received);
    if (total > 0)
        t->expectedOut->store(qint64(total));
    const Clock::time_point now = Clock::now();
    if (t->totalLimit > Clock::duration::zero() && now - t->start > t->totalLimit) {
        t->tooSlow = true;
        return 1;
    }
    if (t->window > Clock::duration::zero()) {
        // Each stretch of the window must bring its share; the stretch starts
        // again once the share has come.
        if (t->received - t->markBytes >= t->minBytesPerWindow) {
            t->markBytes = t->received;
            t->markTime = now;
        } else if (now - t->markTime > t->window) {
            t->tooSlow = true;
            return 1;
        }
    }
    return 0;
}

// Temporary files of earlier transfers of the same file that never ended (the
// program was killed): only one updater runs per folder and one transfer at a
// time, so none of them is still being written.
void removeLeftovers(const QFileInfo& target)
{
    QDir folder(target.absolutePath());
    const QString prefix = QStringLiteral(".") + target.fileName() + QStringLiteral(".");
    const QStringList names = folder.entryList({prefix + QStringLiteral("??????")}, QDir::Files | QDir::Hidden);
    for (const QString& name : names)
        folder.remove(name);
}

} // namespace

DownloadWorker::DownloadWorker(QString url, QString targetFile, QObject* parent)
    : QThread(parent), url_(std::move(url)), targetFile_(std::move(targetFile))
{
    // Queued to the owner's thread: the handler works with the window, which
    // only its own thread may touch.
    connect(this, &QThread::finished, this, &DownloadWorker::finishOnOwnerThread, Qt::QueuedConnection);
}

DownloadWorker::~DownloadWorker()
{
    // finished is sent a moment before the thread has really ended.
    wait();
}

const char* DownloadWorker::userAgent()
{
    return DAYLOOM_USER_AGENT;
}

void DownloadWorker::finishOnOwnerThread()
{
    if (completionHandler_)
        completionHandler_(this, succeeded_);
    deleteLater();
}

void DownloadWorker::run()
{
    ++running_;
    transfer();
    --running_;
}

void DownloadWorker::fail(Failure failure, const QString& reason)
{
    failure_ = failure;
    failureReason_ = reason;
}

// Long on purpose: libcurl's handle is set up, run and read out in one place, so every option
// stands beside the bound it enforces and the handle's and the temporary file's lives show whole.
// NOLINTNEXTLINE(readability-function-size)
void DownloadWorker::transfer()
{
    succeeded_ = false;
    failure_ = Failure::None;
    httpStatus_ = 0;

    const QFileInfo target(targetFile_);
    QDir().mkpath(target.absolutePath());
    removeLeftovers(target);

    // The body goes to a temporary file beside the target and replaces it
    // only when complete: a failed transfer leaves the old file as it was.
    // (No flush to disk: it costs a third of the time of a large download,
    // and a download is checked before anything uses it anyway.)
    QByteArray temporaryName =
        QFile::encodeName(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
    const int fd = ::mkostemp(temporaryName.data(), O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        fail(failureOfErrno(error, true), posix::errorText(error));
        return;
    }
    ::fchmod(fd, 0644);
    // Removed on every way out but the rename.
    struct TemporaryFile {
        int fd;
        const char* name;
        bool keep = false;
        ~TemporaryFile()
        {
            if (fd >= 0)
                ::close(fd);
            if (!keep)
                ::unlink(name);
        }
        // Closing can report a write that failed late (a network file system).
        int closeNow()
        {
            const int result = ::close(fd);
            fd = -1;
            return result == 0 ? 0 : errno;
        }
    } file{fd, temporaryName.constData()};

    CURL* curl = curl_easy_init();
    if (!curl) {
        fail(Failure::LocalError, QStringLiteral("cannot start the HTTP client"));
        return;
    }

    Transfer t;
    t.curl = curl;
    t.fd = fd;
    t.maxBytes = limits_.maxBytes;
    t.pending.reserve(kWriteBuffer);
    t.abandon = &abandon_;
    t.cancel = &cancel_;
    t.receivedOut = &received_;
    t.expectedOut = &expected_;
    t.start = t.markTime = Clock::now();
    t.totalLimit = std::chrono::seconds(limits_.totalSeconds);
    t.window = std::chrono::seconds(limits_.lowSpeedSeconds);
    t.minBytesPerWindow = limits_.minBytesPerWindow;
    responseHeaders_.clear();
    t.headers = &responseHeaders_;
    char errorText[CURL_ERROR_SIZE] = {};
    const QByteArray url = url_.toUtf8();

    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, userAgent());
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, limits_.connectSeconds);
    // An announced length over the limit is refused before any of the body.
    if (limits_.maxBytes >= 0)
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(limits_.maxBytes));
    curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, kReceiveBuffer);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, countHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    struct curl_slist* requestHeaders = nullptr;
    for (const QByteArray& line : std::as_const(requestHeaders_))
        requestHeaders = curl_slist_append(requestHeaders, line.constData());
    if (requestHeaders)
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, requestHeaders);

    const CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &httpStatus_);
    curl_easy_cleanup(curl);
    curl_slist_free_all(requestHeaders);

    if (code == CURLE_OK && isSuccess(httpStatus_)) {
        // The last pieces are still in the buffer: a failure to write them
        // (disk full) means the file is short, and a short file must not take
        // the target's place.
        const int closeError = t.flush() ? file.closeNow() : t.writeErrno;
        if (closeError) {
            fail(failureOfErrno(closeError, false), posix::errorText(closeError));
            return;
        }
        received_ = t.received;
        // Replaces an existing target in one step.
        if (std::rename(temporaryName.constData(), QFile::encodeName(targetFile_).constData()) == 0) {
            file.keep = true;
            succeeded_ = true;
            return;
        }
        const int error = errno;
        fail(failureOfErrno(error, true), posix::errorText(error));
        return;
    }

    const QString curlText = QString::fromUtf8(errorText[0] ? errorText : curl_easy_strerror(code));
    if (t.abandoned)
        fail(Failure::Abandoned, curlText);
    else if (t.cancelled)
        fail(Failure::Cancelled, QStringLiteral("cancelled"));
    else if (t.refusedStatus || (code == CURLE_OK && !isSuccess(httpStatus_)))
        fail(Failure::HttpStatus, QStringLiteral("HTTP status %1").arg(httpStatus_));
    else if (t.headersTooLarge)
        fail(Failure::HeadersTooLarge, QStringLiteral("response headers of more than %1 bytes").arg(kMaxHeaderBytes));
    else if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
        fail(Failure::TooLarge, QStringLiteral("more than %1 bytes").arg(limits_.maxBytes));
    else if (t.tooSlow)
        fail(Failure::TooSlow,
             QStringLiteral("too slow: %1 bytes in %2 s")
                 .arg(t.received)
                 .arg(std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - t.start).count()));
    else if (t.writeErrno)
        fail(failureOfErrno(t.writeErrno, false), posix::errorText(t.writeErrno));
    else
        fail(Failure::NoConnection, curlText);
}

QByteArray DownloadWorker::responseHeader(QByteArrayView name) const
{
    for (const QByteArray& line : responseHeaders_) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.first(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

bool DownloadWorker::abandonAll(int timeoutMs)
{
    abandon_ = true;
    QDeadlineTimer deadline(timeoutMs);
    while (running_.load() > 0 && !deadline.hasExpired())
        QThread::msleep(10);
    return running_.load() == 0;
}

} // namespace dayloom
