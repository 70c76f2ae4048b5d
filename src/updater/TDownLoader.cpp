#include "TDownLoader.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <curl/curl.h>

#include <filesystem>
#include <system_error>

namespace dayloom {

std::atomic<bool> TDownLoader::abandon_{false};
std::atomic<int> TDownLoader::running_{0};

namespace {

// Large reads from the socket, and large writes to the file, keep the
// per-piece overhead small on fast links. libcurl hands the body over in
// pieces of 16 KiB; they are gathered up to kWriteBuffer before each write.
constexpr long kReceiveBuffer = 512 * 1024;
constexpr qsizetype kWriteBuffer = 1024 * 1024;

struct Transfer {
    CURL* curl = nullptr;
    QFile* file = nullptr;
    QByteArray pending;
    bool statusChecked = false;
    bool refusedStatus = false;
    bool writeFailed = false;

    bool flush()
    {
        if (!pending.isEmpty() && file->write(pending) != pending.size())
            writeFailed = true;
        pending.resize(0);
        return !writeFailed;
    }
};

bool isSuccess(long status)
{
    return status >= 200 && status < 300;
}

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
    if (t->pending.size() + bytes > kWriteBuffer && !t->flush())
        return 0;
    if (bytes >= kWriteBuffer) {
        if (t->file->write(data, bytes) != bytes) {
            t->writeFailed = true;
            return 0;
        }
    } else {
        t->pending.append(data, bytes);
    }
    return size * count;
}

int progress(void* abandon, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<std::atomic<bool>*>(abandon)->load() ? 1 : 0;
}

} // namespace

TDownLoader::TDownLoader(QObject* parent) : QThread(parent)
{
    // Queued to the owner's thread: the handler works with the window, which
    // only its own thread may touch.
    connect(this, &QThread::finished, this, &TDownLoader::finishOnOwnerThread, Qt::QueuedConnection);
}

TDownLoader::~TDownLoader()
{
    // finished is sent a moment before the thread has really ended.
    wait();
}

const char* TDownLoader::userAgent()
{
    return "Dayloom-upgrade/1.2.1";
}

void TDownLoader::finishOnOwnerThread()
{
    if (OnTerminate)
        OnTerminate(this, succeeded_);
    deleteLater();
}

void TDownLoader::run()
{
    ++running_;
    Execute();
    --running_;
}

void TDownLoader::Execute()
{
    succeeded_ = false;
    httpStatus_ = 0;

    const QFileInfo target(TargetFile);
    QDir().mkpath(target.absolutePath());

    // The body goes to a temporary file beside the target and replaces it
    // only when complete: a failed transfer leaves the old file as it was.
    // (Not QSaveFile: its flush to disk costs a third of the time of a large
    // download, and a download is checked before anything uses it anyway.)
    QTemporaryFile file(target.absolutePath() + QStringLiteral("/.") + target.fileName()
                        + QStringLiteral(".XXXXXX.part"));
    if (!file.open()) {
        failure_ = file.errorString();
        return;
    }
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                        | QFileDevice::ReadOther);

    CURL* curl = curl_easy_init();
    if (!curl) {
        failure_ = QStringLiteral("cannot start the HTTP client");
        return;
    }

    Transfer t;
    t.curl = curl;
    t.file = &file;
    t.pending.reserve(kWriteBuffer);
    char errorText[CURL_ERROR_SIZE] = {};
    const QByteArray url = URL.toUtf8();

    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, userAgent());
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, ConnectTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, LowSpeedBytesPerSecond);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, LowSpeedSeconds);
    curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, kReceiveBuffer);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &abandon_);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);

    const CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &httpStatus_);
    curl_easy_cleanup(curl);

    if (code == CURLE_OK && isSuccess(httpStatus_) && t.flush()) {
        // QFile keeps the last small piece in a buffer of its own and writes
        // it out at the flush or the close: a failure there (disk full) means
        // the file is short, and a short file must not take the target's place.
        const bool written = file.flush();
        file.close();
        if (!written || file.error() != QFileDevice::NoError) {
            failure_ = file.errorString();
            return;
        }
        // Replaces an existing target in one step.
        std::error_code error;
        std::filesystem::rename(QFile::encodeName(file.fileName()).toStdString(),
                                QFile::encodeName(TargetFile).toStdString(), error);
        if (!error) {
            file.setAutoRemove(false);
            succeeded_ = true;
            return;
        }
        failure_ = QString::fromLocal8Bit(error.message());
        return;
    }
    if (t.refusedStatus || (code == CURLE_OK && !isSuccess(httpStatus_)))
        failure_ = QStringLiteral("HTTP status %1").arg(httpStatus_);
    else if (t.writeFailed)
        failure_ = file.errorString();
    else
        failure_ = QString::fromUtf8(errorText[0] ? errorText : curl_easy_strerror(code));
}

bool TDownLoader::abandonAll(int timeoutMs)
{
    abandon_ = true;
    QDeadlineTimer deadline(timeoutMs);
    while (running_.load() > 0 && !deadline.hasExpired())
        QThread::msleep(10);
    return running_.load() == 0;
}

int TDownLoader::runningCount()
{
    return running_.load();
}

} // namespace dayloom
