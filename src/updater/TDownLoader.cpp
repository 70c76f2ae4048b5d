#include "TDownLoader.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <curl/curl.h>

namespace dayloom {

std::atomic<bool> TDownLoader::abandon_{false};
std::atomic<int> TDownLoader::running_{0};

namespace {

// Large reads from the socket keep the per-chunk overhead small on fast links.
constexpr long kReceiveBuffer = 512 * 1024;

struct Transfer {
    CURL* curl = nullptr;
    QSaveFile* file = nullptr;
    bool statusChecked = false;
    bool refusedStatus = false;
    bool writeFailed = false;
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
    const qint64 bytes = qint64(size * count);
    if (t->file->write(data, bytes) != bytes) {
        t->writeFailed = true;
        return 0;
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

    QSaveFile file(TargetFile);
    // Never fall back to writing the target in place: a failed transfer must
    // leave the old file as it was.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) {
        failure_ = file.errorString();
        return;
    }

    CURL* curl = curl_easy_init();
    if (!curl) {
        failure_ = QStringLiteral("cannot start the HTTP client");
        return;
    }

    Transfer t;
    t.curl = curl;
    t.file = &file;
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

    if (code == CURLE_OK && isSuccess(httpStatus_)) {
        if (file.commit()) {
            succeeded_ = true;
            return;
        }
        failure_ = file.errorString();
        return;
    }
    file.cancelWriting();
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
