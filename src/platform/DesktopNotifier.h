#pragma once
// Desktop notifications, as the system offers them (on Linux the freedesktop
// notification service on the session bus). A desktop without the service
// gets a note on standard error and nothing else: a reminder that cannot be
// shown is no error for the user.
//
// Nothing of the service is touched before the first notify(): a widget
// without reminders holds no connection to the bus, and neither its memory
// nor its wake-ups.

#include <QObject>
#include <QString>

namespace dayloom {

class DesktopNotifier : public QObject {
    Q_OBJECT

public:
    // The desktop's own service.
    explicit DesktopNotifier(QObject* parent = nullptr);
    // The service on the bus at the given address (a private bus in tests);
    // connected to at the first notify() as well.
    DesktopNotifier(const QString& busAddress, QObject* parent);
    ~DesktopNotifier() override;

    // Shown as the sending program; the program's name in the interface
    // language unless set.
    void setApplicationName(const QString& name) { applicationName_ = name; }
    // A picture file or an icon name; the program folder's Dayloom.png when
    // it is there, unless set.
    void setIcon(const QString& icon) { icon_ = icon; }

    // Sends without waiting for the answer; sent() or failed() tells later,
    // always after this has returned.
    void notify(const QString& summary, const QString& body);

signals:
    void sent(uint id);
    void failed(const QString& reason);

private:
    void fail(const QString& reason);

    // The bus when not the session's own, and the implementation's own
    // connection to it once made.
    QString busAddress_;
    QString connectionName_;
    QString applicationName_;
    QString icon_;
};

} // namespace dayloom
