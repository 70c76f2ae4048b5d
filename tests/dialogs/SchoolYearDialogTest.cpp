// "Учебный год" and the lesson editor's import and export: dates picked, not
// typed; saves whole and validated; a file it could not read is never saved
// over; a refused CSES file changes nothing.

#include "DialogTestBase.h"

#include "dialogs/BellTimesDialog.h"
#include "dialogs/LessonEditor.h"
#include "dialogs/SchoolYearDialog.h"
#include "dialogs/TimetableExchange.h"
#include "dialogs/UnsavedChanges.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include <functional>
#include <vector>

using namespace dayloom;

class SchoolYearDialogTest : public DialogTestBase {
    Q_OBJECT

private slots:
    void init() { setUpFolder(); }
    void cleanup() { tearDownFolder(); }

    void holidaysMakeUpDaysAndWeeksArePickedAndSaved()
    {
        writeFile("nedelya.dat", "2026-09-07 0\r\n");
        SchoolYearDialog dialog(dayloom::DataFolder(QDir::currentPath()));
        QStringList said;
        conversation->read(QStringLiteral("schoolYearMessage"), [&said](const QString& text) { said.append(text); });
        setNow(QDateTime(QDate(2026, 12, 16), QTime(12, 0)));
        dialog.load();
        QCOMPARE(control<QListWidget>(&dialog, "anchorList")->count(), 1);
        // Every date field is a calendar popup, not typed file syntax.
        for (const char* name : {"anchorDate", "holidayFrom", "holidayTo", "makeUpDate"})
            QVERIFY(control<QDateEdit>(&dialog, name)->calendarPopup());

        control<QDateEdit>(&dialog, "holidayFrom")->setDate(QDate(2026, 12, 28));
        control<QDateEdit>(&dialog, "holidayTo")->setDate(QDate(2027, 1, 10));
        control<QPushButton>(&dialog, "addHolidays")->click();
        control<QDateEdit>(&dialog, "makeUpDate")->setDate(QDate(2027, 3, 6));
        control<QComboBox>(&dialog, "makeUpDay")->setCurrentIndex(4); // Friday
        control<QPushButton>(&dialog, "addMakeUp")->click();
        control<QDateEdit>(&dialog, "anchorDate")->setDate(QDate(2027, 1, 13)); // a Wednesday: its Monday
        control<QComboBox>(&dialog, "anchorWeek")->setCurrentIndex(1);
        control<QPushButton>(&dialog, "addAnchor")->click();
        QVERIFY2(said.isEmpty(), qPrintable(said.join('\n')));
        QCOMPARE(readFile("nedelya.dat"), QByteArray("2026-09-07 0\r\n")); // nothing before "Сохранить"
        control<QPushButton>(&dialog, "saveButton")->click();
        QCOMPARE(readFile("nedelya.dat"), QByteArray("2026-09-07 0\r\n2027-01-11 1\r\n"
                                                     "kanikuly 2026-12-28 2027-01-10\r\nperenos 2027-03-06 5\r\n"));

        // Removing works on the selected line.
        auto* holidays = control<QListWidget>(&dialog, "holidayList");
        holidays->setCurrentRow(0);
        control<QPushButton>(&dialog, "removeHolidays")->click();
        control<QPushButton>(&dialog, "saveButton")->click();
        QVERIFY(!readFile("nedelya.dat").contains("kanikuly"));
    }

