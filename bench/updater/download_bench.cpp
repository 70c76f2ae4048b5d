// Downloads one address with the updater's worker and prints the time it
// took and the process's peak memory, for comparison with curl -o on the
// same server (run_download_bench.sh).
//
// usage: updater_download_bench URL TARGET_FILE

#include "updater/DownloadWorker.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include <curl/curl.h>
#include <sys/resource.h>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s URL TARGET_FILE\n", argv[0]);
        return 2;
    }
    curl_global_init(CURL_GLOBAL_DEFAULT);
    QCoreApplication app(argc, argv);

    bool ok = false;
    QElapsedTimer timer;
    auto* worker = new dayloom::DownloadWorker(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    worker->setCompletionHandler([&ok](dayloom::DownloadWorker* sender, bool succeeded) {
        ok = succeeded;
        if (!succeeded)
            std::fprintf(stderr, "failed: %s\n", qPrintable(sender->failureReason()));
        QCoreApplication::quit();
    });
    timer.start();
    worker->start();
    app.exec();
    const double seconds = timer.nsecsElapsed() / 1e9;

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const qint64 bytes = QFileInfo(QString::fromLocal8Bit(argv[2])).size();
    std::printf("seconds=%.3f bytes=%lld MBps=%.1f maxrss_kB=%ld\n", seconds, static_cast<long long>(bytes),
                bytes / seconds / 1e6, usage.ru_maxrss);
    return ok ? 0 : 1;
}
