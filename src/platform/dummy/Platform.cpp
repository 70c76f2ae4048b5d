#include "platform/Platform.h"

#include "data/Errors.h"

#include <QCryptographicHash>
#include <QDir>
#include <QStandardPaths>

namespace dayloom {

void setSkipTaskbar(QWidget*) {}

void flushWindowSystem() {}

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
