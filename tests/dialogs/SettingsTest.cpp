// The settings dialog: load with its clamping, the save exactly as the
// controls stand, the colour choosers, the position edits and their arrows,
// and the autostart choice acting through the load.

#include "dialogs/DialogTestBase.h"

#include "dialogs/RadioGroup.h"
#include "dialogs/SettingsDialog.h"
#include "dialogs/UpDownArrows.h"
#include "platform/Platform.h"
#include "ui/Colors.h"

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

class SettingsTest : public DialogTestBase {
    Q_OBJECT

    std::unique_ptr<SettingsDialog> dialog;

    QStringList colourValues() const
    {
        QStringList v;
        for (int i = 0; i < 6; ++i)
            v << QString::number(dialog->colourValue(i));
        return v;
    }

    // Answers the colour chooser that is about to open.
    static void answerChooser(const QColor& pick, bool confirm, QColor* shownWith = nullptr)
    {
        QTimer::singleShot(0, [=] {
            QColorDialog* chooser = nullptr;
            QTRY_VERIFY((chooser = qobject_cast<QColorDialog*>(QApplication::activeModalWidget())));
            if (shownWith)
                *shownWith = chooser->currentColor();
            chooser->setCurrentColor(pick);
            confirm ? chooser->accept() : chooser->reject();
        });
    }

private slots:
    void init()
    {
        setUpFolder();
        dialog = std::make_unique<SettingsDialog>(&widgetTimer, [] {});
        dialog->ensureBuilt();
    }
    void cleanup()
    {
        dialog.reset();
        tearDownFolder();
    }

    void startsWithItsDesignValues()
    {
        QCOMPARE(control<QLabel>(&*dialog, "Label8")->text(), QString("ккк"));
        QCOMPARE(control<QLineEdit>(&*dialog, "Edit3")->text(), QString("100"));
        QCOMPARE(control<RadioGroup>(&*dialog, "RadioGroup1")->itemIndex(), 0);
        QCOMPARE(control<RadioGroup>(&*dialog, "RadioGroup2")->itemIndex(), 0);
        QCOMPARE(control<RadioGroup>(&*dialog, "RadioGroup3")->itemIndex(), 0);
        QCOMPARE(colourValues(), QStringList(6, "-2147483640"));
        QCOMPARE(control<QLabel>(&*dialog, "Label1")->geometry(), QRect(23, 14, 112, 20));
        QCOMPARE(control<QLineEdit>(&*dialog, "Edit1")->geometry(), QRect(29, 418, 33, 21));
        QCOMPARE(dialog->toolTip(), QString("Закрыть"));
    }

    void loadShowsTheFilesAndSaveWritesThemBack()
    {
        const QByteArray options = "255 16711680 -2147483640 65280 0 -2147483633 250 1 200 1 1";
        writeFile("opt.dat", options);
        writeFile("poz.cfg", "737 335");
        QVERIFY(open(dialog.get()));
        QVERIFY(errors.isEmpty());
        QCOMPARE(colourValues(), QString(options).split(' ').mid(0, 6));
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

        QFile::remove("opt.dat");
        QFile::remove("poz.cfg");
        control<QPushButton>(&*dialog, "Button2")->click();
        QCOMPARE(readFile("opt.dat"), options);
        QCOMPARE(readFile("poz.cfg"), QByteArray("737 335"));
    }

