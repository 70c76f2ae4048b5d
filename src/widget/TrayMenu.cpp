/*
 * Builds the tray icon and a popup menu of ten command items, each of which only emits its own
 * signal. The actions whose caption, check mark or enabled state change later are kept in members
 * for showMoveMode, enableDialogs and enableBellTimes. A left click on the icon starts a
 * single-shot timer that opens the menu at the pointer when it runs out; a double click stops that
 * timer and emits iconDoubleClicked instead. popUpBeside opens the same menu next to a given
 * screen rectangle, kept whole on that screen.
 */
#include "widget/TrayMenu.h"

#include "art/Pictures.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>
#include <algorithm>

namespace dayloom {
namespace {

// A missing picture leaves the item without one rather than the tray without a menu.
template <typename Picture>
QIcon iconOf(Picture picture)
{
    try {
        // if constexpr picks the lookup at compile time, so each instantiation compiles only the
        // call that takes its enum type.
        if constexpr (std::is_same_v<Picture, art::MenuPicture>)
            return QIcon(art::menuPicture(picture));
        else
            return QIcon(art::moveModePicture(picture));
    } catch (const std::exception&) {
        return QIcon();
    }
}

} // namespace

TrayMenu::TrayMenu(QWidget* window) : QObject(window)
{
    setObjectName(QStringLiteral("TrayMenu"));
    menu_ = new QMenu(window);
    menu_->setObjectName(QStringLiteral("PopupMenu1"));
    // Adds one captioned item with its picture and object name, and wires its trigger to the given
    // signal; the returned action lets the caller keep it for later state changes.
    auto item = [this](const char* name, art::MenuPicture picture, const QString& caption, void (TrayMenu::*chosen)()) {
        QAction* a = menu_->addAction(iconOf(picture), caption);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, chosen);
        return a;
    };
    using P = art::MenuPicture;
    settingsAction_ = item("param1", P::Settings, tr("&Settings"), &TrayMenu::settingsChosen);
    // Starts with the OFF caption; showMoveMode replaces caption, picture and check mark later.
    moveModeAction_ = item("N6", P::Move, moveModeText(false), &TrayMenu::moveModeChosen);
    lessonEditorAction_ = item("N5", P::Lessons, tr("Lessons"), &TrayMenu::lessonEditorChosen);
    moodEditorAction_ = item("N4", P::Moods, tr("Smileys"), &TrayMenu::moodEditorChosen);
    bellTimesAction_ = item("bellsAction", P::Bells, tr("Bell times"), &TrayMenu::bellTimesChosen);
    // Items kept in no member are never disabled afterwards.
    item("historyAction", P::History, tr("History of changes…"), &TrayMenu::historyChosen);
    item("N3", P::Refresh, tr("Refresh now"), &TrayMenu::refreshChosen);
    item("N9", P::Update, tr("Check for updates"), &TrayMenu::updateChosen);
    aboutAction_ = item("N2", P::About, tr("About"), &TrayMenu::aboutChosen);
    item("N1", P::Close, tr("Close"), &TrayMenu::closeChosen);

    menu_->setDefaultAction(settingsAction_);
    QFont bold = settingsAction_->font();
    bold.setBold(true);
    settingsAction_->setFont(bold);
    moveModeAction_->setCheckable(true);
    // Every dialog item starts disabled until the window reports which dialogs exist; this must
    // follow the item creation, since it dereferences the stored actions.
    enableDialogs(false, false, false, false);
    enableBellTimes(false);

    icon_ = new QSystemTrayIcon(art::appIcon(), this);
    icon_->setObjectName(QStringLiteral("FWTrayIcon1"));
    clickWait_ = new QTimer(this);
    clickWait_->setSingleShot(true);
    // A second click inside this interval arrives as DoubleClick and stops the timer before the
    // menu opens.
    clickWait_->setInterval(QApplication::doubleClickInterval());
    connect(clickWait_, &QTimer::timeout, this, &TrayMenu::popUpAtPointer);
    connect(icon_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) { iconActivated(reason); });
    icon_->show();
}

void TrayMenu::iconActivated(int reason)
{
    switch (reason) {
    case QSystemTrayIcon::Context:
        // A tray that draws no menu of its own (sway's bar asks through the
        // StatusNotifierItem ContextMenu call) gets ours; the X11 tray
        // opened it already on the right click.
        if (!menu_->isVisible())
            popUpAtPointer();
        break;
    case QSystemTrayIcon::Trigger:
        // A left click, or a tray's Activate call.
        clickWait_->start();
        break;
    case QSystemTrayIcon::DoubleClick:
        // Cancels the popup still pending from the first click's Trigger.
        clickWait_->stop();
        Q_EMIT iconDoubleClicked();
        break;
    default: break;
    }
}

QString TrayMenu::moveModeText(bool on)
{
    return on ? tr("Move: ON") : tr("Move: OFF");
}

void TrayMenu::attachToIcon()
{
    if (icon_->contextMenu() != menu_)
        icon_->setContextMenu(menu_);
}

void TrayMenu::showMoveMode(bool on)
{
    moveModeAction_->setText(moveModeText(on));
    moveModeAction_->setIcon(iconOf(on ? art::MoveModePicture::On : art::MoveModePicture::Off));
    moveModeAction_->setChecked(on);
}

void TrayMenu::enableDialogs(bool settings, bool about, bool moodEditor, bool lessonEditor)
{
    settingsAction_->setEnabled(settings);
    aboutAction_->setEnabled(about);
    moodEditorAction_->setEnabled(moodEditor);
    lessonEditorAction_->setEnabled(lessonEditor);
}

void TrayMenu::enableBellTimes(bool on)
{
    bellTimesAction_->setEnabled(on);
}

void TrayMenu::popUpAtPointer()
{
    // An already open menu is left where it is rather than moved to the pointer.
    if (!menu_->isVisible())
        menu_->popup(QCursor::pos());
}

void TrayMenu::popUpBeside(const QRect& frame)
{
    const QSize size = menu_->sizeHint();
    QScreen* screen = QGuiApplication::screenAt(frame.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // With no screen at all, the area is the menu's own rectangle at the frame's corner, so both
    // clamps pin it there.
    const QRect area = screen ? screen->availableGeometry() : QRect(frame.topLeft(), size);
    // Left of the widget, its top level with the widget's; right of it where
    // the left has no room.
    int x = frame.left() - size.width();
    if (x < area.left())
        x = frame.right() + 1;
    // The max keeps the upper bound at or above the lower one when the menu is wider than the
    // area. Example: area 0..1919, menu 200 wide, frame left 100 gives x = -100, so it flips to
    // frame.right()+1, capped at 1720.
    x = std::clamp(x, area.left(), std::max(area.left(), area.right() + 1 - size.width()));
    const int y = std::clamp(frame.top(), area.top(), std::max(area.top(), area.bottom() + 1 - size.height()));
    menu_->popup(QPoint(x, y));
    // The keyboard starts on the first item, as in a menu bar's menu.
    menu_->setActiveAction(settingsAction_->isEnabled() ? settingsAction_ : moveModeAction_);
}

} // namespace dayloom
