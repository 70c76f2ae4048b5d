// The floor the widget's memory is measured against: a bare Qt window with a
// label and a tray icon, and nothing else linked.
//   widget_floor [S]   after S seconds (5) prints its RSS and exits
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 5;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("понедельник")));
    // A real picture: a tray icon without one is never shown.
    QPixmap picture(22, 22);
    picture.fill(Qt::darkCyan);
    QSystemTrayIcon tray{QIcon(picture)};
    tray.show();
    window.show();
    QTimer::singleShot(seconds * 1000, [] {
        QFile status(QStringLiteral("/proc/self/status"));
        if (status.open(QIODevice::ReadOnly)) {
            for (const QByteArray& line : status.readAll().split('\n')) {
                if (line.startsWith("VmRSS:"))
                    std::printf("floor_rss_kib %s\n", line.mid(6).trimmed().split(' ').value(0).constData());
            }
        }
        QCoreApplication::quit();
    });
    return app.exec();
}
