// The bell times dialog: what it loads and saves, the week file it anchors or
// deletes, refused input that writes nothing, and the calendar export behind
// its file chooser.

#include "dialogs/DialogTestBase.h"

#include "dialogs/BellTimesDialog.h"
#include "dialogs/UnsavedChanges.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimeEdit>
#include <QTimer>

using namespace dayloom;

class BellTimesDialogTest : public DialogTestBase {
    Q_OBJECT

    std::unique_ptr<BellTimesDialog> dialog;
    // A Wednesday: this week's Monday is 14 December 2026.
    const QDateTime now = QDateTime(QDate(2026, 12, 16), QTime(10, 0));

    QTimeEdit* start(int slot) const { return dialog->findChild<QTimeEdit*>(QStringLiteral("startTime%1").arg(slot)); }
    QTimeEdit* end(int slot) const { return dialog->findChild<QTimeEdit*>(QStringLiteral("endTime%1").arg(slot)); }
    QCheckBox* alternate() const { return dialog->findChild<QCheckBox*>("alternateWeeks"); }
    QSpinBox* remind() const { return dialog->findChild<QSpinBox*>("remindMinutes"); }
    void press(const char* name) const { dialog->findChild<QPushButton*>(name)->click(); }
    QLabel* problem() const { return dialog->findChild<QLabel*>("problemLabel"); }
    QPushButton* usual() const { return dialog->findChild<QPushButton*>("usualButton"); }

    QStringList shownRows() const
    {
        QStringList rows;
        for (int s = 1; s <= 4; ++s)
            rows << start(s)->time().toString("HH:mm") + " " + end(s)->time().toString("HH:mm");
        rows << QString::number(remind()->value());
        return rows;
    }

    static const QByteArray kBells;

private slots:
    void init()
    {
        setUpFolder();
        startWidgetTimer();
        dialog = std::make_unique<BellTimesDialog>(dayloom::DataFolder(QDir::currentPath()), &widgetTimer,
                                                   [this] { ++refreshes; });
        setNow(now);
    }
    void cleanup()
    {
        dialog.reset();
        tearDownFolder();
    }

    void controlsFitTheWindowWithoutOverlapping()
    {
        dialog->ensureBuilt();
        // A weekday shown: its "own times" box too.
        auto* days = dialog->findChild<QComboBox*>("daySelector");
        QVERIFY(days);
        days->setCurrentIndex(2);
        emit days->activated(2);
        QList<QWidget*> controls;
        for (QObject* o : dialog->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            // The note about a file and its button show only when a file could not be read.
            if (w && !w->isWindow() && !w->isHidden() && w->objectName() != "Image1")
                controls << w;
        }
        QCOMPARE(controls.size(), 27); // with "Учебный год…", the day and its own times
        const QRect inside = dialog->rect().adjusted(4, 4, -4, -4);
        for (QWidget* a : controls) {
            QVERIFY2(inside.contains(a->geometry()), qPrintable(a->objectName()));
            for (QWidget* b : controls)
                QVERIFY2(a == b || !a->geometry().intersects(b->geometry()),
                         qPrintable(a->objectName() + " / " + b->objectName()));
        }
        QCOMPARE(dialog->windowTitle(), QString("Звонки"));
        QCOMPARE(start(1)->displayFormat(), QString("HH:mm"));
        QCOMPARE(remind()->minimum(), 0);
        QCOMPARE(remind()->maximum(), 60);
    }

