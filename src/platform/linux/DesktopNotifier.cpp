/*
 * Shows reminders through the freedesktop.org notification service over D-Bus. notify() picks a
 * connection (the shared session bus, or a private connection to busAddress_ that the first call
 * opens and the destructor closes), sends Notify asynchronously, and later emits sent() with the
 * service's notification id or failed() through fail(). The connection-failure path queues its
 * failure so that it, like a reply, reaches the caller only after notify() has returned.
 */
#include "platform/DesktopNotifier.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDir>
#include <QFileInfo>
#include <QMetaObject>
#include <QVariantMap>

#include <atomic>
#include <cstdio>

namespace dayloom {

namespace {

// The service name doubles as the interface name in the Notify call below.
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");

QString programIcon()
{
    const QString png = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Dayloom.png"));
    return QFileInfo::exists(png) ? png : QString();
}

// Each private connection needs a name of its own: the atomic counter makes them
// dayloom-notifier-1, -2 and so on across notifiers and threads.
QString privateConnectionName()
{
    static std::atomic<int> count{0};
    return QStringLiteral("dayloom-notifier-%1").arg(++count);
}

} // namespace

DesktopNotifier::DesktopNotifier(QObject* parent)
    : QObject(parent), applicationName_(tr("Dayloom")), icon_(programIcon())
{
}

DesktopNotifier::DesktopNotifier(const QString& busAddress, QObject* parent) : DesktopNotifier(parent)
{
    busAddress_ = busAddress;
}

DesktopNotifier::~DesktopNotifier()
{
    if (!connectionName_.isEmpty())
        QDBusConnection::disconnectFromBus(connectionName_);
}

void DesktopNotifier::notify(const QString& summary, const QString& body)
{
    // The first call connects; the session bus is Qt's shared connection.
    if (!busAddress_.isEmpty() && connectionName_.isEmpty()) {
        connectionName_ = privateConnectionName();
        QDBusConnection::connectToBus(busAddress_, connectionName_);
    }
    // An empty busAddress_ means the session bus; a private connection that could not be opened is
    // still found by its name, unconnected, and caught just below.
    QDBusConnection bus = busAddress_.isEmpty() ? QDBusConnection::sessionBus() : QDBusConnection(connectionName_);
    if (!bus.isConnected()) {
        // Told from the event loop like any answer, so a caller can rely on
        // notify() returning before either signal.
        QMetaObject::invokeMethod(
            this, [this] { fail(QStringLiteral("no session bus")); }, Qt::QueuedConnection);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("Notify"));
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("Dayloom"));
    if (!icon_.isEmpty() && QFileInfo(icon_).isAbsolute())
        hints.insert(QStringLiteral("image-path"), icon_);
    // Notify's arguments in order: application name, 0 so no earlier notification is replaced,
    // icon, summary, body, no actions, hints, and -1 for the server's default timeout.
    call << applicationName_ << uint(0) << icon_ << summary << body << QStringList() << hints << int(-1);
    // Nobody is asked to start a service for this: a desktop without one
    // simply shows no reminders.
    call.setAutoStartService(false);

    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        watcher->deleteLater();
        // On success the reply's uint is the id the service gave the notification.
        const QDBusPendingReply<uint> reply = *watcher;
        if (reply.isError())
            fail(reply.error().message().isEmpty() ? reply.error().name() : reply.error().message());
        else
            emit sent(reply.value());
    });
}

void DesktopNotifier::fail(const QString& reason)
{
    std::fprintf(stderr, "Dayloom: reminder not shown, no desktop notification service (%s)\n",
                 reason.toLocal8Bit().constData());
    emit failed(reason);
}

} // namespace dayloom
