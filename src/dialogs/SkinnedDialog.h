#pragma once
// The frame every dialog of the widget shares: a borderless window whose
// skin's magenta parts are see-through and let clicks pass (by alpha where a
// compositing manager runs, by the window's outline where none does; the key
// colour itself is never painted, so no fringe of it shows on a scaled
// screen), a background painted from
// the skin pictures, the close picture with its fade-out, and for the dialogs
// that edit data the pause of the widget's refresh while open, one refresh as
// soon as it closes, and a load of the data at every opening.

#include "dialogs/UnsavedChanges.h"

#include <QColor>
#include <QDialog>
#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>

class QLabel;
class QTimer;

namespace dayloom {

class SeeThrough;

// The skins' key colour: where a skin has it, the dialog is see-through.
inline const QColor kDialogKeyColor(255, 0, 255);

// The interface font at a pixel size. Every text of the dialogs lies on an
// opaque control, so glyphs may be smoothed: none blends with the key colour.
QFont dialogFont(int pixelSize, bool bold = false);

struct DialogLook {
    QSize clientSize;
    // The form is see-through: only the controls show.
    bool keyedForm = false;
    // Either one picture for the whole window ...
    QString wholePicture;
    // ... or a top strip, a one-row body repeated down the window and a bottom strip.
    QString topPicture;
    QString middlePicture;
    QString bottomPicture;
    // Box of the close picture; the picture sits at its top left, unscaled.
    QRect closeBox;
    QString toolTip;
};

// The narrow panel of the settings and bell times dialogs, 185 wide.
DialogLook narrowPanelLook(int clientHeight);

// Where a dialog of `size` opens inside `available` (the free part of the
// widget's screen): centred, unless that covers one of the dialogs already
// standing (`others`); then beside them, right or left, or below or above,
// wherever it fits whole. A dialog larger than `available` keeps its top left
// corner, with the close picture, on the screen.
QPoint dialogPlace(QSize size, const QRect& available, const QList<QRect>& others);

// The free part of the screen that shows most of `window` (the nearest screen
// when none does, the primary screen without a window).
QRect availableAreaFor(const QWidget* window);

class SkinnedDialog : public QDialog, public EditsHolder {
    Q_OBJECT

public:
    // widgetTimer and refresh are the widget's refresh timer and its refresh;
    // a dialog given neither leaves the widget alone (the about box).
    SkinnedDialog(const DialogLook& look, QTimer* widgetTimer, std::function<void()> refresh, QWidget* parent);
    ~SkinnedDialog() override;

    // The controls are made at the first showing (or here, when asked
    // earlier): a widget whose dialogs are never opened carries none of them.
    void ensureBuilt();
    void setVisible(bool visible) override;

    // The fade-out close of the close picture.
    void fadeOutAndClose();

    // Takes the shape from what the window draws now; call after anything
    // that changes which pixels are drawn.
    void updateShape();

    // The widget window: each opening places the dialog on its screen.
    void setPlacementAnchor(QWidget* anchor) { anchor_ = anchor; }

    // For quitting: whether the open dialog holds edits the student has not
    // saved (a closed one holds none: its next opening loads the files
    // anew), and the save its save button runs. saveChanges() reports a
    // failure or a refusal in the dialog's usual way and returns false; the
    // dialog stays open.
    bool hasUnsavedChanges() const override { return false; }
    bool saveChanges() override { return true; }

    // Every close (the close picture, Escape, the window manager's, a
    // program's close()) passes the unsaved-changes guard.
    void reject() override;
    // Tells every dialog that a data file (its bare name) changed from
    // outside them: a restore from the history.
    static void announceChanged(const QString& fileName);

protected:
    // Makes the dialog's own controls; runs once.
    virtual void buildControls() = 0;
    // The dialog's load; runs once per opening, when the window is first activated.
    virtual void loadOnActivation() {}
    // Called before each opening with the free area of the screen the dialog
    // opens on; a dialog too tall for it may lay its controls out anew.
    virtual void fitInto(const QSize& available) { Q_UNUSED(available); }
    // Shows the panel `panels` times side by side, `height` high; the close
    // picture stays at the top right corner of the last one.
    void setPanels(int panels, int height);
    int panels() const { return panels_; }

    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    bool pausesWidget() const { return widgetTimer_ != nullptr || bool(refresh_); }

    // Tells the program's other dialogs that this one saved a data file
    // (its bare name), so that one showing it does not go on showing the old.
    void announceSaved(const char* fileName);
    // Another dialog saved a data file (its bare name).
    virtual void dataFileSaved(const QString& fileName) { Q_UNUSED(fileName); }

private:
    QLabel* closePicture_ = nullptr;
    SeeThrough* seeThrough_ = nullptr;

    void placeForOpening();
    void makeClosePictureReachable();
    void loadOnce();
    void paintSkin(QPainter& painter);
    void pauseWidget();
    void resumeWidget();

    DialogLook look_;
    QWidget* anchor_ = nullptr;
    int panels_ = 1;
    QTimer* widgetTimer_;
    std::function<void()> refresh_;
    QColor formColor_;
    QPixmap whole_, top_, middle_, bottom_;
    bool picturesLoaded_ = false;
    bool built_ = false;
    bool open_ = false;
    bool loadedThisOpening_ = false;
    // The guard was passed for the close under way (the fade-out's).
    bool closeAllowed_ = false;
    int opening_ = 0;
    // How long a shown dialog waits for its activation before it loads anyway.
    static constexpr int kActivationWait = 400;
};

} // namespace dayloom
