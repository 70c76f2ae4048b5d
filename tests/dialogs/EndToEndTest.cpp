// From the dialogs to the widget: what a student types or picks and saves is
// what the widget shows at the refresh that follows the dialog's close.

#include "dialogs/DialogTestBase.h"

#include "common/PaintedMood.h"
#include "data/MoodMarks.h"
#include "dialogs/LessonEditor.h"
#include "dialogs/MoodComboBox.h"
#include "dialogs/MoodEditor.h"
#include "dialogs/SettingsDialog.h"
#include "dialogs/UnsavedChanges.h"
#include "doubles/FixedClock.h"
#include "io/TextCodec.h"
#include "widget/KeyLabel.h"
#include "widget/MoodImage.h"
#include "widget/WidgetDialogs.h"
#include "widget/WidgetWindow.h"

#include <QAction>
#include <QSignalSpy>

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

using namespace dayloom;

namespace {

// Types text as a keyboard would, one key press per character.
void typeText(QWidget* target, const QString& text)
{
    // Each character goes out as a press and release carrying its text, with Key_unknown, so the
    // edit inserts the character as typed, Cyrillic included, whatever the keyboard layout.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &release);
    }
}

} // namespace

// Each test builds a widget over the files written in init; the marks are shared between the
// widget and the mood editors.
class EndToEndTest : public DialogTestBase {
    Q_OBJECT

    MoodMarks marks{};
    // Owned here, and reset before any WidgetDialogs it was given goes out of scope.
    std::unique_ptr<WidgetWindow> widget;

