// Every dialog's save, started with another current directory: the files of
// the program folder change, nothing else does, and each save is one change
// of the history, which the history dialog takes back byte for byte.

#include "DialogTestBase.h"
#include "data/ChangeHistory.h"
#include "data/DataFolder.h"
#include "dialogs/BellTimesDialog.h"
#include "dialogs/HistoryDialog.h"
#include "dialogs/LessonEditor.h"
#include "dialogs/MoodEditor.h"
#include "dialogs/SchoolYearDialog.h"
#include "dialogs/SettingsDialog.h"
#include "dialogs/TimetableExchange.h"

#include "common/TestFiles.h"

#include <QCheckBox>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

using namespace dayloom;

// The program folder is a temporary directory apart from the current directory, so a file written
// to the wrong place shows up in hereNow().
class HistoryTest : public DialogTestBase {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> program_;
    MoodMarks marks_{};
    // A fixed clock handed to setNow for the dialogs that read the time while saving.
    const QDateTime now_{QDate(2026, 12, 16), QTime(10, 0)};

    // Each call builds a new DataFolder on the program directory. entries() reads the history
    // afresh every time.
    DataFolder folder() const { return DataFolder(program_->path()); }
    QString inProgram(const char* name) const { return folder().file(name); }
    QList<HistoryEntry> entries() const { return ChangeHistory(folder()).entries(); }
    // Every file below the current directory but the test's config folder.
    static QStringList hereNow()
    {
        QStringList all;
        QDirIterator it(QDir::currentPath(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString p = QDir::current().relativeFilePath(it.next());
            if (!p.startsWith("config/"))
                all << p;
        }
        return all;
    }

private slots:
    void init()
    {
        // setUpFolder sets up the current directory. program_ is a second directory that holds the
        // data files the dialogs read and write.
        setUpFolder(); // the current directory: somewhere else than the program
        startWidgetTimer();
        program_ = std::make_unique<QTemporaryDir>();
        QVERIFY(program_->isValid());
        writeFile(inProgram("opt.dat"), "4219135 4219135 16777215 5953279 16777215 16777215 60 0 230 0 1");
        writeFile(inProgram("poz.cfg"), "737 335");
        writeFile(inProgram("urok.dat"), numberedTable());
        writeFile(inProgram("smile.dat"), "3 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1");
        writeFile(inProgram("nedelya.dat"), "2026-12-14 0\r\n");
    }
    void cleanup()
    {
        // The temporary program directory is removed here, before the shared folder is torn down.
        program_.reset();
        tearDownFolder();
    }

    void eachSaveIsOneChangeOfTheProgramFolder_data()
    {
        // Each row gives the dialog to build, the cause its history entry must carry and the file
        // it must change.
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("cause");
        QTest::addColumn<QString>("file");
        QTest::newRow("settings") << "settings"
                                  << "Настройки: сохранено"
                                  << "opt.dat";
        QTest::newRow("lessons") << "lessons"
                                 << "Занятия: сохранено"
                                 << "urok.dat";
        QTest::newRow("moods") << "moods"
                               << "Смайлы: сохранено"
                               << "smile.dat";
        QTest::newRow("bells") << "bells"
                               << "Звонки: сохранено"
                               << "zvonki.dat";
        QTest::newRow("school year") << "year"
                                     << "Учебный год: сохранено"
                                     << "nedelya.dat";
    }
    // Each dialog saves once. The current directory must stay empty, the history must hold exactly
    // one entry with the row's cause, and that entry must list the row's file. The mood and bell
    // saves change nothing by hand, yet still count as one entry.
    void eachSaveIsOneChangeOfTheProgramFolder()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, cause);
        QFETCH(QString, file);
        const QByteArray before = readFile(folder().file(file));
        if (dialog == "settings") {
            SettingsDialog d(folder(), &widgetTimer, [] {});
            setNow(now_);
            QVERIFY(open(&d));
            control<QLineEdit>(&d, "Edit3")->setText("30");
            QVERIFY(d.saveChanges());
        } else if (dialog == "lessons") {
            LessonEditor d(folder(), &widgetTimer, [] {});
            QVERIFY(open(&d));
            d.memo(1)->setPlainText("Химия");
            QVERIFY(d.saveChanges());
        } else if (dialog == "moods") {
            MoodEditor d(folder(), marks_, &widgetTimer, [] {});
            QVERIFY(open(&d));
            QVERIFY(d.saveChanges());
        } else if (dialog == "bells") {
            BellTimesDialog d(folder(), &widgetTimer, [] {});
            setNow(now_);
            QVERIFY(open(&d));
            QVERIFY(d.saveChanges());
        } else {
            SchoolYearDialog d(folder());
            setNow(now_);
            // Routes any school-year message into errors, so the empty check below also requires
            // that none appeared.
            conversation->read(QStringLiteral("schoolYearMessage"), [this](const QString& text) { errors << text; });
            d.load();
            control<QPushButton>(&d, "saveButton")->click();
        }
        QCOMPARE(errors, QStringList());
        QCOMPARE(hereNow(), QStringList()); // nothing in the current directory
        const QList<HistoryEntry> all = entries();
        QCOMPARE(all.size(), 1);
        QCOMPARE(all[0].cause, cause);
        QVERIFY2(all[0].files().contains(file), qPrintable(all[0].files().join(' ')));

