#pragma once
// The background transfer of one file from the update server. A worker fetches
// its address into its target file and ends; it is made, given its limits and
// its completion handler, started, and never touched again by its creator.
//
// The body is streamed into a temporary file beside the target and renamed
// over it only after a complete transfer with a success status, so a broken or
// refused transfer never replaces a file that was there before, and leaves no
// part of itself behind. The completion handler runs on the thread that owns
// the worker (the window's thread), is told whether the transfer succeeded, and
// the worker deletes itself after it.
//
// Whatever the server sends, a transfer is bounded: in size (maxBytes, counted
// as the body arrives, and the announced length checked before), in time
// (totalSeconds), and in pace (at least minBytesPerWindow in every
// lowSpeedSeconds: less counts as a stall). Memory stays flat: the body goes
// to the file in pieces. The owner may watch its progress and cancel it.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QThread>

#include <atomic>
#include <functional>

namespace dayloom {

class DownloadWorker : public QThread {
    Q_OBJECT
public:
    using CompletionHandler = std::function<void(DownloadWorker* sender, bool succeeded)>;

    // Why a transfer failed, in the terms the user is told.
    enum class Failure {
        None,
        NoConnection,      // the server could not be reached, or the transfer broke off
        HttpStatus,        // the server answered with a status that is not a success (httpStatus())
        TooLarge,          // the body went over maxBytes
        HeadersTooLarge,   // the response headers went over their own bound (64 KiB)
        TooSlow,           // under minBytesPerWindow in lowSpeedSeconds, or longer than totalSeconds
        FolderNotWritable, // the temporary file could not be made, or renamed into place
        DiskFull,          // the disk (or the file size the system allows) ran out while writing
        LocalError,        // any other failure to write the file here (failureReason() says which)
        Abandoned,         // the program is ending
        Cancelled,         // the user cancelled it (cancel())
    };

    struct Limits {
        long connectSeconds = 20;
        // A trickling server gives up its hold: at least this many bytes must
        // arrive in every stretch of lowSpeedSeconds.
        qint64 minBytesPerWindow = 1024;
        long lowSpeedSeconds = 30;
        // The whole transfer, connection included; 0: no limit of its own.
        long totalSeconds = 0;
        // The largest body taken; negative: no limit.
        qint64 maxBytes = -1;
    };

    DownloadWorker(QString url, QString targetFile, QObject* parent = nullptr);
    ~DownloadWorker() override;

    void setLimits(const Limits& limits) { limits_ = limits; }

    // Extra request header lines ("If-None-Match: \"abc\""), for a
    // conditional request; a 304 answer then ends as Failure::HttpStatus with
    // httpStatus() 304 and leaves the target as it was.
    void setRequestHeaders(const QList<QByteArray>& lines) { requestHeaders_ = lines; }
    // The value of a response header of the final answer (the name in any
    // case), empty when it was not sent; valid once the transfer has ended.
    QByteArray responseHeader(QByteArrayView name) const;

    // Runs once on the owner's thread after the transfer has ended; then the
    // worker frees itself.
    void setCompletionHandler(CompletionHandler handler) { completionHandler_ = std::move(handler); }

    // The outcome, valid once the transfer has ended.
    Failure failure() const { return failure_; }
    long httpStatus() const { return httpStatus_; }
    // A technical account of the failure (system or libcurl text).
    const QString& failureReason() const { return failureReason_; }

    // At program exit: makes every running transfer give up at its next chance
    // (its temporary file is removed, the target left as it was) and waits for
    // them, at most timeoutMs. Returns true when none is left running.
    static bool abandonAll(int timeoutMs);

    // From the owner's thread while the transfer runs: it stops at its next
    // chance (within a second), as a failed one does, with Failure::Cancelled.
    void cancel() { cancel_ = true; }
    // How far the transfer is: the body's bytes so far, and its announced
    // length (-1 while none is known). Safe from any thread.
    qint64 receivedBytes() const { return received_.load(); }
    qint64 expectedBytes() const { return expected_.load(); }

    static const char* userAgent();

protected:
    void run() override;

private:
    void transfer();
    void finishOnOwnerThread();
    void fail(Failure failure, const QString& reason);

    QString url_;
    QString targetFile_;
    Limits limits_;
    QList<QByteArray> requestHeaders_;
    // Lines of the last response's headers as they came.
    QList<QByteArray> responseHeaders_;
    CompletionHandler completionHandler_;

    bool succeeded_ = false;
    Failure failure_ = Failure::None;
    long httpStatus_ = 0;
    QString failureReason_;

    std::atomic<bool> cancel_{false};
    std::atomic<qint64> received_{0};
    std::atomic<qint64> expected_{-1};

    static std::atomic<bool> abandon_;
    static std::atomic<int> running_;
};

} // namespace dayloom
