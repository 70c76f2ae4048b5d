// A frameless, translucent window with a Cyrillic day name and a tray icon
// with a menu: the parts of the widget that lean on the platform plugin.
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QVBoxLayout>

static QIcon trayIcon()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0x2e, 0x86, 0xc1));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(2, 2, 28, 28, 6, 6);
    painter.setPen(Qt::white);
    painter.setFont(QFont(QStringLiteral("Arial"), 14, QFont::Bold));
    painter.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("D"));
    return QIcon(pixmap);
}

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);

    QWidget window;
    window.setWindowFlags(Qt::FramelessWindowHint | Qt::Tool | Qt::WindowStaysOnBottomHint);
    window.setAttribute(Qt::WA_TranslucentBackground);
    auto* label = new QLabel(QStringLiteral("Понедельник"), &window);
    label->setStyleSheet(QStringLiteral("QLabel { color: white; background: rgba(20, 40, 60, 160);"
                                        " border-radius: 12px; padding: 16px 28px; font: bold 28px; }"));
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label);
    window.move(80, 80);
    window.show();

    QSystemTrayIcon tray(trayIcon());
    QMenu menu;
    menu.addAction(QStringLiteral("Quit"), &app, &QCoreApplication::quit);
    tray.setContextMenu(&menu);
    tray.setToolTip(QStringLiteral("Dayloom"));
    tray.show();

    // Arguments: how long to stay (ms) and a file for a line about the
    // platform (a window program's standard output goes nowhere under Wine).
    const QStringList args = QCoreApplication::arguments();
    if (args.size() > 2) {
        QFile report(args.at(2));
        if (report.open(QIODevice::WriteOnly | QIODevice::Text))
            report.write(QStringLiteral("style %1, platform %2, tray %3\n")
                             .arg(app.style()->name(), QGuiApplication::platformName(),
                                  QSystemTrayIcon::isSystemTrayAvailable() ? QStringLiteral("available")
                                                                           : QStringLiteral("missing"))
                             .toUtf8());
    }

    // The smoke run ends the program itself after its screenshot.
    const int quitAfter = args.size() > 1 ? args.at(1).toInt() : 0;
    if (quitAfter > 0)
        QTimer::singleShot(quitAfter, &app, &QCoreApplication::quit);
    return app.exec();
}