    void mistakesAreRefusedInTheStudentsWords()
    {
        writeFile("nedelya.dat", "2026-09-07 0\r\nkanikuly 2026-10-26 2026-11-01\r\nperenos 2026-11-07 5\r\n");
        SchoolYearDialog dialog(dayloom::DataFolder(QDir::currentPath()));
        QStringList said;
        conversation->read(QStringLiteral("schoolYearMessage"), [&said](const QString& text) { said.append(text); });
        dialog.load();
        const SchoolYear before = dialog.year();

        // "to" before "from" (set after "from", which moves "to" along).
        control<QDateEdit>(&dialog, "holidayFrom")->setDate(QDate(2026, 12, 28));
        control<QDateEdit>(&dialog, "holidayTo")->setDate(QDate(2026, 12, 20));
        control<QPushButton>(&dialog, "addHolidays")->click();
        QCOMPARE(said.size(), 1);
        QVERIFY2(said[0].contains("Каникулы кончаются"), qPrintable(said[0]));
        // Over other holidays.
        control<QDateEdit>(&dialog, "holidayFrom")->setDate(QDate(2026, 10, 30));
        control<QDateEdit>(&dialog, "holidayTo")->setDate(QDate(2026, 11, 3));
        control<QPushButton>(&dialog, "addHolidays")->click();
        QCOMPARE(said.size(), 2);
        QVERIFY2(said[1].contains("26.10.2026"), qPrintable(said[1]));
        // A second make-up day on the same date.
        control<QDateEdit>(&dialog, "makeUpDate")->setDate(QDate(2026, 11, 7));
        control<QPushButton>(&dialog, "addMakeUp")->click();
        QCOMPARE(said.size(), 3);
        QVERIFY2(said[2].contains("07.11.2026"), qPrintable(said[2]));
        QCOMPARE(dialog.year(), before);

        // No week at all.
        auto* anchors = control<QListWidget>(&dialog, "anchorList");
        anchors->setCurrentRow(0);
        control<QPushButton>(&dialog, "removeAnchor")->click();
        QVERIFY(!dialog.save());
        QCOMPARE(said.size(), 4);
        QVERIFY2(said[3].contains("хотя бы одну неделю"), qPrintable(said[3]));
        QCOMPARE(readFile("nedelya.dat"),
                 QByteArray("2026-09-07 0\r\nkanikuly 2026-10-26 2026-11-01\r\nperenos 2026-11-07 5\r\n"));
    }

    // A date typed as the field shows it is taken as typed, in both fields of
    // a range and whatever the field held before; a range the other way round
    // is refused naming the field, never turned around.
    void typedDatesAreTakenAsTyped()
    {
        writeFile("nedelya.dat", "2026-09-07 0\r\n");
        SchoolYearDialog dialog(dayloom::DataFolder(QDir::currentPath()));
        QStringList said;
        conversation->read(QStringLiteral("schoolYearMessage"), [&said](const QString& text) { said.append(text); });
        setNow(QDateTime(QDate(2026, 12, 13), QTime(12, 0)));
        dialog.load();
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto type = [&dialog](const char* field, const QString& text) {
            auto* edit = control<QDateEdit>(&dialog, field);
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, text);
            QTest::keyClick(edit, Qt::Key_Return);
            return edit->date();
        };
        auto* add = control<QPushButton>(&dialog, "addHolidays");

        QCOMPARE(type("holidayFrom", "01.02.2027"), QDate(2027, 2, 1));
        // Days below the "from" day typed into "to".
        QCOMPARE(type("holidayTo", "05.02.2027"), QDate(2027, 2, 5));
        QCOMPARE(type("holidayFrom", "28.01.2027"), QDate(2027, 1, 28));
        QCOMPARE(control<QDateEdit>(&dialog, "holidayTo")->date(), QDate(2027, 2, 5));
        add->click();
        QVERIFY2(said.isEmpty(), qPrintable(said.join('\n')));
        QCOMPARE(dialog.year().holidays().size(), 1);
        QCOMPARE(dialog.year().holidays()[0].from, QDate(2027, 1, 28));
        QCOMPARE(dialog.year().holidays()[0].to, QDate(2027, 2, 5));

        QCOMPARE(type("makeUpDate", "06.03.2027"), QDate(2027, 3, 6));
        QCOMPARE(type("anchorDate", "11.01.2027"), QDate(2027, 1, 11));

