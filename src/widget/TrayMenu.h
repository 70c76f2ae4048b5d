#pragma once
// The widget's tray icon and its menu of ten commands. It only says which
// command was chosen; the widget window decides what each one does.

#include <QObject>

class QAction;
class QMenu;
class QRect;
class QSystemTrayIcon;
class QTimer;
class QWidget;

namespace dayloom {

class TrayMenu : public QObject {
    Q_OBJECT

public:
    // The menu is a child of `window`, so it closes and dies with it.
    explicit TrayMenu(QWidget* window);

    // Gives the icon its menu, unless it has it already: run at every
    // creation step of the window, which must not rebuild a menu on show.
    void attachToIcon();
    // The move item's caption, check mark and picture.
    void showMoveMode(bool on);
    // An item whose dialog is missing stays disabled.
    void enableDialogs(bool settings, bool about, bool moodEditor, bool lessonEditor);
    void enableBellTimes(bool on);
    // Beside `frame` (the widget's drawn part, in screen pixels), whole on its
    // screen, with the first item active for the keyboard: for a second start,
    // a keyboard shortcut and desktops without a tray.
    void popUpBeside(const QRect& frame);
    // At the pointer: for the tray's own requests.
    void popUpAtPointer();
    QMenu* menu() const { return menu_; }

Q_SIGNALS:
    void settingsChosen();
    void moveModeChosen();
    void lessonEditorChosen();
    void moodEditorChosen();
    void bellTimesChosen();
    void historyChosen();
    void refreshChosen();
    void updateChosen();
    void aboutChosen();
    void closeChosen();
    void iconDoubleClicked();

private:
    static QString moveModeText(bool on);
    void iconActivated(int reason);

    // A click on the icon waits out the double-click time: a double-click
    // hides or shows the widget instead of opening the menu.
    QTimer* clickWait_ = nullptr;

    QSystemTrayIcon* icon_ = nullptr;
    QMenu* menu_ = nullptr;
    QAction* settingsAction_ = nullptr;
    QAction* moveModeAction_ = nullptr;
    QAction* lessonEditorAction_ = nullptr;
    QAction* moodEditorAction_ = nullptr;
    QAction* bellTimesAction_ = nullptr;
    QAction* aboutAction_ = nullptr;
};

} // namespace dayloom
