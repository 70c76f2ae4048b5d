// The shared frame: pause and resume of the widget, the refresh at every
// close, the load once per opening, the fade-out, placement and the shape.

#include "dialogs/DialogTestBase.h"

#include "art/Pictures.h"
#include "data/MoodMarks.h"
#include "dialogs/AboutBox.h"
#include "dialogs/BellTimesDialog.h"
#include "dialogs/LessonEditor.h"
#include "dialogs/MoodComboBox.h"
#include "dialogs/MoodEditor.h"
#include "dialogs/SettingsDialog.h"
#include "dialogs/UnsavedChanges.h"
#include "io/Errors.h"
#include "ui/ColorKey.h"
#include "ui/SeeThrough.h"

#include <QColorDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPlatformSurfaceEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

using namespace dayloom;

namespace {
// The settings dialog, told the size of a screen as a test chooses it.
class SettingsOnAScreen : public SettingsDialog {
public:
    using SettingsDialog::SettingsDialog;
    // Exposes the protected fitInto so a test can hand the dialog any available screen size,
    // including ones no real monitor here has.
    void fitTo(const QSize& available) { fitInto(available); }
};
} // namespace

// Checks behaviour that the settings, mood and lesson dialogs share through SkinnedDialog, and,
// for contrast, how AboutBox behaves. Each test runs on a fresh data folder that init fills.
class FrameTest : public DialogTestBase {
    Q_OBJECT

    MoodMarks marks{};
    // Counts refreshes. make() passes it to every dialog it builds, and tests compare the count
    // after a close.
    std::function<void()> refresh = [this] { ++refreshes; };

    // Builds a dialog on the current directory as its data folder, with the shared widget timer
    // and the refresh callback. Only MoodEditor also takes the marks, which is chosen at compile
    // time, so every other type must have the three-argument constructor.
    template <class Dialog>
    std::unique_ptr<Dialog> make()
    {
        if constexpr (std::is_same_v<Dialog, MoodEditor>)
            return std::make_unique<Dialog>(dayloom::DataFolder(QDir::currentPath()), marks, &widgetTimer, refresh);
        else
            return std::make_unique<Dialog>(dayloom::DataFolder(QDir::currentPath()), &widgetTimer, refresh);
    }

private slots:
    // Runs before each test: a fresh folder, a running widget timer and the data files the dialogs
    // read when they load. urok.dat holds 64 CRLF lines of "x".
    void init()
    {
        setUpFolder();
        startWidgetTimer();
        // Put back the counting refresh, because aRefreshThatFailsStillLetsTheDialogClose replaces
        // it with one that throws.
        refresh = [this] { ++refreshes; };
        writeFile("smile.dat", "1 2 3");
        writeFile("urok.dat", QByteArray("x\r\n").repeated(64));
        writeFile("opt.dat", "1 2 3 4 5 6 100 0 255 0 1");
        writeFile("poz.cfg", "10 20");
    }
    void cleanup() { tearDownFolder(); }

    void pausesWhileOpenAndRefreshesOnceAtEveryKindOfClose_data()
    {
        // The "how" column picks the way of closing: 0 is close(), 1 is reject(), 2 is hide().
        QTest::addColumn<int>("how");
        QTest::newRow("close request") << 0;
        QTest::newRow("reject") << 1;
        QTest::newRow("hide") << 2;
    }
    // For each of the three dialogs, opening stops the widget timer and does not refresh. Each way
    // of closing then restarts the timer and calls refresh exactly once.
    void pausesWhileOpenAndRefreshesOnceAtEveryKindOfClose()
    {
        QFETCH(int, how);
        std::unique_ptr<SkinnedDialog> dialogs[] = {make<SettingsDialog>(), make<MoodEditor>(), make<LessonEditor>()};
        for (auto& d : dialogs) {
            // Reset for each dialog, so the expected count of 1 belongs to the dialog just closed
            // and not to the ones before it.
            refreshes = 0;
            QVERIFY(open(d.get()));
            QVERIFY(!widgetTimer.isActive());
            QCOMPARE(refreshes, 0);
            if (how == 0)
                d->close();
            else if (how == 1)
                d->reject();
            else
                d->hide();
            QVERIFY(!d->isVisible());
            QVERIFY(widgetTimer.isActive());
            QCOMPARE(refreshes, 1);
        }
    }

