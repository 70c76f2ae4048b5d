// The settings dialog: load with its clamping, the save exactly as the
// controls stand, the colour choosers, the position edits and their arrows,
// and the autostart choice acting through the load.

#include "dialogs/DialogTestBase.h"

#include "dialogs/RadioGroup.h"
#include "dialogs/SettingsDialog.h"
#include "dialogs/UpDownArrows.h"
#include "platform/Platform.h"
#include "ui/Colors.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

using namespace dayloom;

// Each test slot gets a fresh data folder and a freshly built dialog from init, and cleanup
// destroys both afterwards. Tests write opt.dat, poz.cfg and nedelya.dat as plain text, then drive
// the dialog through its controls, looked up by object name. Button2 saves and Button3 loads. In
// opt.dat, the first six fields are the colours, followed by the interval (Edit3), the week
// (RadioGroup1), the opacity (ScrollBar1), the weekend (RadioGroup2) and autostart (RadioGroup3).
// poz.cfg holds X and Y (Edit1, Edit2).
class SettingsTest : public DialogTestBase {
    Q_OBJECT

    std::unique_ptr<SettingsDialog> dialog;

    // The six colours the dialog holds, system colours included: what a save
    // writes when there are no files to keep values from (nor to show after it).
    QStringList savedColours()
    {
        // A save keeps field values that changed in the files since the last load, so both files
        // go first. Otherwise the written colours could come from disk rather than from the
        // dialog.
        QFile::remove("opt.dat");
        QFile::remove("poz.cfg");
        control<QPushButton>(&*dialog, "Button2")->click();
        // Only the first six space-separated fields are the colours. The interval, week, opacity,
        // weekend and autostart fields after them are cut off by mid.
        return QString::fromLatin1(readFile("opt.dat")).split(' ').mid(0, 6);
    }

    // Answers the colour chooser that is about to open.
    static void answerChooser(const QColor& pick, bool confirm, QColor* shownWith = nullptr)
    {
        // chooseColour blocks in the chooser's modal loop, so the answer must be queued before the
        // call. A zero-delay shot fires once that loop is running. The lambda captures by copy, so
        // shownWith must point at a variable that outlives the chooser, as the callers' locals do.
        QTimer::singleShot(0, [=] {
            QColorDialog* chooser = nullptr;
            // QTRY_VERIFY polls until a QColorDialog is the active modal widget, in case the shot
            // fires before the chooser is shown.
            QTRY_VERIFY((chooser = qobject_cast<QColorDialog*>(QApplication::activeModalWidget())));
            if (shownWith)
                *shownWith = chooser->currentColor();
            chooser->setCurrentColor(pick);
            // Accept makes the pick take effect, and reject is a cancel, which the tests expect to
            // leave the colour as it was.
            confirm ? chooser->accept() : chooser->reject();
        });
    }

private slots:
    // Runs before every test slot, so each test starts with no files of its own and the dialog's
    // design values.
    void init()
    {
        setUpFolder();
        // The dialog reads and writes relative to the current folder set up just before. The
        // trailing lambda is an empty callback.
        dialog = std::make_unique<SettingsDialog>(dayloom::DataFolder(QDir::currentPath()), &widgetTimer, [] {});
        // Builds the controls now, so tests that never open the dialog can still look them up by
        // name.
        dialog->ensureBuilt();
    }
    void cleanup()
    {
        // The dialog goes before the folder is torn down, so nothing it holds refers to a removed
        // folder.
        dialog.reset();
        tearDownFolder();
    }

    void startsWithItsDesignValues()
    {
        // Before any load, the caption still shows its design text. A successful load replaces it,
        // as the next test shows.
        QCOMPARE(control<QLabel>(&*dialog, "Label8")->text(), QString("ккк"));
        QCOMPARE(control<QLineEdit>(&*dialog, "Edit3")->text(), QString("100"));
        QCOMPARE(control<RadioGroup>(&*dialog, "RadioGroup1")->itemIndex(), 0);
        QCOMPARE(control<RadioGroup>(&*dialog, "RadioGroup2")->itemIndex(), 0);
        QCOMPARE(control<RadioGroup>(&*dialog, "RadioGroup3")->itemIndex(), 0);
        QCOMPARE(control<QLabel>(&*dialog, "Label1")->geometry(), QRect(23, 14, 112, 20));
        QCOMPARE(control<QLineEdit>(&*dialog, "Edit1")->geometry(), QRect(29, 418, 33, 21));
        QCOMPARE(dialog->toolTip(), QString("Закрыть"));
        // With no files and no load, every colour is saved with the same stored code that the
        // dialog starts with.
        QCOMPARE(savedColours(), QStringList(6, "-2147483640"));
    }

