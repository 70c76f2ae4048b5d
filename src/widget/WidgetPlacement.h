#pragma once
// Where the widget window stands: the place the student keeps in poz.cfg,
// kept wholly on a screen (a monitor unplugged, a place typed past an edge),
// move mode with its drag through the window manager, and the position saver
// that writes a dragged place back to poz.cfg.

#include "data/Change.h"
#include "data/DataFolder.h"
#include "widget/DayView.h"

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <climits>
#include <memory>

class QMouseEvent;
class QScreen;
class QTimer;
class QWidget;

namespace dayloom {

struct RefreshResult;

class WidgetPlacement : public QObject {
    Q_OBJECT

public:
    // The right-hand column from the progress bar's left edge: the weekday,
    // the captions (all right-aligned) and the bar are drawn there, whatever
    // the day; the rest of the window may be see-through.
    static constexpr int kDrawnLeft = 110;

    // Places `window`, `size` large, at the place it has before the first
    // refresh. `folder` is where poz.cfg is saved.
    WidgetPlacement(QWidget& window, const DataFolder& folder, QSize size);
    ~WidgetPlacement() override;

    // The stored place the refresh read (either half may be missing).
    void takeStoredPlace(const RefreshResult& result);
    // The next-day layout hangs lower than the stored top, its bottom edge in place.
    void followLayout(Layout layout);
    // Puts the window, `size` large, at the place, or on the nearest screen
    // when no screen shows that place. True when the size changed.
    bool show(QSize size);
    // Move mode on or off; the tray menu's item shows which (moveModeChanged).
    void toggleMoveMode();
    // The position saver: one save of poz.cfg per tick while in move mode.
    // The 60th save of a move mode, failed saves not counted, ends it.
    void savePosition();
    // A repaint's settling: the saver stops, move mode stays as it was.
    void stopSaving();

    // The mouse on the window in move mode. moved() is true when the drag
    // has begun: the window hands it to the window manager then.
    void pressed(const QMouseEvent& e);
    void released();
    bool moved(const QMouseEvent& e);

Q_SIGNALS:
    void moveModeChanged(bool on);
    // A screen came, went or changed: the window is placed again.
    void screensChanged();

private:
    // The place to show the window at: the stored one unless no screen shows it.
    QPoint placeOnScreen(const QRect& wanted) const;
    void watchScreen(QScreen* screen);
    void saveDraggedPlace(const QPoint& at);

    QWidget& window_;
    DataFolder data_;
    QTimer* positionTimer_ = nullptr;
    QPoint place_{737, 335};
    int positionTop_ = 335;
    // How far below the stored top the refresh placed the window: the
    // next-day drop once that layout was applied, 0 when a refresh stopped
    // between the position and the layout.
    int placedDrop_ = 0;
    QPoint savedPlace_{INT_MIN, INT_MIN}; // the place the position saver last wrote
    QPoint shownPlace_{INT_MIN, INT_MIN}; // where show() put the window
    // The change the current drag in move mode is saved under: one per move.
    std::unique_ptr<Change> moveChange_;

    bool moveMode_ = false;
    int saveCount_ = 0;
    QPoint pressPos_;
    bool dragArmed_ = false;
    // A drag started in this move mode: only then is a new place the
    // student's. A window manager may move the window on its own (a frame
    // margin, a place it picks), which is no place to keep.
    bool dragged_ = false;
};

} // namespace dayloom
