// Start-up time and memory of the widget, for bench/widget/footprint.sh.
//   widget_footprint start FOLDER   prints the wall-clock time (ns since the
//                                   epoch) of the first painted frame, then exits
//   widget_footprint rss FOLDER N   RSS after the first frame, after N refreshes
//                                   and after five idle seconds, then exits
// The widget program itself is measured as it is (and with bell times as
// widget_on_wednesday, its own main() on a moved clock).
#include "data/MoodMarks.h"
#include "doubles/FixedClock.h"
#include "widget/WidgetWindow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <cstdio>
#include <ctime>

namespace {

long rssKiB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

long long nowNs()
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

// Calls back once, after the first paint of the watched window reached the screen.
class FirstPaint : public QObject {
public:
    std::function<void()> then;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && then) {
            auto f = std::move(then);
            then = nullptr;
            QTimer::singleShot(0, this, f);
        }
        return false;
    }
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const QByteArray mode = argc > 1 ? argv[1] : "";
    FirstPaint firstPaint;

    if (argc < 3) {
        std::fprintf(stderr, "usage: widget_footprint start|rss FOLDER [N]\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[2]);
    QDir::setCurrent(folder);
    dayloom::MoodMarks marks{};
    dayloom::WidgetWindow widget(dayloom::DataFolder(folder), marks);
    widget.installEventFilter(&firstPaint);

    if (mode == "start") {
        firstPaint.then = [] {
            std::printf("first_paint_ns %lld\n", nowNs());
            QCoreApplication::quit();
        };
        widget.show();
        return app.exec();
    }

    // Every tenth refresh shows another day, so changed views are in the mix.
    auto* clock = new dayloom::FixedClock(QDateTime(QDate(2024, 1, 3), QTime(10, 0)));
    dayloom::Clock::setInstance(clock);
    const int refreshes = argc > 3 ? std::atoi(argv[3]) : 10000;
    firstPaint.then = [&widget, clock, refreshes] {
        widget.refresh();
        QCoreApplication::processEvents();
        std::printf("rss_after_first_refresh_kib %ld\n", rssKiB());
        for (int i = 0; i < refreshes; ++i) {
            if (i % 10 == 0)
                clock->setTime(QDateTime(QDate(2024, 1, 3 + (i / 10) % 2), QTime(10, 0)));
            widget.refresh();
            QCoreApplication::processEvents();
        }
        std::printf("rss_after_%d_refreshes_kib %ld\n", refreshes, rssKiB());
        QTimer::singleShot(5000, [] {
            std::printf("rss_idle_kib %ld\n", rssKiB());
            QCoreApplication::quit();
        });
    };
    widget.show();
    return app.exec();
}
