#include "platform/Platform.h"

#include "io/Errors.h"

#include <QCryptographicHash>
#include <QDir>
#include <QRegion>
#include <QStandardPaths>
#include <QWidget>

namespace dayloom {

void setSkipTaskbar(QWidget*) {}

void flushWindowSystem() {}

// Qt's own choice, or the student's.
QString chooseWindowSystem()
{
    const QByteArray chosen = qgetenv("DAYLOOM_PLATFORM");
    if (!chosen.isEmpty())
        qputenv("QT_QPA_PLATFORM", chosen);
    return {};
}

// Without a way to ask, none is taken to run: the windows then carry Qt's
// own outline (setMask), which every platform plugin either applies or
// ignores, as the offscreen one does.
bool compositorRunning()
{
    return false;
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): the signature of Platform.h, whose Linux side keeps it
std::unique_ptr<QObject> watchCompositor(std::function<void()>)
{
    return nullptr;
}

void setWindowShape(QWidget* window, WindowShape shape, const QList<QRect>* rects)
{
    // Qt's own outline in the window's coordinates; Qt knows no input shape.
    if (!window || shape != WindowShape::Outline)
        return;
    if (!rects) {
        window->clearMask();
        return;
    }
    const qreal ratio = window->devicePixelRatioF();
    QRegion region;
    for (const QRect& r : *rects)
        region += QRectF(r.x() / ratio, r.y() / ratio, r.width() / ratio, r.height() / ratio).toAlignedRect();
    window->setMask(region);
}

void registerAutostart(const QString&)
{
    throw Error(QStringLiteral("Starting with the session is not available on this system."));
}

void unregisterAutostart() {}

QString autostartLocation()
{
    return {};
}

void followProgramFolder(const QString&, bool) {}

QString userKey()
{
    // Users differ by their home folders wherever there is no user id to ask.
    const QByteArray home = QDir::homePath().toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(home, QCryptographicHash::Sha256).toHex().left(8));
}

QString privateRuntimeFolder()
{
    // The runtime location Qt knows for this system, made for the user alone.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return !folder.isEmpty() && QDir().mkpath(folder) ? folder : QString();
}

} // namespace dayloom
