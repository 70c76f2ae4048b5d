#pragma once
// The background transfer of one file from the update server. A worker fetches
// URL into TargetFile and ends; it is made, given its fields and its completion
// handler, started, and never touched again by its creator.
//
// The body is streamed into a temporary file beside TargetFile and renamed over
// it only after a complete transfer with a success status, so a broken or
// refused transfer never replaces a file that was there before. The completion
// handler runs on the thread that owns the worker (the window's thread), is told
// whether the transfer succeeded, and the worker deletes itself after it.

#include <QString>
#include <QThread>

#include <atomic>
#include <functional>

namespace dayloom {

class TDownLoader : public QThread {
    Q_OBJECT
public:
    using CompletionHandler = std::function<void(TDownLoader* sender, bool succeeded)>;

    explicit TDownLoader(QObject* parent = nullptr);
    ~TDownLoader() override;

    QString URL;
    QString TargetFile;
    // Runs once on the owner's thread after Execute has ended; then the worker frees itself.
    CompletionHandler OnTerminate;

    // A dead or stalled server must not hold a worker for ever.
    long ConnectTimeoutSeconds = 20;
    long LowSpeedBytesPerSecond = 1;
    long LowSpeedSeconds = 30;

    // The outcome, valid once Execute has ended.
    bool succeeded() const { return succeeded_; }
    long httpStatus() const { return httpStatus_; }
    const QString& failureReason() const { return failure_; }

    // At program exit: makes every running transfer give up at its next chance
    // (its temporary file is removed, TargetFile left as it was) and waits for
    // them, at most timeoutMs. Returns true when none is left running.
    static bool abandonAll(int timeoutMs);
    static int runningCount();

    static const char* userAgent();

protected:
    void run() override;

private:
    void Execute();
    void finishOnOwnerThread();

    bool succeeded_ = false;
    long httpStatus_ = 0;
    QString failure_;

    static std::atomic<bool> abandon_;
    static std::atomic<int> running_;
};

} // namespace dayloom
