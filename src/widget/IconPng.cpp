// Build tool: writes the program icon as a PNG of the given size, for the
// desktop entry of the program folder.   dayloom-icon-png OUT.png SIZE
#include "art/Pictures.h"

#include <QGuiApplication>
#include <QPixmap>
#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: dayloom-icon-png OUT.png SIZE\n");
        return 2;
    }
    // No display is needed to draw a picture.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int size = std::atoi(argv[2]);
    const QPixmap pixmap = dayloom::art::appIcon().pixmap(size, size);
    if (pixmap.isNull() || !pixmap.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