        // The history dialog puts back what the save replaced.
        QStringList told;
        // The callback records which files a restore reports.
        HistoryDialog history(folder(), [&told](const QStringList& files) { told = files; });
        QVERIFY(open(&history));
        auto* list = control<QTreeWidget>(&history, "historyList");
        QCOMPARE(list->topLevelItemCount(), 1);
        QCOMPARE(list->topLevelItem(0)->text(2), cause);
        // Restoring the only entry must bring back the file's bytes from before the save and
        // report exactly the files of that entry.
        QVERIFY(history.restoreChosen());
        QCOMPARE(readFile(folder().file(file)), before);
        QCOMPARE(told, all[0].files());
        // The restore itself becomes a new entry shown first, so the list and the status both
        // reach 2.
        QCOMPARE(list->topLevelItemCount(), 2); // the restore, newest first, undoable
        QVERIFY(list->topLevelItem(0)->text(2).startsWith("Восстановлено"));
        QVERIFY(control<QLabel>(&history, "historyStatus")->text().contains("2"));
        QCOMPARE(errors, QStringList());
    }

    // Imports a timetable for Monday and Tuesday of both weeks into the lesson editor. A Friday
    // memo typed but not saved is kept, and Wednesday keeps its file contents. Nothing is written
    // until save(), which writes the lessons and the changed bells as one history entry.
    void anImportFillsTheEditorAndIsWrittenBySave()
    {
        // Monday and Tuesday of both weeks, Tuesday's lesson at a time no bell rings now.
        writeFile(path("class.yaml"), "version: 1\nsubjects: [{name: Химия}, {name: Физика}]\nschedules:\n"
                                      "  - {name: Пн, enable_day: 1, weeks: all, classes: [{subject: Химия, "
                                      "start_time: '08:00:00', end_time: '08:45:00'}]}\n"
                                      "  - {name: Вт, enable_day: 2, weeks: all, classes: [{subject: Физика, "
                                      "start_time: '10:10:00', end_time: '10:50:00'}]}\n");
        // The bells have 10:00–10:45 but not 10:10–10:50, so the imported Tuesday lesson must
        // change the bell times.
        writeFile(inProgram("zvonki.dat"), "08:00 08:45\r\n08:55 09:40\r\n10:00 10:45\r\n10:55 11:40\r\nremind 5\r\n");
        const QByteArray lessons = readFile(inProgram("urok.dat"));
        const QByteArray bells = readFile(inProgram("zvonki.dat"));
        LessonEditor editor(folder(), &widgetTimer, [] {});
        QVERIFY(open(&editor));
        editor.memo(5)->setPlainText("Typed, not saved"); // Friday, week 1: not in the file

        QString question;
        TimetableExchange exchange(&editor, folder());
        // The two timetable dialogs are answered and ignored. The import question's text is
        // captured before it is answered yes.
        conversation->answer(QStringLiteral("timetableQuestion"), clickYes);
        conversation->read(QStringLiteral("timetableMessage"), [](const QString&) {});
        conversation->answer(QStringLiteral("importQuestion"), [&question](QMessageBox& box) {
            question = box.text();
            return clickYes(box);
        });
        const auto imported = exchange.importFile(path("class.yaml"), editor.shownDays());
        QVERIFY(imported);
        // Said before anything happens: what is replaced, what stays, which bells change.
        QVERIFY2(question.contains("Понедельник, неделя 1") && question.contains("Вторник, неделя 2"),
                 qPrintable(question));
        QVERIFY2(question.contains("Пятница, неделя 1"), qPrintable(question));
        QVERIFY2(question.contains("Меняется время звонков") && question.contains("10:10–10:50"),
                 qPrintable(question.right(300)));
        editor.takeImport(*imported);
        QCOMPARE(editor.memo(1)->toPlainText(), QString("Химия\n\n\n"));
        QVERIFY(editor.memo(7)->toPlainText().contains("Физика"));
        QCOMPARE(editor.memo(5)->toPlainText(), QString("Typed, not saved")); // kept
        // Wednesday was not imported, so its memo keeps L10 to L13 from the numbered table.
        QCOMPARE(editor.memo(3)->toPlainText(), QString("L10\nL11\nL12\nL13"));
        QCOMPARE(readFile(inProgram("urok.dat")), lessons); // nothing written yet
        QCOMPARE(readFile(inProgram("zvonki.dat")), bells);
        QVERIFY(entries().isEmpty());

        editor.save();
        QCOMPARE(errors, QStringList());
        const QList<HistoryEntry> all = entries();
        // One entry covers both files, with kept listing zvonki.dat and then urok.dat.
        QCOMPARE(all.size(), 1); // lessons and bells: one change
        QCOMPARE(all[0].cause, QString("Импорт CSES: class.yaml"));
        QCOMPARE(all[0].kept, (QStringList{"zvonki.dat", "urok.dat"}));
        QVERIFY(readFile(inProgram("zvonki.dat")).contains("\r\n10:10 10:50\r\n"));
        QVERIFY(readFile(inProgram("urok.dat")).contains("Typed, not saved"));
        QVERIFY(!editor.hasUnsavedChanges());
    }

    // With the checkbox ticked, the import also empties the days outside the file. If the editor
    // then reloads instead of saving, the program folder's tree stays exactly as before.
    void anImportNotSavedWritesNothing()
    {
        writeFile(path("class.yaml"), "version: 1\nsubjects: [{name: Химия}]\nschedules:\n"
                                      "  - {name: Пн, enable_day: 1, weeks: all, classes: [{subject: Химия, "
                                      "start_time: '08:00:00', end_time: '08:45:00'}]}\n");
        const QStringList before = dayloom::testing::describeTree(program_->path());
        LessonEditor editor(folder(), &widgetTimer, [] {});
        QVERIFY(open(&editor));
        TimetableExchange exchange(&editor, folder());
        conversation->answer(QStringLiteral("timetableQuestion"), clickYes);
        conversation->read(QStringLiteral("timetableMessage"), [](const QString&) {});
        conversation->answer(QStringLiteral("importQuestion"), [](QMessageBox& box) {
            box.checkBox()->setChecked(true); // the other days emptied too
            return clickYes(box);
        });
        const auto imported = exchange.importFile(path("class.yaml"), editor.shownDays());
        QVERIFY(imported && imported->clearOtherDays);
        editor.takeImport(*imported);
        QCOMPARE(editor.memo(2)->toPlainText(), QString("\n\n\n"));
        QVERIFY(editor.hasUnsavedChanges()); // asked about at every way out
        // Reloading drops the imported edits, so nothing remains to save.
        editor.load();                       // dropped, as "Не сохранять" drops it
        QVERIFY(!editor.hasUnsavedChanges());
        QCOMPARE(dayloom::testing::describeTree(program_->path()), before);
    }

    // A plain file named history stands where the history folder must go. The save must then fail
    // with one error naming history, leave urok.dat as it was, and keep the edit unsaved.
    void aHistoryThatCannotBeWrittenStopsTheSave()
    {
        writeFile(inProgram("history"), "a file where the folder should be");
        LessonEditor d(folder(), &widgetTimer, [] {});
        QVERIFY(open(&d));
        d.memo(1)->setPlainText("Химия");
        QVERIFY(!d.saveChanges());
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0].contains("history"), qPrintable(errors[0]));
        QCOMPARE(readFile(inProgram("urok.dat")), numberedTable());
        QVERIFY(d.hasUnsavedChanges()); // the edit is still there to save again
    }
};

QTEST_MAIN(HistoryTest)
#include "HistoryTest.moc"