        // "to" typed before "from": refused, naming the field, nothing turned round.
        type("holidayFrom", "20.03.2027");
        QCOMPARE(type("holidayTo", "10.03.2027"), QDate(2027, 3, 10));
        add->click();
        QCOMPARE(said.size(), 1);
        QVERIFY2(said[0].contains("«Каникулы по»"), qPrintable(said[0]));
        QCOMPARE(control<QDateEdit>(&dialog, "holidayFrom")->date(), QDate(2027, 3, 20));
        QCOMPARE(dialog.year().holidays().size(), 1);

        // A day no calendar has stays as typed and is refused by the field's name.
        type("holidayTo", "31.02.2027");
        control<QPushButton>(&dialog, "addHolidays")->setFocus(); // leaving the field keeps the text
        QCOMPARE(control<QDateEdit>(&dialog, "holidayTo")->text(), QString("31.02.2027"));
        add->click();
        QCOMPARE(said.size(), 2);
        QVERIFY2(said[1].contains("«Каникулы по»") && said[1].contains("31.02.2027"), qPrintable(said[1]));
        QCOMPARE(dialog.year().holidays().size(), 1);
        // Tab leaves the field; F4 opens its calendar, and Escape there
        // closes the calendar alone.
        auto* from = control<QDateEdit>(&dialog, "holidayFrom");
        from->setFocus();
        QTest::keyClick(from, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), control<QDateEdit>(&dialog, "holidayTo"));
        // Come to by Tab, what is typed replaces the whole date.
        QTest::keyClicks(QApplication::focusWidget(), "09.04.2027");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(control<QDateEdit>(&dialog, "holidayTo")->date(), QDate(2027, 4, 9));
        QTest::keyClick(from, Qt::Key_F4);
        QTRY_VERIFY(from->calendarWidget()->isVisible());
        QTest::keyClick(from->calendarWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!from->calendarWidget()->isVisible());
        QVERIFY(dialog.isVisible());
    }

    // Holidays that overlap, written by hand: read, said at once, the file kept.
    void overlappingHolidaysFromTheFileAreSaid()
    {
        const QByteArray text = "2026-09-07 0\r\nkanikuly 2026-12-28 2027-01-10\r\nkanikuly 2027-01-05 2027-01-12\r\n";
        writeFile("nedelya.dat", text);
        SchoolYearDialog dialog(dayloom::DataFolder(QDir::currentPath()));
        dialog.load();
        auto* problem = control<QLabel>(&dialog, "problemLabel");
        QVERIFY(!problem->isHidden());
        QVERIFY2(problem->text().contains("28.12.2026") && problem->text().contains("05.01.2027"),
                 qPrintable(problem->text()));
        QCOMPARE(control<QListWidget>(&dialog, "holidayList")->count(), 2);
        QVERIFY(!dialog.hasUnsavedChanges());
        QCOMPARE(readFile("nedelya.dat"), text);

        // Apart, nothing is said.
        writeFile("nedelya.dat",
                  "2026-09-07 0\r\nkanikuly 2026-12-28 2027-01-10\r\nkanikuly 2027-01-11 2027-01-12\r\n");
        dialog.load();
        QVERIFY(problem->isHidden());
    }

    void unreadableFileIsNamedAndNeverSavedOver()
    {
        const QByteArray broken = "2026-09-07 0\r\nkanikuly 2026-12-28\r\n";
        writeFile("nedelya.dat", broken);
        SchoolYearDialog dialog(dayloom::DataFolder(QDir::currentPath()));
        conversation->read(QStringLiteral("schoolYearMessage"), [](const QString&) {});
        dialog.load();
        auto* problem = control<QLabel>(&dialog, "problemLabel");
        QVERIFY(!problem->isHidden());
        // In the interface language alone, naming the line; the file's own words in the tool tip.
        QVERIFY2(problem->text().contains("Строка 2 файла «nedelya.dat»") && !problem->text().contains("line"),
                 qPrintable(problem->text()));
        QVERIFY2(problem->toolTip().contains("line 2"), qPrintable(problem->toolTip()));
        QVERIFY(!control<QPushButton>(&dialog, "saveButton")->isEnabled());
        QVERIFY(!dialog.save());
        QCOMPARE(readFile("nedelya.dat"), broken);
    }

    void aFileChangedWhileOpenIsNotSavedOver()
    {
        writeFile("nedelya.dat", "2026-09-07 0\r\nkanikuly 2026-12-28 2027-01-10\r\n");
        SchoolYearDialog dialog(dayloom::DataFolder(QDir::currentPath()));
        QStringList told;
        conversation->read(QStringLiteral("schoolYearMessage"), [&told](const QString& text) { told << text; });
        dialog.load();
        // The settings anchor the week anew meanwhile.
        const QByteArray changed = "2026-09-14 1\r\nkanikuly 2026-12-28 2027-01-10\r\n";
        writeFile("nedelya.dat", changed);
        QVERIFY(!dialog.save());
        QCOMPARE(told.size(), 1);
        QVERIFY2(told[0].contains("изменился"), qPrintable(told[0]));
        QCOMPARE(readFile("nedelya.dat"), changed);
        // Opened again, it saves.
        dialog.load();
        QVERIFY(dialog.save());
        QCOMPARE(told.size(), 1);
    }

    void withoutAFileStartsFromThisWeek()
    {
        writeFile("opt.dat", "0 0 0 0 0 0 60 1 255 0 1");
        SchoolYearDialog dialog(dayloom::DataFolder(QDir::currentPath()));
        setNow(QDateTime(QDate(2026, 12, 17), QTime(9, 0)));
        dialog.load();
        QCOMPARE(dialog.year(), SchoolYear(WeekAnchor(QDate(2026, 12, 14), 1)));
        QCOMPARE(readFile("nedelya.dat"), QByteArray("<missing>"));
    }

    void bellTimesDialogOpensIt()
    {
        startWidgetTimer();
        BellTimesDialog bells(dayloom::DataFolder(QDir::currentPath()), &widgetTimer, [this] { ++refreshes; });
        QVERIFY(open(&bells));
        auto* button = control<QPushButton>(&bells, "schoolYearButton");
        QVERIFY(button->isVisible());
        QVERIFY(bells.rect().contains(button->geometry()));
        button->click();
        // Beside the others, not modal: the tray and the other dialogs answer.
        SchoolYearDialog* year = bells.schoolYearDialog();
        QVERIFY(year && year->isVisible());
        QCOMPARE(year->windowTitle(), QStringLiteral("Учебный год"));
        QVERIFY(!year->isModal());
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(!year->hasUnsavedChanges());
        year->reject();
        QVERIFY(!year->isVisible());
    }

    // Every way out of the school year with an edit not saved asks through
    // the one guard: "Закрыть", Escape, the window manager's close, the quit
    // question (which finds it though nobody listed it), the session's end.
    void everyWayOutAsksAboutUnsavedEdits()
    {
        writeFile("nedelya.dat", "2026-09-07 0\r\n");
        SchoolYearDialog dialog(dayloom::DataFolder(QDir::currentPath()));
        setNow(QDateTime(QDate(2026, 12, 16), QTime(12, 0)));
        dialog.load();
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        control<QDateEdit>(&dialog, "holidayFrom")->setDate(QDate(2026, 12, 28));
        control<QDateEdit>(&dialog, "holidayTo")->setDate(QDate(2027, 1, 10));
        control<QPushButton>(&dialog, "addHolidays")->click();
        QVERIFY(dialog.hasUnsavedChanges());

        QStringList asked;
        SaveChoice answer = SaveChoice::GoBack;
        answerSaveQuestion([&](const QString& title) {
            asked << title;
            return answer;
        });
        const std::vector<std::pair<const char*, std::function<void()>>> ways = {
            {"Закрыть", [&] { control<QPushButton>(&dialog, "closeButton")->click(); }},
            {"Escape", [&] { QTest::keyClick(control<QListWidget>(&dialog, "holidayList"), Qt::Key_Escape); }},
            {"window manager", [&] { dialog.close(); }},
            {"quit", [&] { QVERIFY(!settleUnsavedChanges({})); }},
        };
        for (const auto& [what, leave] : ways) {
            asked.clear();
            leave();
            QVERIFY2(dialog.isVisible(), what);
            QCOMPARE(asked, QStringList{"Учебный год"});
        }
        QCOMPARE(control<QListWidget>(&dialog, "holidayList")->count(), 1);
        QCOMPARE(readFile("nedelya.dat"), QByteArray("2026-09-07 0\r\n"));

        // The session ends: "Save" writes the edit before the program goes.
        answer = SaveChoice::Save;
        guardSessionEnd([] { return settleUnsavedChanges(); });
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        QApplication::exec();
        QCOMPARE(readFile("nedelya.dat"), QByteArray("2026-09-07 0\r\nkanikuly 2026-12-28 2027-01-10\r\n"));
        QVERIFY(!dialog.hasUnsavedChanges());

        // Nothing left unsaved: the dialog closes without a question.
        asked.clear();
        QTest::keyClick(control<QListWidget>(&dialog, "holidayList"), Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
        QVERIFY(asked.isEmpty());
        dropEditsOnClose();
    }

    // The calendar of "Звонки" follows the school year: holidays left out,
    // a make-up day as lessons of its own.
    void bellTimesCalendarFollowsTheYear()
    {
        writeFile("urok.dat", numberedTable());
        writeFile("nedelya.dat", "2026-12-14 0\r\nkanikuly 2026-12-28 2027-01-10\r\nperenos 2027-01-16 5\r\n");
        startWidgetTimer();
        BellTimesDialog bells(dayloom::DataFolder(QDir::currentPath()), &widgetTimer, [this] { ++refreshes; });
        setNow(QDateTime(QDate(2026, 12, 16), QTime(12, 0)));
        bells.exportCalendarTo(path("out.ics"));
        const QByteArray ics = readFile(path("out.ics"));
        // Monday's first lesson of the first week falls on 28 Dec, in the holidays.
        QVERIFY2(ics.contains("EXDATE;TZID="), ics.constData());
        QVERIFY(ics.contains("20261228T083000"));
        QVERIFY(ics.contains("UID:dayloom-perenos-20270116-lesson1@dayloom"));
    }

    void lessonEditorImportsAndRefusesWithTheSameCode()
    {
        writeFile("urok.dat", numberedTable());
        writeFile("zvonki.dat", "08:30 09:15\r\n09:25 10:10\r\n10:30 11:15\r\n11:25 12:10\r\nremind 5\r\n");
        startWidgetTimer();
        LessonEditor editor(dayloom::DataFolder(QDir::currentPath()), &widgetTimer, [this] { ++refreshes; });
        QVERIFY(open(&editor));
        QCOMPARE(control<QPushButton>(&editor, "importButton")->text(), QStringLiteral("Импорт…"));
        QCOMPARE(control<QPushButton>(&editor, "exportButton")->text(), QStringLiteral("Экспорт…"));

        QStringList asked, told;
        TimetableExchange exchange(&editor, dayloom::DataFolder(QDir::currentPath()));
        const auto askedYes = [&asked](QMessageBox& box) {
            asked.append(box.text());
            return clickYes(box);
        };
        conversation->answer(QStringLiteral("timetableQuestion"), askedYes);
        conversation->answer(QStringLiteral("importQuestion"), askedYes);
        conversation->read(QStringLiteral("timetableMessage"), [&told](const QString& t) { told.append(t); });
        // Out as CSES and as a calendar.
        QVERIFY(exchange.exportFile(path("out.yaml")));
        QVERIFY(readFile(path("out.yaml")).startsWith("version: 1\n"));
        QVERIFY(exchange.exportFile(path("out2.yaml"), 2));
        QVERIFY(readFile(path("out2.yaml")).startsWith("version: 2\n"));
        QVERIFY(exchange.exportFile(path("out.ics")));
        QVERIFY(readFile(path("out.ics")).startsWith("BEGIN:VCALENDAR\r\n"));

        // A refused file: nothing changes, and the student reads why.
        const QByteArray lessons = readFile("urok.dat");
        writeFile(path("bad.yaml"), "version: 3\nsubjects: []\nschedules: []\n");
        QVERIFY(!exchange.importFile(path("bad.yaml"), editor.shownDays()));
        QCOMPARE(readFile("urok.dat"), lessons);
        QVERIFY2(told.last().contains("version"), qPrintable(told.last()));

        // Five lessons on Wednesday: asked, then the first four kept.
        writeFile(path("five.yaml"), "version: 1\nsubjects: [{name: A}, {name: B}]\nschedules:\n"
                                     "  - name: Среда\n    enable_day: 3\n    weeks: all\n    classes:\n"
                                     "      - {subject: A, start_time: '08:00', end_time: '08:40'}\n"
                                     "      - {subject: B, start_time: '09:00', end_time: '09:40'}\n"
                                     "      - {subject: A, start_time: '10:00', end_time: '10:40'}\n"
                                     "      - {subject: B, start_time: '11:00', end_time: '11:40'}\n"
                                     "      - {subject: A, start_time: '12:00', end_time: '12:40'}\n");
        asked.clear();
        const auto five = exchange.importFile(path("five.yaml"), editor.shownDays());
        QVERIFY(five);
        QCOMPARE(asked.size(), 2); // four of five, then what changes
        QVERIFY2(asked[0].contains("среда"), qPrintable(asked[0]));
        editor.takeImport(*five);
        QCOMPARE(readFile("urok.dat"), lessons); // into the editor only
        QVERIFY(editor.hasUnsavedChanges());
        editor.save();
        QVERIFY2(editor.memo(3)->toPlainText().startsWith(QStringLiteral("A\nB\nA\nB")),
                 qPrintable(editor.memo(3)->toPlainText()));
        QCOMPARE(editor.memo(1)->toPlainText(), QString("L0\nL1\nL2\nL3")); // not in the file: kept
        QVERIFY(readFile("urok.dat").contains("\r\nL50\r\nL51\r\n"));       // the captions stay

        // As the student sees it: a refusal in a warning box, a load in a
        // notice (after the question whether to replace the lessons).
        for (const char* name : {"timetableQuestion", "importQuestion", "timetableMessage"})
            conversation->answer(QString::fromLatin1(name), {});
        TimetableExchange shown(&editor, dayloom::DataFolder(QDir::currentPath()));
        const auto iconsOfTheBoxes = [](const std::function<void()>& step) {
            QList<QMessageBox::Icon> icons;
            QTimer poll;
            connect(&poll, &QTimer::timeout, [&icons] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    icons.append(box->icon());
                    if (QAbstractButton* yes = box->button(QMessageBox::Yes))
                        yes->click();
                    else
                        box->accept();
                }
            });
            poll.start(20);
            step();
            return icons;
        };
        QCOMPARE(iconsOfTheBoxes([&] { shown.importFile(path("bad.yaml"), editor.shownDays()); }).last(),
                 QMessageBox::Warning);
        QCOMPARE(iconsOfTheBoxes([&] { QVERIFY(shown.importFile(path("out.yaml"), editor.shownDays())); }).last(),
                 QMessageBox::Information);
    }
};

QTEST_MAIN(SchoolYearDialogTest)
#include "SchoolYearDialogTest.moc"