    // Escape, a click on the close picture and Space on the focused close picture must all go
    // through the unsaved-changes question. Answering GoBack keeps the window open with the edit
    // in place.
    void escapeClosesThroughTheGuard()
    {
        auto dialog = make<LessonEditor>();
        QVERIFY(open(dialog.get()));
        // An edit not saved: Escape asks, and going back keeps it.
        QTest::keyClicks(dialog->memo(1), "Math");
        // Collects each question's title, so the count shows how many of the three ways actually
        // asked: 1, then 2, then 3.
        QStringList asked;
        answerSaveQuestion([&asked](const QString& title) {
            asked << title;
            return SaveChoice::GoBack;
        });
        QTest::keyClick(dialog->memo(1), Qt::Key_Escape);
        QVERIFY(dialog->isVisible());
        QCOMPARE(asked, QStringList{dialog->windowTitle()});
        QVERIFY(dialog->memo(1)->toPlainText().contains("Math"));
        QCOMPARE(refreshes, 0);
        // The same for the close picture, by the mouse or from the keyboard.
        auto* closePicture = control<QLabel>(&*dialog, "Image1");
        QTest::mouseClick(closePicture, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(dialog->isVisible());
        QCOMPARE(asked.size(), 2);
        // The close picture must be reachable by Tab and carry an accessible name, or the keyboard
        // path tested next could not reach it.
        QVERIFY(closePicture->focusPolicy() & Qt::TabFocus);
        QVERIFY(!closePicture->accessibleName().isEmpty());
        closePicture->setFocus();
        QTest::keyClick(closePicture, Qt::Key_Space);
        QCOMPARE(asked.size(), 3);
        dropEditsOnClose();

        // Nothing unsaved: Escape closes at once.
        while (dialog->hasUnsavedChanges() && dialog->memo(1)->document()->isUndoAvailable())
            dialog->memo(1)->undo();
        QVERIFY(!dialog->hasUnsavedChanges());
        QTest::keyClick(dialog->memo(1), Qt::Key_Escape);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(refreshes, 1);
    }

    // The close picture shows a pointing hand. A click fades the window to opacity 0, then closes
    // it, refreshing once and resuming the widget.
    void closePictureFadesOutThenCloses()
    {
        auto dialog = make<LessonEditor>();
        QVERIFY(open(dialog.get()));
        QCOMPARE(control<QLabel>(&*dialog, "Image1")->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseClick(control<QLabel>(&*dialog, "Image1"), Qt::LeftButton, {}, QPoint(5, 5));
        // The close takes effect after the click: the window is at 0 by then.
        QCOMPARE(dialog->windowOpacity(), 0.0);
        // The close comes after the click returns, so the test waits for it rather than checking
        // at once.
        QTRY_VERIFY(!dialog->isVisible());
        QCOMPARE(refreshes, 1);
        QVERIFY(widgetTimer.isActive());

        // The opener makes it opaque again for the next opening.
        setOpacity255(dialog.get(), 255);
        QVERIFY(open(dialog.get()));
        // The next opening must show the dialog fully opaque again at 1.0.
        QCOMPARE(dialog->windowOpacity(), 1.0);
    }

    // The refresh throws. The close must still finish and the timer resume, and the error must
    // reach the error list with "File not found" as its first line.
    void aRefreshThatFailsStillLetsTheDialogClose()
    {
        refresh = [this] {
            ++refreshes;
            throw InOutError(2);
        };
        auto dialog = make<MoodEditor>();
        QVERIFY(open(dialog.get()));
        dialog->close();
        QVERIFY(!dialog->isVisible());
        QVERIFY(widgetTimer.isActive());
        QCOMPARE(firstLines(errors), QStringList{"File not found"});
    }

    // AboutBox does not pause the widget, never refreshes and reports no error. Label3's text must
    // fit within 184 pixels in the label's own font.
    void aboutBoxLeavesTheWidgetAlone()
    {
        AboutBox about;
        QVERIFY(open(&about));
        QVERIFY(widgetTimer.isActive());
        QCOMPARE(control<QLabel>(&about, "Label1")->text(), QString("Расписание"));
        QCOMPARE(control<QLabel>(&about, "Label2")->text(), QString("v1.9.0"));
        QVERIFY(control<QLabel>(&about, "Label3")
                    ->fontMetrics()
                    .horizontalAdvance(control<QLabel>(&about, "Label3")->text())
                <= 184);
        about.close();
        QVERIFY(widgetTimer.isActive());
        QCOMPARE(refreshes, 0);
        QVERIFY(errors.isEmpty());
    }

    // LessonEditor creates no child widgets at construction. After the first showing all twelve
    // memos exist, parented to the TabSheet1 page.
    void controlsAreMadeAtTheFirstShowing()
    {
        auto dialog = make<LessonEditor>();
        QVERIFY(dialog->findChildren<QWidget*>().isEmpty());
        QVERIFY(open(dialog.get()));
        QVERIFY(dialog->memo(12));
        QCOMPARE(dialog->memo(1)->parentWidget(), control<QWidget>(&*dialog, "TabSheet1"));
    }

    // A dialog loads its data once per opening. The value 7 set by hand must survive losing and
    // regaining focus, and only a reopening brings back the loaded value 1.
    void loadsOncePerOpening()
    {
        auto dialog = make<MoodEditor>();
        QVERIFY(open(dialog.get()));
        QCOMPARE(dialog->selector(1)->currentIndex(), 1);
        dialog->selector(1)->setCurrentIndex(7);

        // Another window takes the focus and gives it back: no new opening.
        QWidget other;
        QVERIFY(open(&other));
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
        QCOMPARE(dialog->selector(1)->currentIndex(), 7);

        dialog->close();
        QVERIFY(open(dialog.get()));
        QCOMPARE(dialog->selector(1)->currentIndex(), 1);
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(" | ")));
    }