    void loadShowsTheFilesAndSaveWritesThemBack()
    {
        // Fields in order: six colours, interval 250, week 1, opacity 200, weekend 1, autostart 1.
        const QByteArray options = "255 16711680 -2147483640 65280 0 -2147483633 250 1 200 1 1";
        writeFile("opt.dat", options);
        writeFile("poz.cfg", "737 335");
        QVERIFY(open(dialog.get()));
        QVERIFY(errors.isEmpty());
        // Colour values keep red in the low byte. 255 is (255,0,0), and 16711680 = 255<<16 is
        // (0,0,255).
        QCOMPARE(control<QLabel>(&*dialog, "Label1")->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        QCOMPARE(control<QLabel>(&*dialog, "Label7")->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        QCOMPARE(control<QLabel>(&*dialog, "Label8")->text(), QString("Интервал\nобновления\n(Реком.>100)"));
        QCOMPARE(control<QLineEdit>(&*dialog, "Edit3")->text(), QString("250"));
        QCOMPARE(control<RadioGroup>(&*dialog, "RadioGroup1")->itemIndex(), 1);
        QCOMPARE(control<QScrollBar>(&*dialog, "ScrollBar1")->value(), 200);
        QCOMPARE(control<RadioGroup>(&*dialog, "RadioGroup2")->itemIndex(), 1);
        QCOMPARE(control<RadioGroup>(&*dialog, "RadioGroup3")->itemIndex(), 1);
        QCOMPARE(control<QLineEdit>(&*dialog, "Edit1")->text(), QString("737"));
        QCOMPARE(control<QLineEdit>(&*dialog, "Edit2")->text(), QString("335"));
        // The stored codes come back unchanged, including the negative ones, so a load followed by
        // a save does not turn a system colour into a fixed RGB value.
        QCOMPARE(savedColours(), QString(options).split(' ').mid(0, 6));

        QFile::remove("opt.dat");
        QFile::remove("poz.cfg");
        control<QPushButton>(&*dialog, "Button2")->click();
        // The second save writes byte for byte what was loaded, with no files left to merge from.
        QCOMPARE(readFile("opt.dat"), options);
        QCOMPARE(readFile("poz.cfg"), QByteArray("737 335"));
    }

    void weekFileDecidesTheWeekShownAndASaveReanchorsIt()
    {
        const QByteArray options = "255 16711680 -2147483640 65280 0 -2147483633 250 1 200 1 1"; // stored week: second
        // 2026-12-15 is a Tuesday, so the Monday of its week is 2026-12-14 and 2026-11-30 is the
        // Monday two weeks before.
        setNow(QDateTime(QDate(2026, 12, 15), QTime(9, 0)));                                     // a Tuesday
        writeFile("opt.dat", options);
        writeFile("poz.cfg", "737 335");
        auto* week = control<RadioGroup>(&*dialog, "RadioGroup1");

        // Without the file the stored week holds and a save makes none.
        QVERIFY(open(dialog.get()));
        QCOMPARE(week->itemIndex(), 1);
        control<QPushButton>(&*dialog, "Button2")->click();
        // nedelya.dat was never written in this test, so the check is that the save did not create
        // it.
        QCOMPARE(readFile("nedelya.dat"), QByteArray("<missing>"));
        dialog->close();

        // Two weeks after a first week: the first again.
        writeFile("nedelya.dat", "2026-11-30 0\r\n");
        QVERIFY(open(dialog.get()));
        QVERIFY(errors.isEmpty());
        // The file names the first week for 2026-11-30. Two whole weeks later the parity is the
        // same, so the first week is shown even though opt.dat stores the second.
        QCOMPARE(week->itemIndex(), 0);
        week->setItemIndex(1);
        control<QPushButton>(&*dialog, "Button2")->click();
        QVERIFY(errors.isEmpty());
        // The save anchors the chosen week to this week's Monday, 2026-12-14.
        QCOMPARE(readFile("nedelya.dat"), QByteArray("2026-12-14 1\r\n"));
        // opt.dat is written as loaded, because the week chosen, 1, is also the one it already
        // stored.
        QCOMPARE(readFile("opt.dat"), options);
        dialog->close();

        // A malformed file is reported; everything else is loaded all the same.
        writeFile("nedelya.dat", "2026-12-15 0\r\n");
        // opt.dat now stores week 0, so after the rejected nedelya.dat the week shown below comes
        // from opt.dat.
        writeFile("opt.dat", "255 16711680 -2147483640 65280 0 -2147483633 250 0 200 1 1");
        QVERIFY(open(dialog.get()));
        // This line gives a Tuesday rather than a Monday. The load reports the problem once and
        // names the file and line.
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0].contains("nedelya.dat\", line 1"), qPrintable(errors[0]));
        QCOMPARE(week->itemIndex(), 0);
        // poz.cfg is still read after the week file is rejected.
        QCOMPARE(control<QLineEdit>(&*dialog, "Edit1")->text(), QString("737"));
    }

    void loadClampsAndSaveWritesWhatIsShown()
    {
        // Week 5 and opacity 300 are out of range, weekend -3 is negative, and autostart is 0, the
        // first item. poz.cfg holds only X.
        writeFile("opt.dat", "1 2 3 4 5 6 7 5 300 -3 0");
        writeFile("poz.cfg", "1");
        QVERIFY(open(dialog.get()));
        // Week 5 shows as the second item and opacity 300 as 255. These are the clamped values
        // checked here.
        QCOMPARE(control<RadioGroup>(&*dialog, "RadioGroup1")->itemIndex(), 1);
        QCOMPARE(control<QScrollBar>(&*dialog, "ScrollBar1")->value(), 255);
        // A negative weekend leaves the group with no selection (index -1), rather than the
        // nearest item.
        QCOMPARE(control<RadioGroup>(&*dialog, "RadioGroup2")->itemIndex(), -1);
        QVERIFY(!control<RadioGroup>(&*dialog, "RadioGroup2")->button(0)->isChecked());
        QVERIFY(!control<RadioGroup>(&*dialog, "RadioGroup2")->button(1)->isChecked());
        // An empty interval is still saved, as an empty field, which produces the double blank in
        // the expected opt.dat below.
        control<QLineEdit>(&*dialog, "Edit3")->clear();
        control<QLineEdit>(&*dialog, "Edit1")->setText("2500");
        control<QLineEdit>(&*dialog, "Edit2")->setText("-40");
        control<QPushButton>(&*dialog, "Button2")->click();
        // Autostart "Да" is saved; a platform without a registration says so.
        QCOMPARE(errors, autostartLocation().isEmpty()
                             ? QStringList{"Сохранено, но автозапуск на этой системе недоступен."}
                             : QStringList());
        // Each field is written as the controls now stand. The empty interval, the clamped week 1
        // and opacity 255, and weekend -1 are written in place of what the file held.
        QCOMPARE(readFile("opt.dat"), QByteArray("1 2 3 4 5 6  1 255 -1 0"));
        // Position values outside the screen are written as typed, with no clamping at save.
        QCOMPARE(readFile("poz.cfg"), QByteArray("2500 -40"));
    }

