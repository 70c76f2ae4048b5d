/*
 * Stands in where no desktop notification service exists: each notify() ends in failed(), never
 * sent(), reported from the event loop after notify() returns, and fail() also prints the reason
 * to stderr.
 */
#include "platform/DesktopNotifier.h"

#include <QMetaObject>

#include <cstdio>

namespace dayloom {

DesktopNotifier::DesktopNotifier(QObject* parent) : QObject(parent), applicationName_(tr("Dayloom")) {}

DesktopNotifier::DesktopNotifier(const QString&, QObject* parent) : DesktopNotifier(parent) {}

DesktopNotifier::~DesktopNotifier() = default;

void DesktopNotifier::notify(const QString&, const QString&)
{
    // Told from the event loop, as a real service's answer would be.
    QMetaObject::invokeMethod(
        this, [this] { fail(QStringLiteral("no desktop notifications on this system")); }, Qt::QueuedConnection);
}

void DesktopNotifier::fail(const QString& reason)
{
    std::fprintf(stderr, "Dayloom: reminder not shown (%s)\n", reason.toLocal8Bit().constData());
    emit failed(reason);
}

} // namespace dayloom