    void weekFileDecidesTheWeekShownAndASaveReanchorsIt()
    {
        const QByteArray options = "255 16711680 -2147483640 65280 0 -2147483633 250 1 200 1 1"; // stored week: second
        dialog->setClock([] { return QDateTime(QDate(2026, 12, 15), QTime(9, 0)); });            // a Tuesday
        writeFile("opt.dat", options);
        writeFile("poz.cfg", "737 335");
        auto* week = control<RadioGroup>(&*dialog, "RadioGroup1");

        // Without the file the stored week holds and a save makes none.
        QVERIFY(open(dialog.get()));
        QCOMPARE(week->itemIndex(), 1);
        control<QPushButton>(&*dialog, "Button2")->click();
        QCOMPARE(readFile("nedelya.dat"), QByteArray("<missing>"));
        dialog->close();

        // Two weeks after a first week: the first again.
        writeFile("nedelya.dat", "2026-11-30 0\r\n");
        QVERIFY(open(dialog.get()));
        QVERIFY(errors.isEmpty());
        QCOMPARE(week->itemIndex(), 0);
        week->setItemIndex(1);
        control<QPushButton>(&*dialog, "Button2")->click();
        QVERIFY(errors.isEmpty());
        QCOMPARE(readFile("nedelya.dat"), QByteArray("2026-12-14 1\r\n"));
        QCOMPARE(readFile("opt.dat"), options);
        dialog->close();

        // A malformed file is reported; everything else is loaded all the same.
        writeFile("nedelya.dat", "2026-12-15 0\r\n");
        writeFile("opt.dat", "255 16711680 -2147483640 65280 0 -2147483633 250 0 200 1 1");
        QVERIFY(open(dialog.get()));
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0].contains("nedelya.dat\", line 1"), qPrintable(errors[0]));
        QCOMPARE(week->itemIndex(), 0);
        QCOMPARE(control<QLineEdit>(&*dialog, "Edit1")->text(), QString("737"));
    }

    void loadClampsAndSaveWritesWhatIsShown()
    {
        writeFile("opt.dat", "1 2 3 4 5 6 7 5 300 -3 0");
        writeFile("poz.cfg", "1");
        QVERIFY(open(dialog.get()));
        QCOMPARE(control<RadioGroup>(&*dialog, "RadioGroup1")->itemIndex(), 1);
        QCOMPARE(control<QScrollBar>(&*dialog, "ScrollBar1")->value(), 255);
        QCOMPARE(control<RadioGroup>(&*dialog, "RadioGroup2")->itemIndex(), -1);
        QVERIFY(!control<RadioGroup>(&*dialog, "RadioGroup2")->button(0)->isChecked());
        QVERIFY(!control<RadioGroup>(&*dialog, "RadioGroup2")->button(1)->isChecked());
        control<QLineEdit>(&*dialog, "Edit3")->clear();
        control<QLineEdit>(&*dialog, "Edit1")->setText("2500");
        control<QLineEdit>(&*dialog, "Edit2")->setText("a b");
        control<QPushButton>(&*dialog, "Button2")->click();
        QCOMPARE(readFile("opt.dat"), QByteArray("1 2 3 4 5 6  1 255 -1 0"));
        QCOMPARE(readFile("poz.cfg"), QByteArray("2500 a b"));
    }

    void aMissingOrBadFileStopsTheLoadWhereItFails()
    {
        QVERIFY(open(dialog.get()));
        QCOMPARE(errors, QStringList{"File not found"});
        QCOMPARE(control<QLabel>(&*dialog, "Label8")->text(), QString("ккк"));
        QCOMPARE(control<QLineEdit>(&*dialog, "Edit1")->text(), QString("0"));

        errors.clear();
        writeFile("opt.dat", "1 2 3 4 5 6 42 1 abc 1 1");
        writeFile("poz.cfg", "5 6");
        control<QPushButton>(&*dialog, "Button3")->click();
        QCOMPARE(errors, QStringList{"Invalid numeric input"});
        QCOMPARE(dialog->colourValue(5), 6);
        QCOMPARE(control<QLineEdit>(&*dialog, "Edit3")->text(), QString("42"));
        QCOMPARE(control<RadioGroup>(&*dialog, "RadioGroup1")->itemIndex(), 1);
        QCOMPARE(control<QScrollBar>(&*dialog, "ScrollBar1")->value(), 0);
        QCOMPARE(control<RadioGroup>(&*dialog, "RadioGroup2")->itemIndex(), 0);
        QCOMPARE(control<QLineEdit>(&*dialog, "Edit1")->text(), QString("0"));

        errors.clear();
        writeFile("opt.dat", "1 2 3 4 5 6 42 1 9 1 0");
        QFile::remove("poz.cfg");
        control<QPushButton>(&*dialog, "Button3")->click();
        QCOMPARE(errors, QStringList{"File not found"});
        QCOMPARE(control<QScrollBar>(&*dialog, "ScrollBar1")->value(), 9);
        QCOMPARE(control<QLineEdit>(&*dialog, "Edit1")->text(), QString("0"));
    }

    void aFailedOptionsSaveWritesNoPosition()
    {
        QVERIFY(QDir().mkdir("opt.dat"));
        control<QPushButton>(&*dialog, "Button2")->click();
        QCOMPARE(errors, QStringList{"File access denied"});
        QVERIFY(!QFile::exists("poz.cfg"));
    }

    void aFolderInPlaceOfAFileIsAccessDenied()
    {
        QVERIFY(QDir().mkdir("opt.dat"));
        QVERIFY(open(dialog.get()));
        QCOMPARE(errors, QStringList{"File access denied"});

        errors.clear();
        QVERIFY(QDir().rmdir("opt.dat"));
        writeFile("opt.dat", "1 2 3 4 5 6 7 0 200 0 0");
        QVERIFY(QDir().mkdir("poz.cfg"));
        control<QPushButton>(&*dialog, "Button3")->click();
        QCOMPARE(errors, QStringList{"File access denied"});
        QCOMPARE(control<QScrollBar>(&*dialog, "ScrollBar1")->value(), 200);
    }

    void aByteOrderMarkIsSkipped()
    {
        writeFile("opt.dat", "\xef\xbb\xbf"
                             "1 2 3 4 5 6 250 1 200 1 0");
        writeFile("poz.cfg", "\xef\xbb\xbf"
                             "737 335");
        QVERIFY(open(dialog.get()));
        QVERIFY(errors.isEmpty());
        QCOMPARE(dialog->colourValue(0), 1);
        QCOMPARE(control<QLineEdit>(&*dialog, "Edit3")->text(), QString("250"));
        QCOMPARE(control<QLineEdit>(&*dialog, "Edit1")->text(), QString("737"));
    }

    void coloursChosenOrCancelled()
    {
        // A chooser never confirmed turns its label black on cancel.
        QColor shownWith;
        answerChooser(Qt::red, false, &shownWith);
        dialog->chooseColour(2);
        QCOMPARE(shownWith, QColor(Qt::black));
        QCOMPARE(dialog->colourValue(2), 0);

        answerChooser(QColor(10, 20, 30), true);
        dialog->chooseColour(0);
        QCOMPARE(dialog->colourValue(0), 10 | 20 << 8 | 30 << 16);
        QCOMPARE(control<QLabel>(&*dialog, "Label1")->palette().color(QPalette::WindowText), QColor(10, 20, 30));

        // Afterwards the chooser opens with, and falls back to, the colour last confirmed.
        answerChooser(Qt::green, false, &shownWith);
        dialog->chooseColour(0);
        QCOMPARE(shownWith, QColor(10, 20, 30));
        QCOMPARE(dialog->colourValue(0), 10 | 20 << 8 | 30 << 16);
        // Each label has its own chooser.
        QCOMPARE(dialog->colourValue(1), kWindowTextColor);

        control<QPushButton>(&*dialog, "Button2")->click();
        QVERIFY(readFile("opt.dat").startsWith("1971210 -2147483640 0 -2147483640"));
    }

    void aColourLabelOpensItsChooserOnAClickOnly()
    {
        QVERIFY(open(dialog.get()));
        int opened = 0;
        QTimer closer;
        connect(&closer, &QTimer::timeout, [&] {
            if (auto* chooser = qobject_cast<QColorDialog*>(QApplication::activeModalWidget())) {
                ++opened;
                chooser->reject();
            }
        });
        closer.start(10);
        QTest::mousePress(control<QLabel>(&*dialog, "Label7"), Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseRelease(control<QLabel>(&*dialog, "Label7"), Qt::LeftButton, {},
                            QPoint(5, 200)); // let go elsewhere
        QCOMPARE(opened, 0);
        QTest::mouseClick(control<QLabel>(&*dialog, "Label7"), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(opened, 1);
    }

    void positionEditsReportTextsThatAreNoInteger()
    {
        control<QLineEdit>(&*dialog, "Edit1")->setText("12");
        QVERIFY(errors.isEmpty());
        control<QLineEdit>(&*dialog, "Edit1")->clear();
        control<QLineEdit>(&*dialog, "Edit2")->setText("12 ");
        control<QLineEdit>(&*dialog, "Edit2")->setText("x1");
        QCOMPARE(errors, (QStringList{"'' is not a valid integer value", "'12 ' is not a valid integer value",
                                      "'x1' is not a valid integer value"}));
        QCOMPARE(control<QLineEdit>(&*dialog, "Edit2")->text(), QString("x1"));
    }

    void arrowsStepWithinTheirRange()
    {
        control<QLineEdit>(&*dialog, "Edit1")->setText("1999");
        control<UpDownArrows>(&*dialog, "UpDown2")->increaseButton()->click();
        control<UpDownArrows>(&*dialog, "UpDown2")->increaseButton()->click();
        QCOMPARE(control<QLineEdit>(&*dialog, "Edit1")->text(), QString("2000"));
        control<QLineEdit>(&*dialog, "Edit2")->setText("1");
        QTest::keyClick(control<QLineEdit>(&*dialog, "Edit2"), Qt::Key_Down);
        QTest::keyClick(control<QLineEdit>(&*dialog, "Edit2"), Qt::Key_Down);
        QCOMPARE(control<QLineEdit>(&*dialog, "Edit2")->text(), QString("0"));
        QTest::keyClick(control<QLineEdit>(&*dialog, "Edit2"), Qt::Key_Up);
        QCOMPARE(control<QLineEdit>(&*dialog, "Edit2")->text(), QString("1"));
        control<QLineEdit>(&*dialog, "Edit1")->setText("1500");
        control<UpDownArrows>(&*dialog, "UpDown2")->decreaseButton()->click();
        QCOMPARE(control<QLineEdit>(&*dialog, "Edit1")->text(), QString("1499"));
        QVERIFY(errors.isEmpty());
    }

    void autostartFollowsTheChoice()
    {
        const QString entry = autostartLocation();
        if (entry.isEmpty())
            QSKIP("this platform has no registration to start with the session");
        QVERIFY(entry.startsWith(configHome()));

        // The stored choice is the one already shown: nothing runs.
        writeFile("opt.dat", "1 2 3 4 5 6 7 0 0 0 0");
        writeFile("poz.cfg", "1 2");
        QVERIFY(open(dialog.get()));
        QVERIFY(!QFile::exists(entry));

        control<RadioGroup>(&*dialog, "RadioGroup3")->button(1)->click();
        QVERIFY(!QFile::exists(entry));
        QVERIFY(errors.isEmpty()); // nothing to remove is no error
        control<RadioGroup>(&*dialog, "RadioGroup3")->button(0)->click();
        QVERIFY(QFile::exists(entry));
        QVERIFY(readFile(entry).contains("Dayloom\" Dayloom\n"));

        // A load that changes the choice acts on it at once.
        writeFile("opt.dat", "1 2 3 4 5 6 7 0 0 0 1");
        control<QPushButton>(&*dialog, "Button3")->click();
        QVERIFY(!QFile::exists(entry));
        writeFile("opt.dat", "1 2 3 4 5 6 7 0 0 0 -1");
        control<QPushButton>(&*dialog, "Button3")->click();
        QCOMPARE(control<RadioGroup>(&*dialog, "RadioGroup3")->itemIndex(), -1);
        QVERIFY(!QFile::exists(entry));
        writeFile("opt.dat", "1 2 3 4 5 6 7 0 0 0 0");
        control<QPushButton>(&*dialog, "Button3")->click();
        QVERIFY(QFile::exists(entry));
        QVERIFY(errors.isEmpty());
    }

    void aRegistrationThatFailsEndsTheLoad()
    {
        writeFile("opt.dat", "1 2 3 4 5 6 7 0 0 0 1");
        writeFile("poz.cfg", "5 6");
        QVERIFY(open(dialog.get()));
        QCOMPARE(control<QLineEdit>(&*dialog, "Edit1")->text(), QString("5"));

        writeFile(configHome(), "x"); // no folder for the entry can be made
        writeFile("opt.dat", "1 2 3 4 5 6 7 0 0 0 0");
        writeFile("poz.cfg", "7 8");
        control<QPushButton>(&*dialog, "Button3")->click();
        QCOMPARE(errors.size(), 1);
        QVERIFY(errors[0].contains(autostartLocation()));
        QCOMPARE(control<RadioGroup>(&*dialog, "RadioGroup3")->itemIndex(), 0);
        QCOMPARE(control<QLineEdit>(&*dialog, "Edit1")->text(), QString("5"));

        // A click of the user's reports its own failure.
        errors.clear();
        control<RadioGroup>(&*dialog, "RadioGroup3")->button(1)->click();
        control<RadioGroup>(&*dialog, "RadioGroup3")->button(0)->click();
        QCOMPARE(errors.size(), 1);
    }

    void tabOrderFollowsTheForm()
    {
        // Each radio group is one stop, at its selected item.
        QWidget* expected[] = {control<RadioGroup>(&*dialog, "RadioGroup1")->button(0),
                               control<QLineEdit>(&*dialog, "Edit1"),
                               control<QLineEdit>(&*dialog, "Edit2"),
                               control<QLineEdit>(&*dialog, "Edit3"),
                               control<QPushButton>(&*dialog, "Button2"),
                               control<QPushButton>(&*dialog, "Button3"),
                               control<QScrollBar>(&*dialog, "ScrollBar1"),
                               control<RadioGroup>(&*dialog, "RadioGroup2")->button(0),
                               control<RadioGroup>(&*dialog, "RadioGroup3")->button(0)};
        const auto nextStop = [](QWidget* w) {
            do
                w = w->nextInFocusChain();
            while (!(w->focusPolicy() & Qt::TabFocus));
            return w;
        };
        for (size_t i = 1; i < std::size(expected); ++i)
            QCOMPARE(nextStop(expected[i - 1]), expected[i]);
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
        const std::pair<int, QWidget*> walk[] = {
            {Qt::Key_Tab, control<QScrollBar>(&*dialog, "ScrollBar1")},
            {Qt::Key_Tab, control<RadioGroup>(&*dialog, "RadioGroup2")->button(1)},
            {Qt::Key_Tab, control<RadioGroup>(&*dialog, "RadioGroup3")->button(1)},
            {Qt::Key_Backtab, control<RadioGroup>(&*dialog, "RadioGroup2")->button(1)},
            {Qt::Key_Backtab, control<QScrollBar>(&*dialog, "ScrollBar1")},
        };
        control<QPushButton>(&*dialog, "Button3")->setFocus(Qt::TabFocusReason);
        for (const auto& [key, next] : walk) {
            press(key);
            QCOMPARE(QApplication::focusWidget(), next);
        }
        control<QLineEdit>(&*dialog, "Edit1")->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), control<RadioGroup>(&*dialog, "RadioGroup1")->button(1));

        // Space on the selected item chooses nothing new: autostart stays off.
        control<RadioGroup>(&*dialog, "RadioGroup3")->button(1)->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Space);
        QCOMPARE(control<RadioGroup>(&*dialog, "RadioGroup3")->itemIndex(), 1);
        QVERIFY(!QFile::exists(entry));

        // A group with nothing selected is entered at its first item.
        writeFile("opt.dat", "1 2 3 4 5 6 7 1 200 -3 1");
        control<QPushButton>(&*dialog, "Button3")->click();
        QCOMPARE(control<RadioGroup>(&*dialog, "RadioGroup2")->itemIndex(), -1);
        control<QScrollBar>(&*dialog, "ScrollBar1")->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Tab);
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
        control<RadioGroup>(&*dialog, "RadioGroup3")->button(1)->setFocus(Qt::TabFocusReason);
        // Key, the item chosen after it, whether autostart is then registered.
        const std::tuple<Qt::Key, int, bool> steps[] = {
            {Qt::Key_Up, 0, true},    {Qt::Key_Up, 1, false}, // round past the first item
            {Qt::Key_Right, 0, true},                         // round past the last
            {Qt::Key_Left, 1, false}, {Qt::Key_Down, 0, true},
        };
        for (const auto& [key, index, registered] : steps) {
            QTest::keyClick(QApplication::focusWidget(), key);
            QCOMPARE(control<RadioGroup>(&*dialog, "RadioGroup3")->itemIndex(), index);
            QCOMPARE(QApplication::focusWidget(), control<RadioGroup>(&*dialog, "RadioGroup3")->button(index));
            QCOMPARE(QFile::exists(entry), registered);
        }
        // Tab then leaves the group, and comes back to the chosen item.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget()->parentWidget() != control<RadioGroup>(&*dialog, "RadioGroup3"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), control<RadioGroup>(&*dialog, "RadioGroup3")->button(0));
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
        for (QLineEdit* edit : {control<QLineEdit>(&*dialog, "Edit3"), control<QLineEdit>(&*dialog, "Edit1"),
                                control<QLineEdit>(&*dialog, "Edit2")}) {
            for (const auto& [given, shown] : cases) {
                edit->setText(given);
                QCOMPARE(edit->text(), shown);
                edit->clear();
                QApplication::clipboard()->setText(given);
                edit->setFocus();
                QTest::keySequence(edit, QKeySequence::Paste);
                QCOMPARE(edit->text(), shown);
            }
        }
        errors.clear();
        QApplication::clipboard()->setText("1\n5");
        control<QLineEdit>(&*dialog, "Edit3")->selectAll();
        QTest::keySequence(control<QLineEdit>(&*dialog, "Edit3"), QKeySequence::Paste);
        control<QLineEdit>(&*dialog, "Edit1")->setText(QString::fromUtf8("7\u2028"));
        control<QLineEdit>(&*dialog, "Edit2")->clear();
        QTest::keyClicks(control<QLineEdit>(&*dialog, "Edit2"), "3");
        QApplication::clipboard()->setText("\r\n");
        QTest::keySequence(control<QLineEdit>(&*dialog, "Edit2"), QKeySequence::Paste);
        control<QPushButton>(&*dialog, "Button2")->click();
        QVERIFY(!readFile("opt.dat").contains('\n'));
        QVERIFY(readFile("opt.dat").endsWith(" 1 5 0 0 0 0"));
        QCOMPARE(readFile("poz.cfg"), QByteArray("7  3  "));
    }
};

QTEST_MAIN(SettingsTest)
#include "SettingsTest.moc"