    void opensWithTheFilesAndSavesWhatIsShown()
    {
        writeFile("zvonki.dat", "\xef\xbb\xbf"
                                "8:00 8:45\n8:55 9:40\n10:00 10:45\n10:55 11:40\nremind 7\n");
        // Two weeks before this one was the second week, so this one is too.
        writeFile("nedelya.dat", "2026-11-30 1\r\n");
        QVERIFY(open(dialog.get()));
        QTRY_COMPARE(shownRows(), QStringList({"08:00 08:45", "08:55 09:40", "10:00 10:45", "10:55 11:40", "7"}));
        QVERIFY(alternate()->isChecked());
        QVERIFY(!widgetTimer.isActive());

        end(4)->setTime(QTime(11, 45));
        remind()->setValue(10);
        press("saveButton");
        QCOMPARE(errors, QStringList());
        QCOMPARE(readFile("zvonki.dat"),
                 QByteArray("08:00 08:45\r\n08:55 09:40\r\n10:00 10:45\r\n10:55 11:45\r\nremind 10\r\n"));
        // The weeks were left as they were: the file too.
        QCOMPARE(readFile("nedelya.dat"), QByteArray("2026-11-30 1\r\n"));

        dialog->close();
        QCOMPARE(refreshes, 1);
        QVERIFY(widgetTimer.isActive());
    }

    void checkingAnchorsThisWeekAsTheOptionsSayAndUncheckingDeletes_data()
    {
        QTest::addColumn<QByteArray>("options");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("first week") << QByteArray("1 2 3 4 5 6 100 0 255 0 1") << QByteArray("2026-12-14 0\r\n");
        QTest::newRow("second week") << QByteArray("1 2 3 4 5 6 100 1 255 0 1") << QByteArray("2026-12-14 1\r\n");
        QTest::newRow("any other value is the second")
            << QByteArray("1 2 3 4 5 6 100 -1 255 0 1") << QByteArray("2026-12-14 1\r\n");
        QTest::newRow("no options yet") << QByteArray() << QByteArray("2026-12-14 0\r\n");
    }
    void checkingAnchorsThisWeekAsTheOptionsSayAndUncheckingDeletes()
    {
        QFETCH(QByteArray, options);
        QFETCH(QByteArray, written);
        if (!options.isEmpty())
            writeFile("opt.dat", options);
        QVERIFY(open(dialog.get())); // no bell file: the usual times, weeks by hand
        QTRY_COMPARE(shownRows(), QStringList({"08:30 09:15", "09:25 10:10", "10:30 11:15", "11:25 12:10", "0"}));
        QVERIFY(!alternate()->isChecked());

        alternate()->setChecked(true);
        press("saveButton");
        QCOMPARE(errors, QStringList());
        QCOMPARE(readFile("nedelya.dat"), written);
        QCOMPARE(readFile("zvonki.dat"),
                 QByteArray("08:30 09:15\r\n09:25 10:10\r\n10:30 11:15\r\n11:25 12:10\r\nremind 0\r\n"));

        alternate()->setChecked(false);
        press("saveButton");
        QCOMPARE(readFile("nedelya.dat"), QByteArray("<missing>"));
        QCOMPARE(errors, QStringList());
    }