    void aMissingOrBadFileStopsTheLoadWhereItFails()
    {
        // No files exist, so the load fails at its first read. The caption keeps its design text
        // and Edit1 shows 0.
        QVERIFY(open(dialog.get()));
        QCOMPARE(firstLines(errors), QStringList{"File not found"});
        QCOMPARE(control<QLabel>(&*dialog, "Label8")->text(), QString("ккк"));
        QCOMPARE(control<QLineEdit>(&*dialog, "Edit1")->text(), QString("0"));

        errors.clear();
        // The opacity field is not a number. The fields before it are applied and the ones after
        // it are not.
        writeFile("opt.dat", "1 2 3 4 5 6 42 1 abc 1 1");
        writeFile("poz.cfg", "5 6");
        control<QPushButton>(&*dialog, "Button3")->click();
        QCOMPARE(firstLines(errors), QStringList{"Invalid numeric input"});
        QCOMPARE(control<QLineEdit>(&*dialog, "Edit3")->text(), QString("42"));
        QCOMPARE(control<RadioGroup>(&*dialog, "RadioGroup1")->itemIndex(), 1);
        // Opacity stays 0 and the weekend keeps its earlier index 0, so the load stopped at "abc".
        QCOMPARE(control<QScrollBar>(&*dialog, "ScrollBar1")->value(), 0);
        QCOMPARE(control<RadioGroup>(&*dialog, "RadioGroup2")->itemIndex(), 0);
        // poz.cfg holds "5 6", yet Edit1 stays 0, so poz.cfg is not read once opt.dat has failed.
        QCOMPARE(control<QLineEdit>(&*dialog, "Edit1")->text(), QString("0"));
        // The sixth colour, 6, was taken in before the failing field.
        QCOMPARE(savedColours().value(5), QString("6"));

        errors.clear();
        writeFile("opt.dat", "1 2 3 4 5 6 42 1 9 1 0");
        QFile::remove("poz.cfg");
        control<QPushButton>(&*dialog, "Button3")->click();
        // opt.dat now loads fully (opacity 9 below), and only the missing poz.cfg fails. Edit1
        // again shows 0.
        QCOMPARE(firstLines(errors), QStringList{"File not found"});
        QCOMPARE(control<QScrollBar>(&*dialog, "ScrollBar1")->value(), 9);
        QCOMPARE(control<QLineEdit>(&*dialog, "Edit1")->text(), QString("0"));
    }

    void aFailedOptionsSaveWritesNoPosition()
    {
        // A folder named opt.dat makes the options write fail.
        QVERIFY(QDir().mkdir("opt.dat"));
        control<QPushButton>(&*dialog, "Button2")->click();
        QCOMPARE(firstLines(errors), QStringList{"File access denied"});
        // The options file is written first, and its failure stops the save before poz.cfg is
        // created.
        QVERIFY(!QFile::exists("poz.cfg"));
    }

    void aFolderInPlaceOfAFileIsAccessDenied()
    {
        QVERIFY(QDir().mkdir("opt.dat"));
        // A folder named opt.dat cannot be read as the file, and it is reported as access denied
        // rather than as not found.
        QVERIFY(open(dialog.get()));
        QCOMPARE(firstLines(errors), QStringList{"File access denied"});

        errors.clear();
        QVERIFY(QDir().rmdir("opt.dat"));
        writeFile("opt.dat", "1 2 3 4 5 6 7 0 200 0 0");
        QVERIFY(QDir().mkdir("poz.cfg"));
        control<QPushButton>(&*dialog, "Button3")->click();
        QCOMPARE(firstLines(errors), QStringList{"File access denied"});
        // opt.dat loaded its opacity 200 before the folder named poz.cfg failed.
        QCOMPARE(control<QScrollBar>(&*dialog, "ScrollBar1")->value(), 200);
    }

    void aByteOrderMarkIsSkipped()
    {
        // A UTF-8 byte order mark at the start of either file must not spoil its first number.
        writeFile("opt.dat", "\xef\xbb\xbf"
                             "1 2 3 4 5 6 250 1 200 1 0");
        writeFile("poz.cfg", "\xef\xbb\xbf"
                             "737 335");
        QVERIFY(open(dialog.get()));
        QVERIFY(errors.isEmpty());
        QCOMPARE(control<QLineEdit>(&*dialog, "Edit3")->text(), QString("250"));
        QCOMPARE(control<QLineEdit>(&*dialog, "Edit1")->text(), QString("737"));
        // The first colour reads as 1, not as a failed number, behind the mark.
        QCOMPARE(savedColours().value(0), QString("1"));
    }

    void coloursChosenOrCancelled()
    {
        writeFile("opt.dat", "255 16711680 -2147483640 65280 0 -2147483633 250 1 200 1 1");
        writeFile("poz.cfg", "737 335");
        QVERIFY(open(dialog.get()));
        // The chooser opens at the colour shown; a cancel changes nothing.
        QColor shownWith;
        // The answer is queued first because chooseColour blocks until the chooser closes.
        answerChooser(Qt::green, false, &shownWith);
        dialog->chooseColour(0);
        // The chooser opens at the colour shown by the first caption, (255,0,0).
        QCOMPARE(shownWith, QColor(255, 0, 0));
        // A cancelled choice leaves the dialog's state as it was loaded.
        QVERIFY(!dialog->hasUnsavedChanges());
        QCOMPARE(savedColours().value(0), QString("255"));
        // A system colour opens at what it looks like now, and stays a system colour on cancel.
        answerChooser(Qt::green, false, &shownWith);
        dialog->chooseColour(2);
        // colorFromStored turns the stored system code into its current colour, which is what the
        // chooser is expected to start with.
        QCOMPARE(shownWith, colorFromStored(kWindowTextColor));
        // After the cancel, the stored system code, not a resolved RGB, is what a save would
        // write.
        QCOMPARE(savedColours().value(2), QString::number(kWindowTextColor));

        answerChooser(QColor(10, 20, 30), true);
        dialog->chooseColour(1);
        // An accepted pick repaints the caption at once.
        QCOMPARE(control<QLabel>(&*dialog, "Label7")->palette().color(QPalette::WindowText), QColor(10, 20, 30));
        answerChooser(Qt::green, false, &shownWith);
        dialog->chooseColour(1);
        // Reopening shows the picked colour, so the pick is held before any save.
        QCOMPARE(shownWith, QColor(10, 20, 30));
        // 10 | 20<<8 | 30<<16 = 10 + 5120 + 1966080 = 1971210, the value expected in opt.dat
        // below.
        QCOMPARE(savedColours().value(1), QString::number(10 | 20 << 8 | 30 << 16));

        control<QPushButton>(&*dialog, "Button2")->click();
        QCOMPARE(errors, QStringList());
        // Only the second colour differs from what was loaded.
        QCOMPARE(readFile("opt.dat"), QByteArray("255 1971210 -2147483640 65280 0 -2147483633 250 1 200 1 1"));
    }

