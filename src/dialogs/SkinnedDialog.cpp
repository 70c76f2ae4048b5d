#include "dialogs/SkinnedDialog.h"

#include "art/Pictures.h"
#include "ui/ColorKey.h"
#include "ui/Colors.h"
#include "ui/ErrorReporter.h"
#include "ui/LabelButton.h"
#include "ui/SeeThrough.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>

#include <optional>

namespace dayloom {

namespace {
// Every dialog alive, for the notice of a saved file.
QList<SkinnedDialog*>& liveDialogs()
{
    static QList<SkinnedDialog*> dialogs;
    return dialogs;
}
} // namespace

DialogLook narrowPanelLook(int clientHeight)
{
    DialogLook look;
    look.clientSize = QSize(185, clientHeight);
    look.topPicture = QStringLiteral("fon2up");
    look.middlePicture = QStringLiteral("fon2");
    look.bottomPicture = QStringLiteral("fon2down");
    look.closeBox = QRect(163, -1, 27, 29);
    look.toolTip = QCoreApplication::translate("dayloom::SkinnedDialog", "Close");
    return look;
}

QFont dialogFont(int pixelSize, bool bold)
{
    QFont font;
    // Liberation Sans keeps the metrics the control sizes were made for;
    // DejaVu Sans stands in where it is missing. Both carry Cyrillic.
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

SkinnedDialog::SkinnedDialog(const DialogLook& look, QTimer* widgetTimer, std::function<void()> refresh,
                             QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , look_(look)
    , widgetTimer_(widgetTimer)
    , refresh_(std::move(refresh))
{
    setFixedSize(look_.clientSize);
    setFont(dialogFont(11));
    formColor_ = look_.keyedForm ? QColor(Qt::transparent) : colorFromStored(kButtonFaceColor);
    // Before the native window is made: its visual is chosen then.
    seeThrough_ = new SeeThrough(this, [this] {
        update();
        guarded([this] { updateShape(); });
    });
    seeThrough_->setTakesClicks(true);
    if (!look_.toolTip.isEmpty())
        setToolTip(look_.toolTip);
    liveDialogs().append(this);
}

void SkinnedDialog::ensureBuilt()
{
    if (built_)
        return;
    built_ = true;
    closePicture_ = new QLabel(this);
    closePicture_->setObjectName(QStringLiteral("Image1"));
    closePicture_->setGeometry(look_.closeBox);
    closePicture_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    closePicture_->setCursor(Qt::PointingHandCursor);
    closePicture_->setAccessibleName(tr("Close"));
    // Reached by Tab too, and pressed by Space or Enter.
    closePicture_->setFocusPolicy(Qt::TabFocus);
    guarded([this] { closePicture_->setPixmap(art::closePicture()); });
    closePicture_->installEventFilter(this);
    buildControls();
    closePicture_->raise();
    makeClosePictureReachable();
}

void SkinnedDialog::makeClosePictureReachable()
{
    // The keyboard reaches the close picture last, after the dialog's own
    // controls (it must not take the first focus, where Enter would close
    // the dialog); Space or Enter there is its click.
    LabelButton::attach(closePicture_);
    QWidget* last = closePicture_;
    for (QWidget* w = closePicture_->nextInFocusChain(); w != closePicture_; w = w->nextInFocusChain()) {
        if (w->focusPolicy() & Qt::TabFocus && w->window() == this)
            last = w;
    }
    if (last != closePicture_)
        setTabOrder(last, closePicture_);
}

void SkinnedDialog::setVisible(bool visible)
{
    if (visible && !isVisible()) {
        ensureBuilt();
        placeForOpening();
    }
    QDialog::setVisible(visible);
}

QPoint dialogPlace(QSize size, const QRect& available, const QList<QRect>& others)
{
    const auto inside = [&](const QPoint& at) { return available.contains(QRect(at, size)); };
    const auto free = [&](const QPoint& at) {
        const QRect r(at, size);
        for (const QRect& o : others) {
            if (r.intersects(o))
                return false;
        }
        return true;
    };
    const QPoint centre(available.x() + qMax(0, (available.width() - size.width()) / 2),
                        available.y() + qMax(0, (available.height() - size.height()) / 2));
    if (!inside(centre))
        return centre; // too large: the top left corner on the screen, the rest as it falls
    if (free(centre))
        return centre;
    // Beside each standing dialog, at the centre's height first, then level
    // with that dialog; the nearest to the centre wins.
    QList<QPoint> candidates;
    const int gap = 8;
    for (const QRect& o : others) {
        for (int y : {centre.y(), o.y()}) {
            candidates << QPoint(o.right() + 1 + gap, y) << QPoint(o.x() - gap - size.width(), y);
        }
        for (int x : {centre.x(), o.x()}) {
            candidates << QPoint(x, o.bottom() + 1 + gap) << QPoint(x, o.y() - gap - size.height());
        }
    }
    std::optional<QPoint> best;
    for (QPoint at : candidates) {
        // Slid inside the screen where it sticks out a little.
        at.setX(qBound(available.x(), at.x(), available.x() + available.width() - size.width()));
        at.setY(qBound(available.y(), at.y(), available.y() + available.height() - size.height()));
        if (!free(at))
            continue;
        if (!best || (at - centre).manhattanLength() < (*best - centre).manhattanLength())
            best = at;
    }
    if (best)
        return *best;
    // No room beside them: a step down and right from the last, still whole on the screen.
    QPoint at = others.isEmpty() ? centre : others.constLast().topLeft() + QPoint(32, 32);
    at.setX(qBound(available.x(), at.x(), available.x() + available.width() - size.width()));
    at.setY(qBound(available.y(), at.y(), available.y() + available.height() - size.height()));
    return at;
}

QRect availableAreaFor(const QWidget* window)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    QScreen* chosen = nullptr;
    if (window) {
        const QRect frame = window->frameGeometry();
        qint64 bestArea = 0;
        for (QScreen* s : screens) {
            const QRect common = s->geometry().intersected(frame);
            const qint64 area = qint64(common.width()) * common.height();
            if (area > bestArea) {
                bestArea = area;
                chosen = s;
            }
        }
        if (!chosen) {
            // Off every screen (a monitor unplugged): the nearest one.
            qint64 bestDistance = -1;
            for (QScreen* s : screens) {
                const QRect g = s->geometry();
                const qint64 dx = qMax(0, qMax(g.left() - frame.right(), frame.left() - g.right()));
                const qint64 dy = qMax(0, qMax(g.top() - frame.bottom(), frame.top() - g.bottom()));
                if (bestDistance < 0 || dx * dx + dy * dy < bestDistance) {
                    bestDistance = dx * dx + dy * dy;
                    chosen = s;
                }
            }
        }
    }
    if (!chosen)
        chosen = QGuiApplication::primaryScreen();
    return chosen ? chosen->availableGeometry() : QRect();
}

void SkinnedDialog::placeForOpening()
{
    // Before the native window is shown, so that it is made (or mapped again)
    // where it will stand. A move after that, with the window about to be
    // mapped, leaves a configure notice in flight while the window manager
    // takes the window into its frame at 0,0; Qt then asks the server where
    // the window is and may keep 0,0 for the whole opening, and every popup
    // of the dialog (the picture lists) opens as if the dialog stood in the
    // screen's corner.
    const QRect available = availableAreaFor(anchor_);
    if (available.isEmpty())
        return;
    fitInto(available.size());
    QList<QRect> others;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w != this && w->isVisible() && qobject_cast<SkinnedDialog*>(w))
            others << w->frameGeometry();
    }
    const QPoint at = dialogPlace(size(), available, others);
    if (at != pos())
        move(at);
}