    template <typename T>
    T* widgetControl(const char* name) const
    {
        // Returns null when the widget has no child of that type and name.
        return widget->findChild<T*>(QString::fromLatin1(name));
    }
    // The widget's refresh timer, which pausing dialogs stop while they are open and start again
    // at their close.
    QTimer* refreshTimer() const { return widgetControl<QTimer>("Timer1"); }
    // A new widget, given the program's dialogs.
    void remakeWidget(WidgetDialogs* dialogs)
    {
        // The old widget is destroyed before the new one is built, so the two never exist at once.
        widget.reset();
        widget = std::make_unique<WidgetWindow>(dayloom::DataFolder(QDir::currentPath() + '/'), marks, dialogs);
        widget->refresh();
    }

private slots:
    void init()
    {
        setUpFolder();
        // Monday 10:00: today's lessons fill the widget's upper block.
        Clock::setInstance(new FixedClock(QDateTime(QDate(2026, 12, 14), QTime(10, 0))));
        // Sample options and a position of "10 10". The mood file holds only zeros.
        writeFile("opt.dat", "255 0 0 0 16777215 0 60 0 255 0 1");
        writeFile("poz.cfg", "10 10");
        writeFile("smile.dat", "0 0 0 0");
        // All 64 lines read "старое", so every lesson slot of every day starts with the same old
        // text.
        writeFile("urok.dat", QByteArray("старое\r\n").repeated(64));
        widget = std::make_unique<WidgetWindow>(dayloom::DataFolder(QDir::currentPath() + '/'), marks);
        widget->refresh();
        // A widget built from valid files must not report anything, and its refresh timer must be
        // running.
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(" | ")));
        QVERIFY(refreshTimer()->isActive());
    }
    void cleanup()
    {
        widget.reset();
        Clock::resetInstance();
        tearDownFolder();
    }

    void typedLessonsReachTheWidgetWhenTheEditorCloses()
    {
        LessonEditor editor(dayloom::DataFolder(QDir::currentPath()), refreshTimer(), [this] { widget->refresh(); });
        QVERIFY(open(&editor));
        // Opening the editor must pause the widget's refresh.
        QVERIFY(!refreshTimer()->isActive());
        // Monday's memo shows four lines of the old table, one per lesson slot.
        QCOMPARE(editor.memo(1)->toPlainText(), QString("старое\nстарое\nстарое\nстарое"));

        QPlainTextEdit* monday = editor.memo(1);
        monday->setFocus();
        // Ctrl+A and Delete empty the memo before the two new lessons are typed on separate lines.
        QTest::keyClick(monday, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(monday, Qt::Key_Delete);
        typeText(monday, "Алгебра");
        QTest::keyClick(monday, Qt::Key_Return);
        typeText(monday, "Химия");
        QTest::mouseClick(control<QPushButton>(&editor, "Button1"), Qt::LeftButton);
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(" | ")));
        // Nothing shows before the close: the widget is paused.
        QCOMPARE(widgetControl<KeyLabel>("Label2")->caption(), QString("старое\rстарое\rстарое\rстарое"));

        // The click on Image1 at (5, 5) closes the editor; the close is what resumes the widget's
        // refresh.
        QTest::mouseClick(control<QLabel>(&editor, "Image1"), Qt::LeftButton, {}, QPoint(5, 5));
        QTRY_VERIFY(!editor.isVisible());
        // The widget's Monday label joins its four slots with CR: two typed lessons, then two
        // empty ones.
        QCOMPARE(widgetControl<KeyLabel>("Label2")->caption(), QString("Алгебра\rХимия\r\r"));
        QVERIFY(refreshTimer()->isActive());
        QVERIFY(errors.isEmpty());
    }

    void pickedPicturesReachTheWidgetWhenTheEditorCloses()
    {
        MoodEditor editor(dayloom::DataFolder(QDir::currentPath()), marks, refreshTimer(),
                          [this] { widget->refresh(); });
        QVERIFY(open(&editor));
        QCOMPARE(editor.lessonText(1), QString("старое"));
        // Selectors 1, 2 and 4 get indexes 4, 9 and 11; the widget's Image1, Image2 and Image4
        // must paint the same numbers.
        editor.selector(1)->setCurrentIndex(4);
        editor.selector(2)->setCurrentIndex(9);
        editor.selector(4)->setCurrentIndex(11);
        QTest::mouseClick(control<QPushButton>(&editor, "Button1"), Qt::LeftButton);
        editor.close();
        QVERIFY(!editor.isVisible());

        QCOMPARE(dayloom::testing::paintedMood(widgetControl<MoodImage>("Image1")), 4);
        QCOMPARE(dayloom::testing::paintedMood(widgetControl<MoodImage>("Image2")), 9);
        QCOMPARE(dayloom::testing::paintedMood(widgetControl<MoodImage>("Image4")), 11);
        // The marks are numbered from 0 while the selectors start at 1, so selector 2's index 9
        // lands in marks[1]. The untouched selector 3 leaves marks[2] at 0.
        QCOMPARE(marks[1], 9);
        QCOMPARE(marks[2], 0);
        QVERIFY(errors.isEmpty());
    }
    // A negative top typed in the settings: the file keeps what was typed,
    // the widget stands wholly on its screen, its weekday not cut off.
    void aNegativeTopTypedInTheSettingsKeepsTheWidgetOnItsScreen()
    {
        SettingsDialog settings(dayloom::DataFolder(QDir::currentPath()), refreshTimer(),
                                [this] { widget->refresh(); });
        QVERIFY(open(&settings));
        // Only the top changes, to -60; the left stays 10 from the sample position.
        control<QLineEdit>(&settings, "Edit2")->setText("-60");
        control<QPushButton>(&settings, "Button2")->click();
        settings.close();
        QTRY_VERIFY(!settings.isVisible());
        widget->refresh();
        // The file keeps the typed top, while the widget's geometry lies within the available
        // screen area and its left edge stays at 10.
        QCOMPARE(readFile("poz.cfg"), QByteArray("10 -60"));
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY2(
            area.contains(widget->geometry()),
            qPrintable(
                QString("%1,%2 %3x%4").arg(widget->x()).arg(widget->y()).arg(widget->width()).arg(widget->height())));
        QCOMPARE(widget->x(), 10);
    }

    // "Закрыть" in the tray with a dialog holding unsaved changes asks first:
    // save, drop them, or go back to the dialog.
    void quittingAsksAboutUnsavedChanges_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("edited");
        QTest::addColumn<bool>("quits");
        QTest::addColumn<QByteArray>("mondayAfter");
        // Columns: the answer given, whether Monday's memo is edited, whether the widget quits,
        // and Monday's first line in urok.dat afterwards.
        QTest::newRow("save") << "save" << true << true << QByteArray("Алгебра");
        QTest::newRow("do not save") << "discard" << true << true << QByteArray("старое");
        QTest::newRow("back") << "back" << true << false << QByteArray("старое");
        // Five lines are more than a day holds, so the save is refused with one report. The editor
        // stays open, the widget does not quit and the file is unchanged.
        QTest::newRow("a save that is refused") << "save-refused" << true << false << QByteArray("старое");
        QTest::newRow("nothing changed") << "none" << false << true << QByteArray("старое");
    }
    void quittingAsksAboutUnsavedChanges()
    {
        QFETCH(QString, answer);
        QFETCH(bool, edited);
        QFETCH(bool, quits);
        QFETCH(QByteArray, mondayAfter);
        WidgetDialogs dialogs(dayloom::DataFolder(QDir::currentPath()), marks);
        remakeWidget(&dialogs);
        widget->show();
        // N5 and N4 open Form5, the lesson editor, and Form4, the mood editor.
        widget->findChild<QAction*>("N5")->trigger();
        widget->findChild<QAction*>("N4")->trigger();
        auto* lessons = qobject_cast<LessonEditor*>(findTopLevel("Form5"));
        auto* moods = qobject_cast<MoodEditor*>(findTopLevel("Form4"));
        QVERIFY(lessons && moods);
        QTRY_VERIFY(lessons->isVisible() && moods->isVisible());
        // QTRY because each dialog loads its data only once activated.
        QTRY_COMPARE(lessons->memo(1)->toPlainText(), QString("старое\nстарое\nстарое\nстарое"));
        QTRY_COMPARE(moods->lessonText(1), QString("старое"));
        if (edited)
            lessons->memo(1)->setPlainText(answer == "save-refused" ? "1\n2\n3\n4\n5"
                                                                    : "Алгебра\nстарое\nстарое\nстарое");

        QStringList asked;
        // Records the title of every window that asks. Only the edited lesson editor, titled
        // "Занятия", may ask.
        answerSaveQuestion([&](const QString& title) {
            asked << title;
            if (answer.startsWith("save"))
                return SaveChoice::Save;
            return answer == "discard" ? SaveChoice::Discard : SaveChoice::GoBack;
        });
        QSignalSpy closed(widget.get(), &WidgetWindow::closed);
        widget->findChild<QAction*>("N1")->trigger();
        // Restores the default answer so that later closes do not reuse this row's answer.
        dropEditsOnClose();

        QCOMPARE(asked, edited ? QStringList{"Занятия"} : QStringList{});
        QCOMPARE(closed.size(), quits ? 1 : 0);
        QCOMPARE(widget->isVisible(), !quits);
        // The file is decoded and split on CR LF; its first line is Monday's first lesson.
        QCOMPARE(decodeText(readFile("urok.dat")).split("\r\n").at(0), QString::fromUtf8(mondayAfter));
        if (answer == "save-refused") {
            QCOMPARE(errors.size(), 1);
            QVERIFY(lessons->isVisible());
        } else {
            QVERIFY2(errors.isEmpty(), qPrintable(errors.join(" | ")));
        }
        lessons->hide();
        moods->hide();
        widget.reset(); // before its dialogs
    }

    // The idle widget holds no dialog: each is made at its first opening from
    // the tray, then kept, so a second opening shows the same window with
    // what the student left in it; the menu items work from the start.
    void dialogsAreMadeAtTheirFirstOpening_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<bool>("pausing");
        QTest::newRow("settings") << "param1"
                                  << "Form2" << true;
        QTest::newRow("about box") << "N2"
                                   << "Form3" << false;
        QTest::newRow("mood marks") << "N4"
                                    << "Form4" << true;
        QTest::newRow("lessons") << "N5"
                                 << "Form5" << true;
        QTest::newRow("bell times") << "bellsAction"
                                    << "bellTimesDialog" << true;
    }
    void dialogsAreMadeAtTheirFirstOpening()
    {
        QFETCH(QString, action);
        QFETCH(QString, dialog);
        QFETCH(bool, pausing);
        // Latin-1 bytes for findTopLevel, which takes a C string.
        const QByteArray name = dialog.toLatin1();
        {
            // The inner scope destroys the dialogs, and the dialog windows with them, before the
            // widget is remade without any.
            WidgetDialogs dialogs(dayloom::DataFolder(QDir::currentPath()), marks);
            remakeWidget(&dialogs);
            widget->show();
            // Before the first trigger no dialog window exists.
            for (const char* any : {"Form2", "Form3", "Form4", "Form5", "bellTimesDialog"})
                QVERIFY2(!findTopLevel(any), any);
            auto* chosen = widget->findChild<QAction*>(action);
            QVERIFY(chosen && chosen->isEnabled());
            chosen->trigger();
            QWidget* first = findTopLevel(name.constData());
            QVERIFY(first);
            QTRY_VERIFY(first->isVisible());
            // While shown, a pausing dialog has stopped the refresh timer; the about box leaves it
            // running.
            QCOMPARE(refreshTimer()->isActive(), !pausing);
            first->close();
            QTRY_VERIFY(!first->isVisible());
            QVERIFY(refreshTimer()->isActive());

            chosen->trigger();
            QTRY_VERIFY(first->isVisible());
            // The second trigger shows the same object, and exactly one top-level window carries
            // that name.
            QCOMPARE(findTopLevel(name.constData()), first);
            int same = 0;
            for (QWidget* w : QApplication::topLevelWidgets())
                same += w->objectName() == dialog;
            QCOMPARE(same, 1);
            first->close();
            QTRY_VERIFY(!first->isVisible());
            QVERIFY2(errors.isEmpty(), qPrintable(errors.join(" | ")));
            widget.reset(); // before its dialogs
        }
        // Gone with the set of dialogs; a widget without them does not open it.
        remakeWidget(nullptr);
        QVERIFY(!findTopLevel(name.constData()));
        // The action still exists but is disabled when the widget has no dialogs.
        QVERIFY(!widget->findChild<QAction*>(action)->isEnabled());
    }

private:
    // Returns the first top-level widget whose object name matches, or null when none does.
    static QWidget* findTopLevel(const char* name)
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QLatin1String(name))
                return w;
        }
        return nullptr;
    }
};

QTEST_MAIN(EndToEndTest)
#include "EndToEndTest.moc"