    void aColourLabelOpensItsChooserOnAClickOnly()
    {
        QVERIFY(open(dialog.get()));
        int opened = 0;
        // A repeating timer rejects any chooser that shows up and counts it, so a wrongly opened
        // chooser cannot hang the test.
        QTimer closer;
        connect(&closer, &QTimer::timeout, [&] {
            if (auto* chooser = qobject_cast<QColorDialog*>(QApplication::activeModalWidget())) {
                ++opened;
                chooser->reject();
            }
        });
        closer.start(10);
        QTest::mousePress(control<QLabel>(&*dialog, "Label7"), Qt::LeftButton, {}, QPoint(5, 5));
        // Press inside and release outside the caption counts as no click.
        QTest::mouseRelease(control<QLabel>(&*dialog, "Label7"), Qt::LeftButton, {},
                            QPoint(5, 200)); // let go elsewhere
        // The timer has had no event loop run since the press, but a chooser opened by the release
        // would be modal and would count here through its own loop.
        QCOMPARE(opened, 0);
        QTest::mouseClick(control<QLabel>(&*dialog, "Label7"), Qt::LeftButton, {}, QPoint(5, 5));
        // A press and release at the same point inside the caption opens the chooser exactly once.
        QCOMPARE(opened, 1);
    }

    // Each row gives an X, a Y and the single message expected when the save is refused.
    void aPositionThatIsNoIntegerIsRefusedAtSave_data()
    {
        QTest::addColumn<QString>("x");
        QTest::addColumn<QString>("y");
        QTest::addColumn<QString>("says");
        QTest::newRow("empty X") << ""
                                 << "335"
                                 << "Настройки не сохранены: поле X позиции пустое. Впишите число.";
        QTest::newRow("blank Y") << "737"
                                 << "  "
                                 << "Настройки не сохранены: поле Y позиции пустое. Впишите число.";
        QTest::newRow("letters") << "x1"
                                 << "335"
                                 << "Настройки не сохранены: в поле X позиции «x1» — не целое число.";
        QTest::newRow("two numbers") << "737"
                                     << "3 35"
                                     << "Настройки не сохранены: в поле Y позиции «3 35» — не целое число.";
        // 2147483648 is one past the largest 32-bit signed int, so it is refused as not an integer
        // rather than wrapping.
        QTest::newRow("too large") << "2147483648"
                                   << "335"
                                   << "Настройки не сохранены: в поле X позиции «2147483648» — не целое число.";
        // The middle character is a Cyrillic letter, not a digit.
        QTest::newRow("cyrillic") << "7З7"
                                  << "335"
                                  << "Настройки не сохранены: в поле X позиции «7З7» — не целое число.";
    }
    void aPositionThatIsNoIntegerIsRefusedAtSave()
    {
        QFETCH(QString, x);
        QFETCH(QString, y);
        QFETCH(QString, says);
        const QByteArray options = "255 16711680 -2147483640 65280 0 -2147483633 250 1 200 1 1";
        writeFile("opt.dat", options);
        writeFile("poz.cfg", "737 335");
        QVERIFY(open(dialog.get()));
        // No box while typing: clearing a field to type anew is no error.
        control<QLineEdit>(&*dialog, "Edit1")->setText(x);
        control<QLineEdit>(&*dialog, "Edit2")->setText(y);
        // The opacity changes too, so the check below also shows a refused save writes none of the
        // other changes.
        control<QScrollBar>(&*dialog, "ScrollBar1")->setValue(100);
        // Setting text is no save, so nothing is reported yet.
        QCOMPARE(errors, QStringList());
        // saveChanges returns false and reports one message naming the first bad field.
        QVERIFY(!dialog->saveChanges());
        QCOMPARE(errors, QStringList{says});
        // Nothing written, nothing taken back in the dialog.
        QCOMPARE(readFile("opt.dat"), options);
        QCOMPARE(readFile("poz.cfg"), QByteArray("737 335"));
        QCOMPARE(control<QLineEdit>(&*dialog, "Edit1")->text(), x);
        // The typed values and the opacity stay unsaved, so a later save can still write them once
        // corrected.
        QVERIFY(dialog->hasUnsavedChanges());
    }

    void aTypedPositionIsSavedAsAPlainNumber()
    {
        writeFile("opt.dat", "1 2 3 4 5 6 7 0 0 0 1");
        writeFile("poz.cfg", "737 335");
        QVERIFY(open(dialog.get()));
        // Blanks and a leading zero are accepted.
        control<QLineEdit>(&*dialog, "Edit1")->setText(" -0120 ");
        QVERIFY(dialog->saveChanges());
        // The number is written in its plain form, -120, not as typed.
        QCOMPARE(readFile("poz.cfg"), QByteArray("-120 335"));
        // The edit is rewritten to the plain form after the save, and the state is then saved.
        QCOMPARE(control<QLineEdit>(&*dialog, "Edit1")->text(), QString("-120"));
        QVERIFY(!dialog->hasUnsavedChanges());
    }