    // The load must not depend on a WindowActivate event. It happens even when that event is
    // swallowed, and an activation that arrives later does not load again.
    void loadsEvenWhenNeverActivated()
    {
        // A window manager that never activates the dialog.
        struct NoActivation : QObject {
            // Returning true for WindowActivate keeps that event from the dialog. Every other
            // event passes through.
            bool eventFilter(QObject*, QEvent* e) override { return e->type() == QEvent::WindowActivate; }
        } noActivation;
        auto dialog = make<MoodEditor>();
        dialog->installEventFilter(&noActivation);
        dialog->show();
        // QTRY, because with no activation the load arrives later in the event loop rather than
        // during show().
        QTRY_COMPARE(dialog->selector(1)->currentIndex(), 1);
        dialog->selector(1)->setCurrentIndex(7);
        // A late activation is no second load.
        dialog->removeEventFilter(&noActivation);
        QWidget other;
        QVERIFY(open(&other));
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
        QCOMPARE(dialog->selector(1)->currentIndex(), 7);
    }

    // chooseColour blocks in the colour chooser's modal loop. The zero-delay timer fires inside
    // that loop, waits for the QColorDialog to be the active modal widget and closes it. Edit3
    // keeping "55" shows that coming back did not reload the settings.
    void returningFromAColourChooserDoesNotLoad()
    {
        auto dialog = make<SettingsDialog>();
        QVERIFY(open(dialog.get()));
        control<QLineEdit>(&*dialog, "Edit3")->setText("55");
        QTimer::singleShot(0, [] {
            QTRY_VERIFY(qobject_cast<QColorDialog*>(QApplication::activeModalWidget()));
            QApplication::activeModalWidget()->close();
        });
        dialog->chooseColour(0);
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
        QCOMPARE(control<QLineEdit>(&*dialog, "Edit3")->text(), QString("55"));
    }

    // With opt.dat removed, the load fails with "File not found" but the dialog stays visible.
    void failedLoadKeepsTheDialogOpen()
    {
        QFile::remove("opt.dat");
        auto dialog = make<SettingsDialog>();
        QVERIFY(open(dialog.get()));
        QVERIFY(dialog->isVisible());
        QCOMPARE(firstLines(errors), QStringList{"File not found"});
    }

    // The settings dialog is 185 by 535. It is centred in the screen's available area with integer
    // halves, and moving it to 3,4 between openings makes no difference, because each opening
    // centres it again.
    void centredOnTheWidgetsScreenAtEveryOpening()
    {
        auto dialog = make<SettingsDialog>();
        QVERIFY(open(dialog.get()));
        const QRect screen = dialog->screen()->availableGeometry();
        const QPoint centre = screen.topLeft() + QPoint((screen.width() - 185) / 2, (screen.height() - 535) / 2);
        QCOMPARE(dialog->pos(), centre);
        dialog->close();
        dialog->move(3, 4);
        QVERIFY(open(dialog.get()));
        QCOMPARE(dialog->pos(), centre);
    }

