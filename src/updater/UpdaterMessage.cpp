#include "UpdaterMessage.h"

#include <QGridLayout>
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
    // A one-word message would make a box too narrow for its own caption. A
    // spacer widens it; a minimum width on the text label would instead keep
    // the box from wrapping a long text, which would then be cut off.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(200, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                      grid->columnCount());
    box.exec();
}

void setMessageSinkForTests(MessageSink s)
{
    sink() = std::move(s);
}

} // namespace dayloom::updater