void SkinnedDialog::setPanels(int panels, int height)
{
    panels_ = qMax(1, panels);
    setFixedSize(look_.clientSize.width() * panels_, height);
    if (closePicture_)
        closePicture_->setGeometry(look_.closeBox.translated(look_.clientSize.width() * (panels_ - 1), 0));
    update();
}

bool SkinnedDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == closePicture_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
            fadeOutAndClose();
            return true;
        }
    }
    if (watched == closePicture_ && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && closePicture_->rect().contains(mouse->position().toPoint())) {
            fadeOutAndClose();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void SkinnedDialog::keyPressEvent(QKeyEvent* event)
{
    // Enter on a focused button presses it, as Space does. The buttons are no
    // default buttons, so Enter in a field of the dialog presses nothing.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && !(event->modifiers() & ~Qt::KeypadModifier)) {
        if (auto* button = qobject_cast<QPushButton*>(focusWidget());
            button && button->window() == this && button->isEnabled() && button->isVisible()) {
            event->accept();
            button->animateClick();
            return;
        }
    }
    // Escape closes as the close picture does, through the guard: with
    // unsaved edits it asks. (Escape in an open list or calendar closes only
    // that: the pop-up takes the key first.)
    if (event->key() == Qt::Key_Escape && !event->modifiers()) {
        event->accept();
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

void SkinnedDialog::reject()
{
    if (!closeAllowed_ && !mayClose(this))
        return;
    closeAllowed_ = false;
    QDialog::reject();
}

void SkinnedDialog::fadeOutAndClose()
{
    // Asked before the fade: going back leaves the dialog as it was.
    if (!mayClose(this))
        return;
    closeAllowed_ = true;
    // 254 down to 0 without a pause; the close asked for at level 2 takes
    // effect once the click has been handled, when the window is already at 0.
    fadeOut(this, [this] { QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection); });
}

void SkinnedDialog::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintSkin(painter);
}

