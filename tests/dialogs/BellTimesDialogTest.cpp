// The bell times dialog: what it loads and saves, the week file it anchors or
// deletes, refused input that writes nothing, and the calendar export behind
// its file chooser.

#include "dialogs/DialogTestBase.h"

#include "dialogs/BellTimesDialog.h"

#include <QCheckBox>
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
        dialog = std::make_unique<BellTimesDialog>(&widgetTimer, [this] { ++refreshes; });
        dialog->setClock([this] { return now; });
    }
    void cleanup()
    {
        dialog.reset();
        tearDownFolder();
    }

    void controlsFitTheWindowWithoutOverlapping()
    {
        dialog->ensureBuilt();
        QList<QWidget*> controls;
        for (QObject* o : dialog->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            if (w && !w->isWindow() && w->objectName() != "Image1")
                controls << w;
        }
        QCOMPARE(controls.size(), 25); // with "Учебный год…"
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
        QCOMPARE(readFile("nedelya.dat"), QByteArray("2026-12-14 1\r\n"));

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
        // Enter, Shift+Enter and Escape neither close the dialog nor undo the typing.
        QTest::keyClick(start(1), Qt::Key_Return);
        QTest::keyClick(start(1), Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClick(start(1), Qt::Key_Escape);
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

    void malformedFileIsReportedAndChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("bells");
        QTest::addColumn<QByteArray>("week");
        QTest::addColumn<QString>("says");
        QTest::newRow("bell times") << QByteArray(kBells).replace("10:30", "10.30") << QByteArray("2026-12-14 0")
                                    << QString("Error in file \"zvonki.dat\", line 3: ");
        QTest::newRow("week") << kBells << QByteArray("2026-12-15 0")
                              << QString("Error in file \"nedelya.dat\", line 1: ");
    }
    void malformedFileIsReportedAndChangesNothing()
    {
        QFETCH(QByteArray, bells);
        QFETCH(QByteArray, week);
        QFETCH(QString, says);
        writeFile("zvonki.dat", kBells);
        QVERIFY(open(dialog.get()));
        QTRY_COMPARE(shownRows().last(), QString("5"));
        const QStringList before = shownRows();

        writeFile("zvonki.dat", bells);
        writeFile("nedelya.dat", week);
        press("loadButton");
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0].startsWith(says), qPrintable(errors[0]));
        QCOMPARE(shownRows(), before);
        QVERIFY(!alternate()->isChecked());
        QCOMPARE(readFile("zvonki.dat"), bells);
    }

    void timesASaveWouldRefuseWriteNothing()
    {
        writeFile("zvonki.dat", kBells);
        QVERIFY(open(dialog.get()));
        QTRY_COMPARE(shownRows().last(), QString("5"));
        alternate()->setChecked(true);
        end(2)->setTime(QTime(9, 0)); // before its own start
        press("saveButton");
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0].contains("line 2") && errors[0].contains("lesson 2 ends before it starts"),
                 qPrintable(errors[0]));
        QCOMPARE(readFile("zvonki.dat"), kBells);
        QCOMPARE(readFile("nedelya.dat"), QByteArray("<missing>"));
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
};

const QByteArray BellTimesDialogTest::kBells =
    "08:30 09:15\r\n09:25 10:10\r\n10:30 11:15\r\n11:25 12:10\r\nremind 5\r\n";

QTEST_MAIN(BellTimesDialogTest)
#include "BellTimesDialogTest.moc"
