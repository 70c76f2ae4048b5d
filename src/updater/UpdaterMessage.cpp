#include "UpdaterMessage.h"

#include <QGuiApplication>
#include <QMessageBox>

namespace dayloom::updater {
namespace {
MessageSink& sink()
{
    static MessageSink s;
    return s;
}
} // namespace

void showMessage(const QString& text)
{
    if (sink()) {
        sink()(text);
        return;
    }
    // No parent: the box is centred on the screen, not on the small window.
    QMessageBox box(QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(), text,
                    QMessageBox::Ok);
    // A one-word message would make a box too narrow for its own caption.
    box.setStyleSheet(QStringLiteral("QLabel { min-width: 200px; }"));
    box.exec();
}

void setMessageSinkForTests(MessageSink s)
{
    sink() = std::move(s);
}

} // namespace dayloom::updater