    void arrowsStepWithinTheirRange()
    {
        writeFile("opt.dat", "1 2 3 4 5 6 7 0 0 0 1");
        writeFile("poz.cfg", "1 2");
        QVERIFY(open(dialog.get()));
        // The whole desktop, whatever its size.
        const QRect desktop = dialog->screen()->virtualGeometry();
        // Starts one below the right edge of the whole virtual desktop.
        control<QLineEdit>(&*dialog, "Edit1")->setText(QString::number(desktop.right() - 1));
        // UpDown2 steps Edit1. The second click would pass the right edge and is held at it.
        control<QToolButton>(control<UpDownArrows>(&*dialog, "UpDown2"), "increase")->click();
        control<QToolButton>(control<UpDownArrows>(&*dialog, "UpDown2"), "increase")->click();
        QCOMPARE(control<QLineEdit>(&*dialog, "Edit1")->text(), QString::number(desktop.right()));
        control<QLineEdit>(&*dialog, "Edit2")->setText(QString::number(desktop.top() + 1));
        // The Down key in Edit2 steps Y down, and the second press is held at the top edge.
        QTest::keyClick(control<QLineEdit>(&*dialog, "Edit2"), Qt::Key_Down);
        QTest::keyClick(control<QLineEdit>(&*dialog, "Edit2"), Qt::Key_Down);
        QCOMPARE(control<QLineEdit>(&*dialog, "Edit2")->text(), QString::number(desktop.top()));
        // Up leaves the limit again, one step per press.
        QTest::keyClick(control<QLineEdit>(&*dialog, "Edit2"), Qt::Key_Up);
        QCOMPARE(control<QLineEdit>(&*dialog, "Edit2")->text(), QString::number(desktop.top() + 1));
        control<QLineEdit>(&*dialog, "Edit1")->setText(QString::number(desktop.left() + 150));
        // Decrease steps by one, from left+150 to left+149.
        control<QToolButton>(control<UpDownArrows>(&*dialog, "UpDown2"), "decrease")->click();
        QCOMPARE(control<QLineEdit>(&*dialog, "Edit1")->text(), QString::number(desktop.left() + 149));
        QVERIFY(errors.isEmpty());

        // A monitor left of the first one gives the desktop negative places;
        // the arrows step into them.
        QLineEdit edit;
        // Made with a range of 0..2000, then given a range that starts below zero.
        UpDownArrows arrows(Qt::Horizontal, &edit, 0, 2000, nullptr);
        arrows.setRange(-1024, 1279);
        edit.setText("-1023");
        // From -1023, the second step stops at the new lower limit of -1024.
        arrows.step(-1);
        arrows.step(-1);
        QCOMPARE(edit.text(), QString("-1024"));
        edit.setText("1");
        // Stepping down from 1 passes through 0 into negatives, to -1.
        arrows.step(-1);
        arrows.step(-1);
        QCOMPARE(edit.text(), QString("-1"));
    }

    void autostartFollowsTheSavedChoiceOnly()
    {
        const QString entry = autostartLocation();
        if (entry.isEmpty())
            QSKIP("this platform has no registration to start with the session");
        // The entry lies inside the configuration home, which the failing-entry test below relies
        // on.
        QVERIFY(entry.startsWith(configHome()));
        // Item 0 of RadioGroup3 is "yes", and the last opt.dat field 0 stores it.
        const auto save = [this] { control<QPushButton>(&*dialog, "Button2")->click(); };
        const auto choose = [this](int item) { control<RadioGroup>(&*dialog, "RadioGroup3")->button(item)->click(); };

        // Stored "yes" with no entry (a copied folder): opening makes none, a save does.
        writeFile("opt.dat", "1 2 3 4 5 6 7 0 0 0 0");
        writeFile("poz.cfg", "1 2");
        QVERIFY(open(dialog.get()));
        // Loading a stored "yes" does not create the entry.
        QVERIFY(!QFile::exists(entry));
        save();
        QVERIFY(QFile::exists(entry));
        // Only a save with "yes" writes the entry.
        QVERIFY(readFile(entry).contains("Dayloom\" Dayloom\n"));

        // Choosing alone writes or removes nothing; closing unsaved leaves it as saved.
        choose(1);
        // Choosing "no" without a save leaves the entry in place.
        QVERIFY(QFile::exists(entry));
        dialog->close();
        QVERIFY(open(dialog.get()));
        // The reopened dialog shows the saved "yes", and the unsaved choice is gone.
        QCOMPARE(control<RadioGroup>(&*dialog, "RadioGroup3")->itemIndex(), 0);
        QVERIFY(QFile::exists(entry));
        choose(1);
        save();
        // Saving "no" removes the entry and stores 1 as the last field.
        QVERIFY(!QFile::exists(entry));
        QVERIFY(readFile("opt.dat").endsWith(" 1"));

        // "Yes" chosen and closed without a save: the next opening removes nothing it did not make.
        choose(0);
        QVERIFY(!QFile::exists(entry));
        dialog->close();
        QVERIFY(open(dialog.get()));
        // Reopening after an unsaved "yes" shows the saved "no" and leaves no entry.
        QCOMPARE(control<RadioGroup>(&*dialog, "RadioGroup3")->itemIndex(), 1);
        QVERIFY(!QFile::exists(entry));

        // Loads never act on it, whatever they select; a save with "yes" always writes it anew.
        writeFile("opt.dat", "1 2 3 4 5 6 7 0 0 0 0");
        // A load that selects "yes" creates no entry.
        control<QPushButton>(&*dialog, "Button3")->click();
        QVERIFY(!QFile::exists(entry));
        save();
        QVERIFY(QFile::exists(entry));
        // Removed behind the dialog's back, the entry is made again by the next save with "yes",
        // though nothing in the dialog changed.
        QFile::remove(entry);
        save();
        QVERIFY(QFile::exists(entry));
        writeFile("opt.dat", "1 2 3 4 5 6 7 0 0 0 -1");
        control<QPushButton>(&*dialog, "Button3")->click();
        // A negative autostart field selects no item.
        QCOMPARE(control<RadioGroup>(&*dialog, "RadioGroup3")->itemIndex(), -1);
        save(); // nothing chosen: the entry is left as it is
        QVERIFY(QFile::exists(entry));
        QVERIFY(errors.isEmpty());
    }