    void typedTimesAndMinutesAreWhatIsSaved()
    {
        QVERIFY(open(dialog.get()));
        QTRY_COMPARE(shownRows().last(), QString("0"));
        // A click into the hours, then digits, as a student types them.
        QLineEdit* field = start(1)->findChild<QLineEdit*>();
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(4, field->height() / 2));
        QTRY_COMPARE(start(1)->currentSection(), QDateTimeEdit::HourSection);
        QTRY_COMPARE(field->selectedText(), QString("08"));
        QTest::keyClicks(start(1), "0750");
        QCOMPARE(start(1)->time(), QTime(7, 50));
        // A click into the minutes of the end replaces them alone.
        field = end(1)->findChild<QLineEdit*>();
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(field->width() - 6, field->height() / 2));
        QTRY_COMPARE(field->selectedText(), QString("15"));
        QTest::keyClicks(end(1), "05");
        QCOMPARE(end(1)->time(), QTime(9, 5));
        // Enter and Shift+Enter neither close the dialog nor undo the typing;
        // Escape asks first, and going back keeps it.
        QTest::keyClick(start(1), Qt::Key_Return);
        QTest::keyClick(start(1), Qt::Key_Return, Qt::ShiftModifier);
        int asked = 0;
        answerSaveQuestion([&asked](const QString&) {
            ++asked;
            return SaveChoice::GoBack;
        });
        QTest::keyClick(start(1), Qt::Key_Escape);
        dropEditsOnClose();
        QCOMPARE(asked, 1);
        QVERIFY(dialog->isVisible());
        QCOMPARE(start(1)->time(), QTime(7, 50));

        remind()->setFocus();
        remind()->selectAll();
        QTest::keyClicks(remind(), "75"); // past the top: the 5 is refused
        QCOMPARE(remind()->value(), 7);
        press("saveButton");
        QCOMPARE(errors, QStringList());
        QCOMPARE(readFile("zvonki.dat"),
                 QByteArray("07:50 09:05\r\n09:25 10:10\r\n10:30 11:15\r\n11:25 12:10\r\nremind 7\r\n"));
    }

    void aWeekFileThatCannotBeReadIsLeftAloneAndTheTimesStillShow_data()
    {
        QTest::addColumn<QByteArray>("week");
        QTest::newRow("not a Monday") << QByteArray("2026-12-15 0\r\n");
        QTest::newRow("week 2") << QByteArray("2026-12-14 2\r\n");
    }
    void aWeekFileThatCannotBeReadIsLeftAloneAndTheTimesStillShow()
    {
        QFETCH(QByteArray, week);
        const QByteArray bells = "08:00 08:45\r\n08:55 09:40\r\n10:00 10:45\r\n10:55 11:40\r\nremind 7\r\n";
        writeFile("zvonki.dat", bells);
        writeFile("nedelya.dat", week);
        QVERIFY(open(dialog.get()));
        QTRY_COMPARE(shownRows(), QStringList({"08:00 08:45", "08:55 09:40", "10:00 10:45", "10:55 11:40", "7"}));
        // Said in the dialog, no box.
        QCOMPARE(errors, QStringList());
        QVERIFY(problem()->isVisible());
        QVERIFY2(problem()->text().startsWith("Не прочитан «nedelya.dat», строка 1."), qPrintable(problem()->text()));
        QCOMPARE(alternate()->checkState(), Qt::PartiallyChecked);
        QVERIFY(!usual()->isVisible());

        press("saveButton");
        QCOMPARE(errors, QStringList());
        QCOMPARE(readFile("zvonki.dat"), bells);
        QCOMPARE(readFile("nedelya.dat"), week);

        remind()->setValue(9);
        press("saveButton");
        QCOMPARE(readFile("zvonki.dat"), QByteArray(bells).replace("remind 7", "remind 9"));
        QCOMPARE(readFile("nedelya.dat"), week);

        // Ticked by the student over the unreadable file: never written over
        // from here; a box says which line is wrong and how to start anew.
        writeFile("opt.dat", "1 2 3 4 5 6 100 1 255 0 1");
        alternate()->click();
        QCOMPARE(alternate()->checkState(), Qt::Checked);
        press("saveButton");
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.at(0).contains("Строка 1 файла «nedelya.dat»"), qPrintable(errors.at(0)));
        QCOMPARE(readFile("nedelya.dat"), week);
        QCOMPARE(readFile("zvonki.dat"), QByteArray(bells).replace("remind 7", "remind 9"));

        // Removed by the student, as the box says: opened again, the tick
        // anchors anew by the options' week.
        errors.clear();
        QVERIFY(QFile::remove("nedelya.dat"));
        dialog->load();
        QVERIFY(!problem()->isVisible());
        alternate()->click();
        QCOMPARE(alternate()->checkState(), Qt::Checked);
        press("saveButton");
        QCOMPARE(errors, QStringList());
        QCOMPARE(readFile("nedelya.dat"), QByteArray("2026-12-14 1\r\n"));
    }

    void aBellFileThatCannotBeReadIsNeverSavedOver_data()
    {
        QTest::addColumn<QByteArray>("bells");
        QTest::addColumn<QString>("says");
        QTest::newRow("remind with a unit") << QByteArray(kBells).replace("remind 5", "remind 10 мин") << QString("5");
        QTest::newRow("a time with a dot") << QByteArray(kBells).replace("10:30", "10.30") << QString("3");
    }
    void aBellFileThatCannotBeReadIsNeverSavedOver()
    {
        QFETCH(QByteArray, bells);
        QFETCH(QString, says);
        writeFile("zvonki.dat", bells);
        writeFile("nedelya.dat", "2026-11-30 1\r\n");
        QVERIFY(open(dialog.get()));
        QTRY_VERIFY(problem()->isVisible());
        QCOMPARE(errors, QStringList());
        QVERIFY2(problem()->text().startsWith("Не прочитан «zvonki.dat», строка " + says + "."),
                 qPrintable(problem()->text()));
        QVERIFY(problem()->toolTip().startsWith("Error in file \"zvonki.dat\", line " + says + ":"));
        QVERIFY(usual()->isVisible());
        QVERIFY(!start(1)->isEnabled());
        QVERIFY(alternate()->isChecked()); // the week file read well
        QVERIFY(!dialog->hasUnsavedChanges());

        // A save leaves both files as they are.
        press("saveButton");
        QCOMPARE(errors, QStringList());
        QCOMPARE(readFile("zvonki.dat"), bells);
        QCOMPARE(readFile("nedelya.dat"), QByteArray("2026-11-30 1\r\n"));
        // Nor does a calendar come from times never read.
        guarded([this] { dialog->exportCalendarTo(path("never.ics")); });
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0].startsWith("Календарь не записан: звонки из «zvonki.dat» не прочитаны."),
                 qPrintable(errors[0]));
        QVERIFY(!QFile::exists(path("never.ics")));
        errors.clear();

        // Mended in the file and loaded again: the times show.
        writeFile("zvonki.dat", kBells);
        press("loadButton");
        QVERIFY(!problem()->isVisible());
        QVERIFY(start(1)->isEnabled());
        QCOMPARE(shownRows().last(), QString("5"));

        // Or started anew, knowingly: the usual times replace the file.
        writeFile("zvonki.dat", bells);
        press("loadButton");
        QVERIFY(usual()->isVisible());
        usual()->click();
        QVERIFY(start(1)->isEnabled());
        QVERIFY(!usual()->isVisible());
        QVERIFY(dialog->hasUnsavedChanges());
        QVERIFY(dialog->saveChanges());
        QCOMPARE(readFile("zvonki.dat"),
                 QByteArray("08:30 09:15\r\n09:25 10:10\r\n10:30 11:15\r\n11:25 12:10\r\nremind 0\r\n"));
        QCOMPARE(readFile("nedelya.dat"), QByteArray("2026-11-30 1\r\n"));
        QVERIFY(!problem()->isVisible());
        QVERIFY(!dialog->hasUnsavedChanges());
    }

    void grownByItsNoteTheDialogStaysOnTheScreen()
    {
        writeFile("zvonki.dat", QByteArray(kBells).replace("remind 5", "remind 10 мин"));
        writeFile("nedelya.dat", "2026-12-15 0\r\n");
        QVERIFY(open(dialog.get()));
        QTRY_VERIFY(problem()->isVisible());
        QVERIFY(dialog->height() > 312);
        const QRect screen = dialog->screen()->availableGeometry();
        QVERIFY2(
            screen.contains(dialog->frameGeometry()),
            qPrintable(
                QString("%1,%2 %3x%4").arg(dialog->x()).arg(dialog->y()).arg(dialog->width()).arg(dialog->height())));
        // The note stands above the buttons, none over another.
        QVERIFY(problem()->geometry().bottom() < usual()->geometry().top());
        QVERIFY(usual()->geometry().bottom() < dialog->findChild<QPushButton*>("exportButton")->geometry().top());
    }

    void switchingAlternateWeeksOffKeepsTheCurrentWeek()
    {
        // Monday 21 December, the week after a first week: the second.
        setNow(QDateTime(QDate(2026, 12, 21), QTime(8, 0)));
        writeFile("opt.dat", "1 2 3 4 5 6 100 0 255 0 1"); // still says the first
        writeFile("zvonki.dat", kBells);
        writeFile("nedelya.dat", "2026-12-14 0\r\n");
        QVERIFY(open(dialog.get()));
        QTRY_VERIFY(alternate()->isChecked());
        alternate()->click();
        QVERIFY(dialog->saveChanges());
        QCOMPARE(errors, QStringList());
        QCOMPARE(readFile("nedelya.dat"), QByteArray("<missing>"));
        QCOMPARE(readFile("opt.dat"), QByteArray("1 2 3 4 5 6 100 1 255 0 1"));
        QCOMPARE(readFile("zvonki.dat"), kBells);

        // Options that cannot take the week: nothing is deleted.
        writeFile("nedelya.dat", "2026-12-14 0\r\n");
        writeFile("opt.dat", "1 2 3 4 5 6 abc 0 255 0 1");
        press("loadButton");
        alternate()->click();
        QVERIFY(!dialog->saveChanges());
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0].startsWith("Звонки не сохранены: неделю некуда записать"), qPrintable(errors[0]));
        QCOMPARE(readFile("nedelya.dat"), QByteArray("2026-12-14 0\r\n"));

        // A week file that holds the school year: switching off would delete
        // the holidays and make-up days with it, so the save is refused.
        const QByteArray year("2026-12-14 0\r\nkanikuly 2026-12-28 2027-01-10\r\nperenos 2027-01-16 5\r\n");
        writeFile("nedelya.dat", year);
        writeFile("opt.dat", "1 2 3 4 5 6 100 0 255 0 1");
        errors.clear();
        press("loadButton");
        QVERIFY(alternate()->isChecked());
        alternate()->click();
        QVERIFY(!dialog->saveChanges());
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0].contains("Учебный год"), qPrintable(errors[0]));
        QCOMPARE(readFile("nedelya.dat"), year);
        QCOMPARE(readFile("opt.dat"), QByteArray("1 2 3 4 5 6 100 0 255 0 1"));
    }

    void aSaveKeepsWhatChangedInTheFilesMeanwhile()
    {
        writeFile("zvonki.dat", kBells);
        writeFile("nedelya.dat", "2026-11-30 1\r\n");
        QVERIFY(open(dialog.get()));
        QTRY_COMPARE(shownRows().last(), QString("5"));
        // Another hand changes lesson 3 and the weeks; the student changes the reminder.
        const QByteArray other = QByteArray(kBells).replace("10:30 11:15", "10:35 11:20");
        writeFile("zvonki.dat", other);
        QFile::remove("nedelya.dat");
        remind()->setValue(15);
        QVERIFY(dialog->hasUnsavedChanges());
        QVERIFY(dialog->saveChanges());
        QCOMPARE(errors, QStringList());
        QCOMPARE(readFile("zvonki.dat"), QByteArray(other).replace("remind 5", "remind 15"));
        QCOMPARE(readFile("nedelya.dat"), QByteArray("<missing>"));
        QCOMPARE(shownRows()[2], QString("10:35 11:20"));
        QVERIFY(!alternate()->isChecked());
        QVERIFY(!dialog->hasUnsavedChanges());

        // A time typed before the file changed it gives way, and the student is told.
        start(3)->setTime(QTime(10, 40));
        writeFile("zvonki.dat", QByteArray(other).replace("10:35 11:20", "10:45 11:25"));
        QVERIFY(dialog->saveChanges());
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0].contains("начало урока 3"), qPrintable(errors[0]));
        QCOMPARE(shownRows()[2], QString("10:45 11:25"));
    }

    void timesASaveWouldRefuseWriteNothing_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<QTime>("from");
        QTest::addColumn<QTime>("to");
        QTest::addColumn<QString>("says");
        QTest::newRow("ends before it starts")
            << 2 << QTime(9, 25) << QTime(9, 0) << "Звонки не сохранены: Урок 2 кончается раньше, чем начинается.";
        QTest::newRow("ends as it starts") << 1 << QTime(8, 30) << QTime(8, 30)
                                           << "Звонки не сохранены: Урок 1 кончается в ту же минуту, когда начинается.";
        QTest::newRow("starts before the last ends")
            << 4 << QTime(11, 0) << QTime(12, 10)
            << "Звонки не сохранены: Урок 4 начинается раньше, чем кончается урок 3.";
    }
    void timesASaveWouldRefuseWriteNothing()
    {
        QFETCH(int, slot);
        QFETCH(QTime, from);
        QFETCH(QTime, to);
        QFETCH(QString, says);
        writeFile("zvonki.dat", kBells);
        QVERIFY(open(dialog.get()));
        QTRY_COMPARE(shownRows().last(), QString("5"));
        alternate()->setChecked(true);
        start(slot)->setTime(from);
        end(slot)->setTime(to);
        QVERIFY(!dialog->saveChanges());
        QCOMPARE(errors, QStringList{says});
        QCOMPARE(readFile("zvonki.dat"), kBells);
        QCOMPARE(readFile("nedelya.dat"), QByteArray("<missing>"));
        QVERIFY(dialog->hasUnsavedChanges());
    }

    void aClearedTimeFieldIsRefusedNamingTheLesson()
    {
        writeFile("zvonki.dat", kBells);
        QVERIFY(open(dialog.get()));
        QTRY_COMPARE(shownRows().last(), QString("5"));
        // The hours of lesson 2's start cleared, as a student does it, then save.
        QLineEdit* field = start(2)->findChild<QLineEdit*>();
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(4, field->height() / 2));
        QTRY_COMPARE(field->selectedText(), QString("09"));
        QTest::keyClick(start(2), Qt::Key_Backspace);
        auto* save = dialog->findChild<QPushButton*>("saveButton");
        save->setFocus(Qt::MouseFocusReason);
        save->click();
        QCOMPARE(errors, QStringList{"Звонки не сохранены: у урока 2 не заполнено время начала."});
        QCOMPARE(readFile("zvonki.dat"), kBells);
        // The field shows the gap filled with zeros, marked until it is typed in again.
        QVERIFY(start(2)->palette().color(QPalette::Base) != end(2)->palette().color(QPalette::Base));
        errors.clear();
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(4, field->height() / 2));
        QTRY_COMPARE(field->selectedText(), QString("00"));
        QTest::keyClicks(start(2), "09");
        QCOMPARE(start(2)->palette().color(QPalette::Base), end(2)->palette().color(QPalette::Base));
        save->setFocus(Qt::MouseFocusReason);
        save->click();
        QCOMPARE(errors, QStringList());
        QCOMPARE(readFile("zvonki.dat"), kBells);
    }

    void exportsTheCalendarToTheChosenFile()
    {
        writeFile("zvonki.dat", kBells);
        writeFile("nedelya.dat", "2026-12-07 0\r\n"); // this week is the second
        writeFile("urok.dat", numberedTable());
        QVERIFY(open(dialog.get()));
        QTRY_COMPARE(shownRows().last(), QString("5"));
        start(1)->setTime(QTime(8, 10)); // the times shown, saved or not

        const QString target = path("export/Расписание.ics");
        QVERIFY(QDir().mkpath(path("export")));
        QTimer::singleShot(0, this, [&] {
            QFileDialog* chooser = nullptr;
            QTRY_VERIFY((chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())));
            QCOMPARE(chooser->objectName(), QString("exportChooser"));
            QCOMPARE(chooser->acceptMode(), QFileDialog::AcceptSave);
            chooser->selectFile(target);
            static_cast<QDialog*>(chooser)->accept();
        });
        press("exportButton");
        QCOMPARE(errors, QStringList());
        const QByteArray ics = readFile(target);
        QVERIFY(ics.startsWith("BEGIN:VCALENDAR\r\n"));
        QVERIFY(ics.endsWith("END:VCALENDAR\r\n"));
        // Week 2 is this week: its Monday series starts on the 14th, the first
        // week's on the 21st.
        QVERIFY(ics.contains("UID:dayloom-week2-day1-lesson1@dayloom\r\nDTSTAMP:"));
        QVERIFY(ics.contains(":20261214T081000\r\n"));
        QVERIFY(ics.contains(":20261221T081000\r\n"));
        QVERIFY(ics.contains("SUMMARY:L25\r\n"));
        QVERIFY(ics.contains("SUMMARY:L0\r\n"));

        // Cancelled: nothing written. No lesson file: the error, no calendar.
        QFile::remove("urok.dat");
        QTimer::singleShot(0, this, [] {
            QTRY_VERIFY(qobject_cast<QFileDialog*>(QApplication::activeModalWidget()));
            QApplication::activeModalWidget()->close();
        });
        press("exportButton");
        QCOMPARE(errors, QStringList());
        const QString second = path("export/second.ics");
        guarded([&] { dialog->exportCalendarTo(second); });
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0].startsWith("Cannot open file \"urok.dat\""), qPrintable(errors[0]));
        QVERIFY(!QFile::exists(second));
    }

    // "Звонки" edits the usual times and each weekday's own: a day without
    // its own shows the usual times, not to be edited; its own start from
    // them, are saved on a line of their own, come back at the next load,
    // and go when the box is cleared.
    void eachWeekdayMayHaveTimesOfItsOwn()
    {
        writeFile("zvonki.dat", kBells);
        QVERIFY(open(dialog.get()));
        QTRY_COMPARE(shownRows().last(), QString("5"));
        auto* days = dialog->findChild<QComboBox*>("daySelector");
        auto* own = dialog->findChild<QCheckBox*>("ownTimes");
        const auto showDay = [days](int item) {
            days->setCurrentIndex(item);
            emit days->activated(item);
        };
        QVERIFY(!own->isVisible());
        showDay(2); // Tuesday
        QVERIFY(own->isVisible() && !own->isChecked());
        QVERIFY(!start(1)->isEnabled());
        QCOMPARE(shownRows()[0], QString("08:30 09:15"));
        own->click();
        QVERIFY(start(1)->isEnabled());
        const QTime tuesday[] = {QTime(10, 0), QTime(10, 45), QTime(10, 55), QTime(11, 40),
                                 QTime(12, 0), QTime(12, 45), QTime(12, 55), QTime(13, 40)};
        for (int i = 3; i >= 0; --i) {
            end(i + 1)->setTime(tuesday[2 * i + 1]);
            start(i + 1)->setTime(tuesday[2 * i]);
        }
        // The usual times did not move.
        showDay(0);
        QCOMPARE(shownRows()[0], QString("08:30 09:15"));
        QVERIFY(dialog->saveChanges());
        QCOMPARE(errors, QStringList());
        QCOMPARE(readFile("zvonki.dat"), kBells + "day 2 10:00 10:45 10:55 11:40 12:00 12:45 12:55 13:40\r\n");

        press("loadButton");
        showDay(2);
        QVERIFY(own->isChecked());
        QCOMPARE(shownRows()[0], QString("10:00 10:45"));
        // A Tuesday time a save would refuse is named with its day.
        end(1)->setTime(QTime(9, 0));
        QVERIFY(!dialog->saveChanges());
        QCOMPARE(errors, QStringList{"Звонки не сохранены: Вторник: Урок 1 кончается раньше, чем начинается."});
        end(1)->setTime(QTime(10, 45));
        own->click();
        QVERIFY(!start(1)->isEnabled());
        QCOMPARE(shownRows()[0], QString("08:30 09:15"));
        QVERIFY(dialog->saveChanges());
        QCOMPARE(readFile("zvonki.dat"), kBells);
    }
};

const QByteArray BellTimesDialogTest::kBells =
    "08:30 09:15\r\n09:25 10:10\r\n10:30 11:15\r\n11:25 12:10\r\nremind 5\r\n";

QTEST_MAIN(BellTimesDialogTest)
#include "BellTimesDialogTest.moc"