    // Cases for dialogPlace on a 1280 by 772 area unless given. Centred: (1280−185)/2 = 547 and
    // (772−535)/2 = 118. Beside a centred one: its right edge is 547+185 = 732, plus a gap of 8
    // gives 740, and (772−312)/2 = 230. Left on a 700-wide area: 400−8−185 = 207. Monitor at
    // −1024: −1024+(1024−185)/2 = −605. Too tall, 535 > 452: y is 0 and x is (640−185)/2 = 227.
    // With no free room it steps to 32,32, where 32+312 still fits within 400.
    void dialogPlaces_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QList<QRect>>("others");
        QTest::addColumn<QPoint>("expected");
        const QRect screen(0, 0, 1280, 772);
        QTest::newRow("alone: centred") << QSize(185, 535) << screen << QList<QRect>{} << QPoint(547, 118);
        QTest::newRow("another one elsewhere")
            << QSize(185, 535) << screen << QList<QRect>{QRect(0, 0, 100, 100)} << QPoint(547, 118);
        QTest::newRow("another one centred: beside it, right")
            << QSize(185, 312) << screen << QList<QRect>{QRect(547, 118, 185, 535)} << QPoint(740, 230);
        QTest::newRow("no room right: left")
            << QSize(185, 312) << QRect(0, 0, 700, 772) << QList<QRect>{QRect(400, 118, 185, 535)} << QPoint(207, 230);
        QTest::newRow("a monitor left of the first")
            << QSize(185, 312) << QRect(-1024, 0, 1024, 768) << QList<QRect>{} << QPoint(-605, 228);
        QTest::newRow("too tall: top left on the screen")
            << QSize(185, 535) << QRect(0, 0, 640, 452) << QList<QRect>{} << QPoint(227, 0);
        QTest::newRow("no room anywhere: stepped, whole on the screen")
            << QSize(185, 312) << QRect(0, 0, 400, 400) << QList<QRect>{QRect(0, 0, 400, 400)} << QPoint(32, 32);
    }
    void dialogPlaces()
    {
        QFETCH(QSize, size);
        QFETCH(QRect, available);
        QFETCH(QList<QRect>, others);
        QFETCH(QPoint, expected);
        // dialogPlace takes the dialog's size, the available area and the frames of the dialogs
        // already open, and returns the top-left point.
        QCOMPARE(dialogPlace(size, available, others), expected);
    }

    // Two dialogs open together must not overlap and must both lie on the screen. Once the first
    // is closed, the one reopened alone is centred again.
    void aDialogOpenedWhileAnotherStandsOpensBesideIt()
    {
        auto settings = make<SettingsDialog>();
        auto bells = make<BellTimesDialog>();
        QVERIFY(open(settings.get()));
        QVERIFY(open(bells.get()));
        const QRect screen = settings->screen()->availableGeometry();
        QVERIFY(!settings->frameGeometry().intersects(bells->frameGeometry()));
        QVERIFY(screen.contains(settings->frameGeometry()));
        QVERIFY(screen.contains(bells->frameGeometry()));
        // Alone again: centred again.
        settings->close();
        bells->close();
        QVERIFY(open(bells.get()));
        QCOMPARE(bells->pos(),
                 screen.topLeft() + QPoint((screen.width() - 185) / 2, (screen.height() - bells->height()) / 2));
    }

    // On a 640 by 452 area, too low for the 535-high single panel, the settings dialog folds into
    // two 185-wide panels, 370 by 320 in all.
    void theSettingsFoldIntoTwoPanelsOnALowScreen()
    {
        SettingsOnAScreen dialog(dayloom::DataFolder(QDir::currentPath()), &widgetTimer, refresh);
        // Builds the controls without showing, so their geometry can be checked right after fitTo.
        dialog.ensureBuilt();
        auto* save = control<QPushButton>(&dialog, "Button2");
        auto* opacity = control<QScrollBar>(&dialog, "ScrollBar1");
        dialog.fitTo(QSize(640, 452));
        QCOMPARE(dialog.size(), QSize(370, 320));
        // Controls that move to the second panel shift right by 185 and up by 297: the save button
        // goes from 24,499 to 209,202.
        QCOMPARE(save->geometry(), QRect(24 + 185, 499 - 297, 65, 25));
        QCOMPARE(opacity->geometry(), QRect(21, 231, 145, 17));
        // The close picture moves to the top-right corner of the second panel, still one pixel
        // above the top edge.
        QCOMPARE(control<QLabel>(&dialog, "Image1")->geometry(), QRect(163 + 185, -1, 27, 29));
        // Every control stays inside the window, none over another.
        QList<QWidget*> controls;
        for (QObject* o : dialog.children()) {
            auto* w = qobject_cast<QWidget*>(o);
            // The close picture is left out because its y of −1 puts it partly outside the window,
            // so the containment check would fail for it.
            if (w && !w->isWindow() && w->objectName() != "Image1")
                controls << w;
        }
        for (QWidget* a : controls) {
            QVERIFY2(dialog.rect().contains(a->geometry()), qPrintable(a->objectName()));
            for (QWidget* b : controls)
                QVERIFY2(a == b || !a->geometry().intersects(b->geometry()),
                         qPrintable(a->objectName() + " / " + b->objectName()));
        }
        // Both panels are painted: the second one's top strip at its own left edge.
        const QImage shot = dialog.grab().toImage();
        // The second panel starts at x 185, so its pixel 90,3 must match pixel 90,3 of the fon2up
        // strip.
        QCOMPARE(shot.pixelColor(185 + 90, 3), art::skin("fon2up").pixelColor(90, 3));
        // A screen tall enough: one panel again, as made.
        dialog.fitTo(QSize(1280, 772));
        QCOMPARE(dialog.size(), QSize(185, 535));
        QCOMPARE(save->geometry(), QRect(24, 499, 65, 25));
        QCOMPARE(control<QLabel>(&dialog, "Image1")->geometry(), QRect(163, -1, 27, 29));
    }

    // Enter in a line edit must not trigger the save button. On the focused save button, both
    // Return and the keypad's Enter save, and the dialog stays open. Edit3's value is written as
    // the seventh number of opt.dat.
    void enterPressesTheFocusedButtonOnly()
    {
        auto dialog = make<SettingsDialog>();
        QVERIFY(open(dialog.get()));
        control<QLineEdit>(&*dialog, "Edit3")->setText("77");
        // In a field Enter presses nothing.
        QTest::keyClick(control<QLineEdit>(&*dialog, "Edit3"), Qt::Key_Return);
        // Gives a wrongly triggered save time to write before the file is checked as unchanged.
        QTest::qWait(300);
        QCOMPARE(readFile("opt.dat"), QByteArray("1 2 3 4 5 6 100 0 255 0 1"));
        // On the focused save button it saves, Enter and the keypad's Enter alike.
        auto* save = control<QPushButton>(&*dialog, "Button2");
        save->setFocus(Qt::TabFocusReason);
        QTest::keyClick(save, Qt::Key_Return);
        QTRY_COMPARE(readFile("opt.dat"), QByteArray("1 2 3 4 5 6 77 0 255 0 1"));
        control<QLineEdit>(&*dialog, "Edit3")->setText("78");
        save->setFocus(Qt::TabFocusReason);
        QTest::keyClick(save, Qt::Key_Enter, Qt::KeypadModifier);
        QTRY_COMPARE(readFile("opt.dat"), QByteArray("1 2 3 4 5 6 78 0 255 0 1"));
        QVERIFY(dialog->isVisible());
        QVERIFY(errors.isEmpty());
    }

    // Records where the dialog stood when its native surface was created. It must already be
    // centred on the full screen geometry for its 339 by 495 size, and still stand there after
    // opening, so nothing moved it after creation.
    void windowIsMadeWhereItWillStand()
    {
        // Moved after its native window exists, a dialog about to be mapped
        // can leave the toolkit believing it stands at 0,0 (the window
        // manager's frame before placing), and its popups open there.
        struct AtCreation : QObject {
            // Stays −1,−1 if no SurfaceCreated event was seen, which fails the comparison.
            QPoint pos{-1, -1};
            bool eventFilter(QObject* o, QEvent* e) override
            {
                if (e->type() == QEvent::PlatformSurface
                    && static_cast<QPlatformSurfaceEvent*>(e)->surfaceEventType()
                           == QPlatformSurfaceEvent::SurfaceCreated)
                    pos = static_cast<QWidget*>(o)->pos();
                // Only watches, so every event still reaches the dialog.
                return false;
            }
        } atCreation;
        auto dialog = make<MoodEditor>();
        dialog->installEventFilter(&atCreation);
        QVERIFY(open(dialog.get()));
        const QRect screen = dialog->screen()->geometry();
        QCOMPARE(atCreation.pos, screen.topLeft() + QPoint((screen.width() - 339) / 2, (screen.height() - 495) / 2));
        QCOMPARE(dialog->pos(), atCreation.pos);
    }

    // The widget timer stays stopped until the last pausing dialog is closed. AboutBox does not
    // count, and refresh runs once, only at that last close.
    void widgetStaysPausedUntilTheLastDialogCloses()
    {
        auto settings = make<SettingsDialog>();
        auto moods = make<MoodEditor>();
        AboutBox about;
        QVERIFY(open(settings.get()));
        QVERIFY(open(moods.get()));
        QVERIFY(open(&about));
        settings->close();
        about.close();
        QVERIFY(!widgetTimer.isActive());
        QCOMPARE(refreshes, 0);
        moods->close();
        QVERIFY(widgetTimer.isActive());
        QCOMPARE(refreshes, 1);
    }

    // Renders the lesson editor at pixel ratios 1 and 1.5 into a pixmap cleared to transparent, so
    // anything left unpainted keeps alpha 0.
    void keyedPartsAreTransparentAndOutsideTheShape()
    {
        // Painted with alpha, never with the key colour: see-through with a
        // compositor by alpha alone, and the outline without one is made of
        // the drawn pixels. At scale 1 and at a scaled screen's pixel ratio.
        for (const qreal ratio : {1.0, 1.5}) {
            auto lessons = make<LessonEditor>();
            QVERIFY(open(lessons.get()));
            // Turns a logical point into the rounded device pixel at the current ratio.
            const auto mapped = [ratio](QPoint p) { return (QPointF(p) * ratio).toPoint(); };
            QPixmap pixmap(lessons->size() * ratio);
            pixmap.setDevicePixelRatio(ratio);
            pixmap.fill(Qt::transparent);
            lessons->render(&pixmap, QPoint(), QRegion(), QWidget::DrawChildren);
            const QImage shot = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
            // The form around the page control is see-through; the memos and the close cross are not.
            QCOMPARE(qAlpha(shot.pixel(mapped(QPoint(450, 480)))), 0);
            const QPoint memo = lessons->memo(1)->mapTo(lessons.get(), QPoint(10, 10));
            QCOMPARE(qAlpha(shot.pixel(mapped(memo))), 255);
            // drawnParts gives rectangles covering the painted pixels. The empty area must fall
            // outside all of them and the memo inside one.
            const QList<QRect> parts = SeeThrough::drawnParts(shot);
            const auto drawn = [&parts](QPoint p) {
                return std::any_of(parts.begin(), parts.end(), [p](const QRect& r) { return r.contains(p); });
            };
            QVERIFY(!drawn(mapped(QPoint(450, 480))));
            QVERIFY(drawn(mapped(memo)));
            // Not one pixel of the key colour, in part or in whole.
            for (int y = 0; y < shot.height(); ++y) {
                for (int x = 0; x < shot.width(); ++x) {
                    const QRgb p = shot.pixel(x, y);
                    // Fails on any pixel that is not fully transparent and has red and blue above
                    // 200 with green below 60.
                    QVERIFY2(!(qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) > 200 && qAlpha(p) > 0),
                             qPrintable(QStringLiteral("%1,%2 at %3").arg(x).arg(y).arg(ratio)));
                }
            }
        }
    }

    // The mood editor's background is drawn from three skins: the top strip, a row repeated down
    // the middle (y 20 to 474 sampled) and a bottom strip starting at y 475. The key colour in the
    // skins shows as transparent in the grab.
    void backgroundStripsAreDrawnAtTheirPlaces()
    {
        auto moods = make<MoodEditor>();
        // Builds the controls without showing the window, so grab() paints them.
        moods->ensureBuilt();
        const QImage shot = moods->grab().toImage();
        const QImage top = art::skin("fo2up");
        const QImage row = art::skin("fo2");
        const QImage bottom = art::skin("fo2down");
        // The skins' key colour shows as transparent, the rest as drawn.
        const auto drawn = [](QColor c) { return c == kDialogKeyColor ? QColor(Qt::transparent) : c; };
        // Checks that the skin's pixel at 2,2 is the key colour, so the first comparison below
        // covers the transparent case.
        QCOMPARE(top.pixelColor(2, 2), kDialogKeyColor);
        // Points clear of every control.
        for (const QPoint p : {QPoint(2, 2), QPoint(190, 5)})
            QCOMPARE(shot.pixelColor(p), drawn(top.pixelColor(p)));
        for (const int y : {20, 250, 474})
            QCOMPARE(shot.pixelColor(190, y), drawn(row.pixelColor(190, 0)));
        for (const int y : {475, 494})
            QCOMPARE(shot.pixelColor(2, y), drawn(bottom.pixelColor(2, y - 475)));
    }
};

QTEST_MAIN(FrameTest)
#include "FrameTest.moc"