    void anEntryThatCannotBeMadeStopsTheSave()
    {
        if (autostartLocation().isEmpty())
            QSKIP("this platform has no registration to start with the session");
        writeFile("opt.dat", "1 2 3 4 5 6 7 0 0 0 1");
        writeFile("poz.cfg", "5 6");
        QVERIFY(open(dialog.get()));
        // A plain file in place of the configuration home means the entry's folder cannot be
        // created.
        writeFile(configHome(), "x"); // no folder for the entry can be made
        control<RadioGroup>(&*dialog, "RadioGroup3")->button(0)->click();
        control<QLineEdit>(&*dialog, "Edit1")->setText("7");
        QVERIFY(errors.isEmpty());
        // The failed entry stops the whole save. The one message names the entry's path, and
        // neither file is written.
        QVERIFY(!dialog->saveChanges());
        QCOMPARE(errors.size(), 1);
        QVERIFY(errors[0].contains(autostartLocation()));
        QCOMPARE(readFile("opt.dat"), QByteArray("1 2 3 4 5 6 7 0 0 0 1"));
        QCOMPARE(readFile("poz.cfg"), QByteArray("5 6"));
        // The autostart choice and the typed X stay unsaved.
        QVERIFY(dialog->hasUnsavedChanges());
    }

    void aSaveKeepsWhatChangedInTheFilesMeanwhile()
    {
        // Opened; the widget dragged in move mode and the interval set by
        // hand; then the opacity changed here and saved.
        writeFile("opt.dat", "255 16711680 -2147483640 65280 0 -2147483633 250 0 200 0 1");
        writeFile("poz.cfg", "737 335");
        QVERIFY(open(dialog.get()));
        // Both files change after the load, as another part of the program writing them would do.
        writeFile("poz.cfg", "262 145");
        writeFile("opt.dat", "255 16711680 -2147483640 65280 0 -2147483633 90 0 200 0 1");
        // Only the opacity is changed in the dialog.
        control<QScrollBar>(&*dialog, "ScrollBar1")->setValue(120);
        QVERIFY(dialog->hasUnsavedChanges());
        QVERIFY(dialog->saveChanges());
        QCOMPARE(errors, QStringList());
        // The save keeps interval 90 from the file and writes only the changed opacity, 120.
        QCOMPARE(readFile("opt.dat"), QByteArray("255 16711680 -2147483640 65280 0 -2147483633 90 0 120 0 1"));
        // The position was not edited, so the file's new place stays.
        QCOMPARE(readFile("poz.cfg"), QByteArray("262 145"));
        // The dialog shows what is stored now.
        QCOMPARE(control<QLineEdit>(&*dialog, "Edit1")->text(), QString("262"));
        QCOMPARE(control<QLineEdit>(&*dialog, "Edit3")->text(), QString("90"));
        QVERIFY(!dialog->hasUnsavedChanges());
    }

    void aSaveNamesTheEditsTheFilesChangedAfterward()
    {
        writeFile("opt.dat", "1 2 3 4 5 6 7 0 200 0 1");
        writeFile("poz.cfg", "5 6");
        QVERIFY(open(dialog.get()));
        // Interval and X are edited here, and the files change both afterwards.
        control<QLineEdit>(&*dialog, "Edit3")->setText("77");
        control<QLineEdit>(&*dialog, "Edit1")->setText("40");
        control<QScrollBar>(&*dialog, "ScrollBar1")->setValue(100);
        writeFile("opt.dat", "1 2 3 4 5 6 90 0 200 0 1");
        writeFile("poz.cfg", "262 6");
        // The save still succeeds, and it reports what it left as in the file rather than failing.
        QVERIFY(dialog->saveChanges());
        // Named in file order, in the student's language.
        QCOMPARE(errors, QStringList{"Сохранено. Оставлено как в файле, потому что там изменилось после вашей правки: "
                                     "интервал обновления, позиция X."});
        // The file's interval 90 wins over the edit 77. The opacity 100, changed only here, is
        // written.
        QCOMPARE(readFile("opt.dat"), QByteArray("1 2 3 4 5 6 90 0 100 0 1"));
        // X 262 from the file wins over the typed 40. Y did not change on either side and stays 6.
        QCOMPARE(readFile("poz.cfg"), QByteArray("262 6"));
    }

