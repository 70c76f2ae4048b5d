#pragma once
// A stand-in for the desktop's notification service: registered on a private
// session bus by a test, it answers Notify as a notification daemon does and
// records every call.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace dayloom {

struct NotifyCall {
    QString app;
    uint replaces;
    QString icon;
    QString summary;
    QString body;
    QStringList actions;
    QVariantMap hints;
    int timeout;
};

// Answers Notify as a notification daemon does, numbering the notifications.
class FakeNotifications : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    QList<NotifyCall> calls;

public slots:
    uint Notify(const QString& app, uint replaces, const QString& icon, const QString& summary, const QString& body,
                const QStringList& actions, const QVariantMap& hints, int timeout)
    {
        calls.append({app, replaces, icon, summary, body, actions, hints, timeout});
        return uint(calls.size());
    }
};

} // namespace dayloom