namespace {
// A skin with its key colour made transparent: the window is see-through by
// alpha there, and the key colour is never painted.
QPixmap keyedOut(QImage skin)
{
    skin = skin.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < skin.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(skin.scanLine(y));
        for (int x = 0; x < skin.width(); ++x) {
            if (qRgb(qRed(line[x]), qGreen(line[x]), qBlue(line[x])) == kDialogKeyColor.rgb())
                line[x] = 0;
        }
    }
    return QPixmap::fromImage(skin);
}
} // namespace

void SkinnedDialog::paintSkin(QPainter& painter)
{
    // The skins replace what lies under them, transparent parts included.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), formColor_);
    if (!picturesLoaded_) {
        // Loaded once and kept: painting again and again costs no new pictures.
        picturesLoaded_ = true;
        guarded([this] {
            if (!look_.wholePicture.isEmpty())
                whole_ = keyedOut(art::skin(look_.wholePicture));
            if (!look_.topPicture.isEmpty()) {
                top_ = keyedOut(art::skin(look_.topPicture));
                middle_ = keyedOut(art::skin(look_.middlePicture));
                bottom_ = keyedOut(art::skin(look_.bottomPicture));
            }
        });
    }
    if (!whole_.isNull())
        painter.drawPixmap(0, 0, whole_);
    for (int panel = 0; panel < panels_ && !top_.isNull(); ++panel) {
        const int h = height();
        const int x = panel * look_.clientSize.width();
        painter.drawPixmap(x, 0, top_);
        if (!middle_.isNull()) {
            // The body row from y = 20 down to h - 20; drawn as one stretch
            // of the same row, which is what drawing it row by row gives.
            if (h - 20 >= 20)
                painter.drawTiledPixmap(QRect(x, 20, middle_.width(), h - 20 - 20 + 1), middle_);
        }
        painter.drawPixmap(x, h - 20, bottom_);
    }
}

void SkinnedDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    open_ = true;
    loadedThisOpening_ = false;
    ++opening_;
    pauseWidget();
    updateShape();
    if (!testAttribute(Qt::WA_ShowWithoutActivating))
        activateWindow();
    // A window manager that does not activate the dialog must not leave it
    // showing the values of an earlier opening, which a save would then write.
    QTimer::singleShot(kActivationWait, this, [this, opening = opening_] {
        if (opening == opening_)
            loadOnce();
    });
}

void SkinnedDialog::loadOnce()
{
    if (!open_ || loadedThisOpening_)
        return;
    loadedThisOpening_ = true;
    guarded([this] { loadOnActivation(); });
}

void SkinnedDialog::announceChanged(const QString& fileName)
{
    const QList<SkinnedDialog*> all = liveDialogs();
    for (SkinnedDialog* dialog : all) {
        if (liveDialogs().contains(dialog))
            guarded([dialog, &fileName] { dialog->dataFileSaved(fileName); });
    }
}

void SkinnedDialog::announceSaved(const char* fileName)
{
    const QString name = QString::fromLatin1(fileName);
    // A copy: a dialog told may close, and another may go with it.
    const QList<SkinnedDialog*> others = liveDialogs();
    for (SkinnedDialog* other : others) {
        if (other != this && liveDialogs().contains(other))
            guarded([other, &name] { other->dataFileSaved(name); });
    }
}

namespace {
// Pausing dialogs open per widget timer: the tray opens dialogs side by side,
// and the widget stays paused until the last of them has closed.
QHash<const QTimer*, int>& pausingOpen()
{
    static QHash<const QTimer*, int> open;
    return open;
}
} // namespace

SkinnedDialog::~SkinnedDialog()
{
    liveDialogs().removeAll(this);
    // Gone while open: it no longer holds the widget's pause.
    if (open_ && widgetTimer_) {
        int& open = pausingOpen()[widgetTimer_];
        open = qMax(0, open - 1);
    }
}

void SkinnedDialog::pauseWidget()
{
    if (!widgetTimer_)
        return;
    ++pausingOpen()[widgetTimer_];
    widgetTimer_->stop();
}

bool SkinnedDialog::event(QEvent* event)
{
    // Coming back from a colour chooser or a message box the dialog opened is
    // no new opening: the load runs at the first activation after a show only.
    if (event->type() == QEvent::WindowActivate && open_ && !loadedThisOpening_) {
        const bool result = QDialog::event(event);
        loadOnce();
        return result;
    }
    return QDialog::event(event);
}

void SkinnedDialog::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    if (event->spontaneous() || !open_)
        return;
    open_ = false;
    resumeWidget();
}

void SkinnedDialog::resumeWidget()
{
    if (!pausesWidget())
        return;
    if (widgetTimer_) {
        int& open = pausingOpen()[widgetTimer_];
        open = qMax(0, open - 1);
        if (open > 0)
            return; // another dialog still keeps the widget paused
        widgetTimer_->start();
    }
    // The refresh may fail on a data file of its own; the dialog has closed
    // all the same, and the widget's timer already runs again.
    if (refresh_)
        guarded(refresh_);
}

void SkinnedDialog::updateShape()
{
    seeThrough_->update();
}

} // namespace dayloom