    void aPositionTypedBeforeTheWidgetWasDraggedIsNotWritten()
    {
        writeFile("opt.dat", "1 2 3 4 5 6 7 0 0 0 1");
        writeFile("poz.cfg", "737 335");
        QVERIFY(open(dialog.get()));
        // X is typed first and poz.cfg changes afterwards, so the file's newer value wins.
        control<QLineEdit>(&*dialog, "Edit1")->setText("800");
        writeFile("poz.cfg", "262 145"); // dragged afterwards
        QVERIFY(dialog->saveChanges());
        QCOMPARE(readFile("poz.cfg"), QByteArray("262 145"));
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0].contains("позиция X"), qPrintable(errors[0]));
        // The edit is refreshed to the file's 262 after the save.
        QCOMPARE(control<QLineEdit>(&*dialog, "Edit1")->text(), QString("262"));

        // Typed after the drag: that is the student's place; the other value stays the dragged one.
        errors.clear();
        // This edit comes after the save that saw the drag, so the typed value is the newer one.
        control<QLineEdit>(&*dialog, "Edit1")->setText("300");
        QVERIFY(dialog->saveChanges());
        QCOMPARE(errors, QStringList());
        // Y is not edited and keeps the dragged 145.
        QCOMPARE(readFile("poz.cfg"), QByteArray("300 145"));
    }

    void unsavedChangesAreTold()
    {
        writeFile("opt.dat", "1 2 3 4 5 6 7 0 0 0 1");
        writeFile("poz.cfg", "737 335");
        QVERIFY(open(dialog.get()));
        QVERIFY(!dialog->hasUnsavedChanges());
        // Changes are counted against the values last loaded or saved, not by a flag set on any
        // edit.
        control<QLineEdit>(&*dialog, "Edit3")->setText("70");
        QVERIFY(dialog->hasUnsavedChanges());
        control<QLineEdit>(&*dialog, "Edit3")->setText("7"); // back as it was
        // Typing the loaded value back clears the unsaved state.
        QVERIFY(!dialog->hasUnsavedChanges());
        control<RadioGroup>(&*dialog, "RadioGroup2")->button(1)->click();
        QVERIFY(dialog->hasUnsavedChanges());
        QVERIFY(dialog->saveChanges());
        // The weekend field, the tenth, now stores 1.
        QCOMPARE(readFile("opt.dat"), QByteArray("1 2 3 4 5 6 7 0 0 1 1"));
        QVERIFY(!dialog->hasUnsavedChanges());
        // A load drops what was not saved, and so does a close.
        control<RadioGroup>(&*dialog, "RadioGroup2")->button(0)->click();
        // Button3 reloads from the files and drops the unsaved weekend choice.
        control<QPushButton>(&*dialog, "Button3")->click();
        QVERIFY(!dialog->hasUnsavedChanges());
        control<RadioGroup>(&*dialog, "RadioGroup2")->button(0)->click();
        QVERIFY(dialog->hasUnsavedChanges());
        // Closing drops the unsaved choice as well.
        dialog->close();
        QVERIFY(!dialog->hasUnsavedChanges());
        QVERIFY(errors.isEmpty());
    }

    void tabOrderFollowsTheForm()
    {
        // Top to bottom, left to right: the six colour captions, the opacity,
        // the weekend, the week, the interval, X and Y, autostart, save and
        // load, then the close picture. Each radio group is one stop, at its
        // selected item.
        QWidget* expected[] = {control<QLabel>(&*dialog, "Label1"),
                               control<QLabel>(&*dialog, "Label7"),
                               control<QLabel>(&*dialog, "Label11"),
                               control<QLabel>(&*dialog, "Label2"),
                               control<QLabel>(&*dialog, "Label10"),
                               control<QLabel>(&*dialog, "Label3"),
                               control<QScrollBar>(&*dialog, "ScrollBar1"),
                               control<RadioGroup>(&*dialog, "RadioGroup2")->button(0),
                               control<RadioGroup>(&*dialog, "RadioGroup1")->button(0),
                               control<QLineEdit>(&*dialog, "Edit3"),
                               control<QLineEdit>(&*dialog, "Edit1"),
                               control<QLineEdit>(&*dialog, "Edit2"),
                               control<RadioGroup>(&*dialog, "RadioGroup3")->button(0),
                               control<QPushButton>(&*dialog, "Button2"),
                               control<QPushButton>(&*dialog, "Button3"),
                               control<QLabel>(&*dialog, "Image1")};
        // Walks the focus chain, skipping widgets without Tab focus, to find where Tab goes next.
        const auto nextStop = [](QWidget* w) {
            do
                w = w->nextInFocusChain();
            while (!(w->focusPolicy() & Qt::TabFocus));
            return w;
        };
        // Each listed widget must lead directly to the next. With no load the groups stand at item
        // 0, so a second item in the chain between them would fail the check.
        for (size_t i = 1; i < std::size(expected); ++i)
            QCOMPARE(nextStop(expected[i - 1]), expected[i]);
    }

    void colourCaptionsAreButtonsForTheKeyboard()
    {
        // Space and Enter on a focused colour caption open its chooser, as a click does.
        writeFile("opt.dat", "1 2 3 4 5 6 7 1 200 1 1");
        writeFile("poz.cfg", "1 2");
        QVERIFY(open(dialog.get()));
        // The same caption is checked with both keys, and each opening is rejected before the
        // next.
        for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
            QLabel* caption = control<QLabel>(&*dialog, "Label11");
            caption->setFocus(Qt::TabFocusReason);
            // Queued before the key is sent, because the key opens a modal chooser that blocks
            // keyClick.
            QTimer::singleShot(0, [] {
                auto* chooser = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
                QVERIFY(chooser);
                // The third caption, Label11, opens the chooser named ColorDialog3.
                QCOMPARE(chooser->objectName(), QStringLiteral("ColorDialog3"));
                chooser->reject();
            });
            QTest::keyClick(caption, key);
        }
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control<QLabel>(&*dialog, "Label11"));
        QCOMPARE(face->role(), QAccessible::Button);
        QVERIFY(!face->text(QAccessible::Name).isEmpty());
        // The close picture is exposed as a button named with the same text as the dialog's
        // tooltip.
        QAccessibleInterface* close = QAccessible::queryAccessibleInterface(control<QLabel>(&*dialog, "Image1"));
        QCOMPARE(close->role(), QAccessible::Button);
        QCOMPARE(close->text(QAccessible::Name), QStringLiteral("Закрыть"));
        QVERIFY(control<QLabel>(&*dialog, "Image1")->focusPolicy() & Qt::TabFocus);
        QVERIFY(errors.isEmpty());
    }

    void tabEntersEachRadioGroupAtItsSelectedItem()
    {
        const QString entry = autostartLocation();
        // Second week, weekend not shown, autostart off.
        writeFile("opt.dat", "1 2 3 4 5 6 7 1 200 1 1");
        writeFile("poz.cfg", "1 2");
        QVERIFY(open(dialog.get()));
        QVERIFY(errors.isEmpty());
        const auto press = [](int key) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key),
                            key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        };
        // Each pair is the key pressed and the widget expected to hold focus after it, starting
        // from the sixth colour caption.
        const std::pair<int, QWidget*> walk[] = {
            {Qt::Key_Tab, control<QScrollBar>(&*dialog, "ScrollBar1")},
            {Qt::Key_Tab, control<RadioGroup>(&*dialog, "RadioGroup2")->button(1)},
            {Qt::Key_Tab, control<RadioGroup>(&*dialog, "RadioGroup1")->button(1)},
            {Qt::Key_Backtab, control<RadioGroup>(&*dialog, "RadioGroup2")->button(1)},
            {Qt::Key_Backtab, control<QScrollBar>(&*dialog, "ScrollBar1")},
        };
        control<QLabel>(&*dialog, "Label3")->setFocus(Qt::TabFocusReason);
        for (const auto& [key, next] : walk) {
            press(key);
            QCOMPARE(QApplication::focusWidget(), next);
        }
        control<QLineEdit>(&*dialog, "Edit3")->setFocus(Qt::TabFocusReason);
        // Backtab from the interval lands on the week group's selected item.
        press(Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), control<RadioGroup>(&*dialog, "RadioGroup1")->button(1));
        control<QPushButton>(&*dialog, "Button2")->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), control<RadioGroup>(&*dialog, "RadioGroup3")->button(1));

        // Space on the selected item chooses nothing new: autostart stays off.
        control<RadioGroup>(&*dialog, "RadioGroup3")->button(1)->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Space);
        QCOMPARE(control<RadioGroup>(&*dialog, "RadioGroup3")->itemIndex(), 1);
        // Autostart stays "no", so no entry should exist.
        QVERIFY(!QFile::exists(entry));

        // A group with nothing selected is entered at its first item.
        writeFile("opt.dat", "1 2 3 4 5 6 7 1 200 -3 1");
        control<QPushButton>(&*dialog, "Button3")->click();
        QCOMPARE(control<RadioGroup>(&*dialog, "RadioGroup2")->itemIndex(), -1);
        control<QScrollBar>(&*dialog, "ScrollBar1")->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Tab);
        // With nothing selected, Tab enters at the first item.
        QCOMPARE(QApplication::focusWidget(), control<RadioGroup>(&*dialog, "RadioGroup2")->button(0));
        QVERIFY(errors.isEmpty());
    }

    void arrowKeysMoveInsideAGroupAndChoose()
    {
        const QString entry = autostartLocation();
        if (entry.isEmpty())
            QSKIP("this platform has no registration to start with the session");
        writeFile("opt.dat", "1 2 3 4 5 6 7 0 200 0 1");
        writeFile("poz.cfg", "1 2");
        QVERIFY(open(dialog.get()));
        // Starts on the selected "no", the second and last of the two items.
        control<RadioGroup>(&*dialog, "RadioGroup3")->button(1)->setFocus(Qt::TabFocusReason);
        // Key, the item chosen after it; the entry waits for a save.
        const std::pair<Qt::Key, int> steps[] = {
            {Qt::Key_Up, 0},    {Qt::Key_Up, 1}, // round past the first item
            {Qt::Key_Right, 0},                  // round past the last
            {Qt::Key_Left, 1},  {Qt::Key_Down, 0},
        };
        // Each arrow both moves focus and selects, wrapping at either end of the two items.
        for (const auto& [key, index] : steps) {
            QTest::keyClick(QApplication::focusWidget(), key);
            QCOMPARE(control<RadioGroup>(&*dialog, "RadioGroup3")->itemIndex(), index);
            QCOMPARE(QApplication::focusWidget(), control<RadioGroup>(&*dialog, "RadioGroup3")->button(index));
            // Selecting "yes" with arrows writes nothing until a save.
            QVERIFY(!QFile::exists(entry));
        }
        // Tab then leaves the group, and comes back to the chosen item.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // One Tab is enough to leave the group, rather than moving to its other item.
        QVERIFY(QApplication::focusWidget()->parentWidget() != control<RadioGroup>(&*dialog, "RadioGroup3"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        // Backtab re-enters at the item now selected, "yes".
        QCOMPARE(QApplication::focusWidget(), control<RadioGroup>(&*dialog, "RadioGroup3")->button(0));
        QVERIFY(dialog->saveChanges());
        // The save acts on the choice made with arrow keys.
        QVERIFY(QFile::exists(entry));
        QVERIFY(errors.isEmpty());
    }

    void oneLineEditsTurnLineBreaksIntoBlanks()
    {
        // Each break is one blank, as the edit shows it, whether set, typed or pasted.
        const std::pair<QString, QString> cases[] = {
            {"1\n2", "1 2"},
            {"1\r2", "1 2"},
            {"1\r\n2", "1  2"},
            {QString::fromUtf8("1\u20282"), "1 2"},
            {QString::fromUtf8("1\u20292"), "1 2"},
            {QString::fromUtf8("1\u00852"), "1 2"},
            {"\n10\n", " 10 "},
        };
        // The same cases apply to the interval and both position edits, both through setText and
        // through the clipboard.
        for (QLineEdit* edit : {control<QLineEdit>(&*dialog, "Edit3"), control<QLineEdit>(&*dialog, "Edit1"),
                                control<QLineEdit>(&*dialog, "Edit2")}) {
            for (const auto& [given, shown] : cases) {
                edit->setText(given);
                QCOMPARE(edit->text(), shown);
                // Cleared so the paste below is checked alone, not appended to the text set above.
                edit->clear();
                QApplication::clipboard()->setText(given);
                edit->setFocus();
                QTest::keySequence(edit, QKeySequence::Paste);
                QCOMPARE(edit->text(), shown);
            }
        }
        errors.clear();
        QApplication::clipboard()->setText("1\n5");
        // With all text selected, the paste replaces it, giving "1 5".
        control<QLineEdit>(&*dialog, "Edit3")->selectAll();
        QTest::keySequence(control<QLineEdit>(&*dialog, "Edit3"), QKeySequence::Paste);
        // The trailing separator becomes a blank, giving "7 ".
        control<QLineEdit>(&*dialog, "Edit1")->setText(QString::fromUtf8("7\u2028"));
        control<QLineEdit>(&*dialog, "Edit2")->clear();
        QTest::keyClicks(control<QLineEdit>(&*dialog, "Edit2"), "3");
        QApplication::clipboard()->setText("\r\n");
        // The pasted CRLF adds two blanks after the typed 3.
        QTest::keySequence(control<QLineEdit>(&*dialog, "Edit2"), QKeySequence::Paste);
        control<QPushButton>(&*dialog, "Button2")->click();
        // The interval's blank is written as is, so the saved line stays one line though the value
        // now spans two fields.
        QVERIFY(!readFile("opt.dat").contains('\n'));
        // The dialog was never loaded, so the week, opacity, weekend and autostart fields after "1
        // 5" are design values.
        QVERIFY(readFile("opt.dat").endsWith(" 1 5 0 0 0 0"));
        // Both positions are saved trimmed, as plain numbers.
        QCOMPARE(readFile("poz.cfg"), QByteArray("7 3"));
    }
};

// Creates the application the widgets and the clipboard need, then runs every slot in order.
QTEST_MAIN(SettingsTest)
#include "SettingsTest.moc"
