#include "ui/MessageBox.h"

#include "ui/Conversation.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QMessageBox>
#include <QSpacerItem>

#include <memory>

namespace dayloom {
namespace {

// Room the window manager's title bar takes besides the caption: window icon,
// the three buttons and the margins, with some to spare for larger themes.
constexpr int kTitleBarExtras = 160;
constexpr int kMinimumErrorWidth = 300;
constexpr int kMinimumNoticeWidth = 200;

// A short message makes a box so narrow that the window manager cuts its
// caption. A spacer widens it and still lets a long message wrap (a minimum
// width on the text label would keep a long text from wrapping: cut off).
void widen(QMessageBox* box, int width)
{
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout()))
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                      grid->columnCount());
}

void widenForCaption(QMessageBox* box)
{
    QFont titleFont = box->font();
    titleFont.setBold(true);
    widen(box,
          qMax(kMinimumErrorWidth,
               QFontMetrics(titleFont).horizontalAdvance(QGuiApplication::applicationDisplayName()) + kTitleBarExtras));
}

} // namespace

QMessageBox* MessageBox::make(Kind kind, const QString& text)
{
    const QString caption = QGuiApplication::applicationDisplayName();
    if (kind == Kind::Notice) {
        // No parent: the box is centred on the screen, not on the small window.
        auto* box = new QMessageBox(QMessageBox::NoIcon, caption, text, QMessageBox::Ok);
        box->setTextFormat(Qt::PlainText);
        widen(box, kMinimumNoticeWidth);
        return box;
    }
    auto* box = new QMessageBox(QMessageBox::Critical, caption, text, QMessageBox::Ok);
    // Not modal: a modal box would keep the tray icon and every other window
    // of the program from taking input for as long as it is open.
    box->setWindowModality(Qt::NonModal);
    widenForCaption(box);
    return box;
}

void MessageBox::setReportIcon(QMessageBox* box, QMessageBox::Icon icon)
{
    if (box->icon() == icon)
        return;
    // The box lays itself out anew for the icon, without the room made for its caption.
    box->setIcon(icon);
    widenForCaption(box);
}

void MessageBox::exec(const QString& text)
{
    const std::unique_ptr<QMessageBox> box(make(Kind::Notice, text));
    box->setObjectName(QStringLiteral("notice"));
    Conversation::instance().exec(*box);
}

} // namespace dayloom
