#pragma once
// A named pipe standing where a program expects one of its files.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dayloom::testing {

// A pipe in place of a file a program reads. Should the program open it and
// wait, the watch feeds it `bytes` and closes it, so that the test ends (and
// fails) rather than hangs.
class PipeWatch {
public:
    PipeWatch(const QString& path, QByteArray bytes) : path_(QFile::encodeName(path)), bytes_(std::move(bytes))
    {
        made_ = ::mkfifo(path_.constData(), 0644) == 0;
        thread_ = std::thread([this] {
            while (!stop_) {
                // Opening for writing without blocking succeeds only while a reader waits.
                const int fd = ::open(path_.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    waitedOn_ = true;
                    (void)!::write(fd, bytes_.constData(), size_t(bytes_.size()));
                    ::close(fd);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        });
    }
    ~PipeWatch()
    {
        stop_ = true;
        thread_.join();
    }
    bool made() const { return made_; }
    bool waitedOn() const { return waitedOn_; }

private:
    QByteArray path_;
    QByteArray bytes_;
    bool made_ = false;
    std::atomic<bool> stop_{false};
    std::atomic<bool> waitedOn_{false};
    std::thread thread_;
};

} // namespace dayloom::testing
