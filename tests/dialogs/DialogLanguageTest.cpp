// The dialogs in either interface language: their own texts, the messages
// and questions they raise, Qt's own choosers they open, and a name for
// screen readers on every control a student can reach with the keyboard.
// The student's lessons and week captions show as written in both.

#include "dialogs/DialogTestBase.h"

#include "data/LessonTable.h"
#include "data/MoodMarks.h"
#include "data/OptionsFile.h"
#include "dialogs/AboutBox.h"
#include "dialogs/LessonEditor.h"
#include "dialogs/LessonMemo.h"
#include "dialogs/MoodEditor.h"
#include "dialogs/SettingsDialog.h"
#include "dialogs/TimetableExchange.h"
#include "dialogs/UnsavedChanges.h"
#include "i18n/Translations.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include <functional>
#include <memory>

using namespace dayloom;
using dayloom::i18n::Language;

// Registers the enum as a metatype so that it can be stored in QTest data columns and read back
// with QFETCH.
Q_DECLARE_METATYPE(dayloom::i18n::Language)

namespace {

// The sample lessons and captions: the student's own words, Russian in
// either interface language.
const QStringList kLessons = {"Математика", "Русский язык", "История", "Физкультура", "Химия", "ОБЖ"};
// The two week captions are removed from texts along with the lessons before any Cyrillic check.
const QString kCaption1 = QStringLiteral("Первая неделя");
const QString kCaption2 = QStringLiteral("Вторая неделя");

// Returns true at the first character in U+0400..U+052F, the Cyrillic and Cyrillic Supplement
// blocks. An empty text gives false: "Save" is false, while "Save Х" is true.
bool hasCyrillic(const QString& text)
{
    for (QChar c : text) {
        if (c.unicode() >= 0x0400 && c.unicode() <= 0x052F)
            return true;
    }
    return false;
}

// A text with the student's words taken out.
QString withoutStudentData(QString text)
{
    // Removes every occurrence of each lesson and caption, so "Monday, lesson 2: Русский язык"
    // becomes "Monday, lesson 2: " and passes the English Cyrillic check.
    for (const QString& data : kLessons + QStringList{kCaption1, kCaption2})
        text.remove(data);
    return text;
}

// Strips mnemonic markers so that a button's "&Save" compares as "Save".
QString withoutAmpersands(QString text)
{
    return text.remove(u'&');
}

// Every text a dialog shows of its own, with the widget it belongs to:
// titles, labels, buttons, group titles, tabs, tool tips, the selectors'
// items, accessible names. The contents of the edit fields are the
// student's data and are left out.
QList<std::pair<QString, QString>> ownTexts(QWidget* dialog)
{
    // The dialog's own title and tool tip are taken unconditionally, labelled by kind rather than
    // by widget. An empty one does no harm because hasCyrillic gives false for it.
    QList<std::pair<QString, QString>> texts{{"window title", dialog->windowTitle()}, {"tool tip", dialog->toolTip()}};
    // Each child's text is labelled "objectName (ClassName)", e.g. "Label1 (QLabel)", so a failure
    // names the widget. Empty texts are skipped.
    const auto add = [&texts](const QWidget* w, const QString& text) {
        if (!text.isEmpty())
            texts.append({w->objectName() + QStringLiteral(" (") + w->metaObject()->className() + u')', text});
    };
    // findChildren searches recursively, so controls inside groups and on hidden tab pages
    // contribute as well, whether visible or not.
    for (QWidget* w : dialog->findChildren<QWidget*>()) {
        add(w, w->toolTip());
        add(w, w->accessibleName());
        if (auto* label = qobject_cast<QLabel*>(w))
            add(w, label->text());
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            add(w, button->text());
        if (auto* group = qobject_cast<QGroupBox*>(w))
            add(w, group->title());
        // Matches the QTabBar, not the QTabWidget: a tab widget's bar is itself a child and is
        // found by the same search.
        if (auto* tabs = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < tabs->count(); ++i) {
                add(w, tabs->tabText(i));
                add(w, tabs->tabToolTip(i));
                add(w, tabs->accessibleTabName(i));
            }
        }
        // For selectors, each item contributes its shown text and its per-item accessible text.
        if (auto* box = qobject_cast<QComboBox*>(w)) {
            for (int i = 0; i < box->count(); ++i) {
                add(w, box->itemText(i));
                add(w, box->itemData(i, Qt::AccessibleTextRole).toString());
            }
        }
    }
    return texts;
}

// The text a control shows: a label's, a button's, a group's title, the
// first tab's; the dialog's title for the dialog itself; the accessible name
// of a control without a text of its own.
QString shownText(QWidget* dialog, const QString& name)
{
    // An empty control name stands for the window title, matching Expected's empty control.
    if (name.isEmpty())
        return dialog->windowTitle();
    QWidget* w = dialog->findChild<QWidget*>(name);
    // A missing control yields a marker text instead of null, so the QCOMPARE fails with the
    // control's name in its message.
    if (!w)
        return QStringLiteral("<no control %1>").arg(name);
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->text().isEmpty() ? label->accessibleName() : label->text(); // a picture has only its name
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        return button->text();
    if (auto* group = qobject_cast<QGroupBox*>(w))
        return group->title();
    // For a tab widget, only the first tab's text is compared, e.g. "Week" for PageControl1.
    if (auto* tabs = qobject_cast<QTabWidget*>(w))
        return tabs->tabText(0);
    // Other controls, such as edit fields, the scroll bar and selectors, are compared by
    // accessible name, e.g. "Position X" for Edit1.
    return w->accessibleName();
}

// One control's expected text in each language; the "en" and "ru" rows of a dialog share one list,
// and the Language column picks the field.
struct Expected {
    QString control; // empty: the window title
    QString english;
    QString russian;
};
using Texts = QList<Expected>;
using Factory = std::function<SkinnedDialog*(QTimer*, MoodMarks&)>;

// Runs `answer` on the modal window that opens next, once it is there.
template <typename Window>
void answerModal(std::function<void(Window*)> answer)
{
    // Deferred with a zero timeout because the code that opens the modal window blocks in its own
    // event loop; the timer then fires inside that loop.
    QTimer::singleShot(0, [answer] {
        Window* window = nullptr;
        // Polls until the active modal widget is a Window. If the wait times out, QTRY_VERIFY
        // returns from the lambda and answer is not called.
        QTRY_VERIFY((window = qobject_cast<Window*>(QApplication::activeModalWidget())));
        answer(window);
    });
}

// Counts only visible buttons with a text, so hidden buttons of a chooser are left out.
QStringList buttonTexts(const QWidget* window)
{
    QStringList texts;
    for (const QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        if (b->isVisible() && !b->text().isEmpty())
            texts << withoutAmpersands(b->text());
    }
    return texts;
}

} // namespace

// Factory and Texts need metatypes to be stored in QTest data columns.
Q_DECLARE_METATYPE(Factory)
Q_DECLARE_METATYPE(Texts)

class DialogLanguageTest : public DialogTestBase {
    Q_OBJECT

    MoodMarks marks{};

    // Writes the sample files into the current folder, which init has just made a fresh temporary
    // one.
    static void writeSamples()
    {
        // A fresh install's options with an interval of 100 seconds.
        Options options = Options::fresh();
        options.interval = QStringLiteral("100");
        writeOptions(QStringLiteral("opt.dat"), options);
        writePosition(QStringLiteral("poz.cfg"), QStringLiteral("737"), QStringLiteral("335"));
        // Day d gets the four lessons starting at index d % 3. Day 0 gets lessons 0..3 (Математика
        // to Физкультура), day 1 gets 1..4, day 2 gets 2..5, and day 3 starts again at 0.
        LessonTableContent t;
        for (size_t d = 0; d < t.days.size(); ++d)
            t.days[d] = kLessons.mid(int(d % 3), 4);
        t.caption1 = kCaption1;
        t.caption2 = kCaption2;
        writeLessonTable(QStringLiteral("urok.dat"), t);
        MoodMarks m{};
        // Marks cycle through 0..11; for example, mark 13 gets 1.
        for (size_t k = 0; k < m.size(); ++k)
            m[k] = qint32(k % 12);
        writeMoodMarks(QStringLiteral("smile.dat"), m);
    }

    // Each dialog yields two rows, "<name> en" and "<name> ru", sharing its factory and expected
    // texts.
    static void addLanguageRows(const char* name, const Factory& make, const Texts& texts)
    {
        QTest::newRow(qPrintable(QStringLiteral("%1 en").arg(QLatin1String(name))))
            << make << texts << Language::English;
        QTest::newRow(qPrintable(QStringLiteral("%1 ru").arg(QLatin1String(name))))
            << make << texts << Language::Russian;
    }

    // Data shared by dialogsSpeakTheLanguage and everyControlHasAName. Each factory receives the
    // test's widget timer and marks.
    static void dialogRows()
    {
        QTest::addColumn<Factory>("make");
        QTest::addColumn<Texts>("texts");
        QTest::addColumn<Language>("language");
        // Some controls keep one text in both languages, such as Button2's "save" here and
        // Button3's "1 To 2" in the lesson editor.
        addLanguageRows(
            "settings",
            [](QTimer* t, MoodMarks&) -> SkinnedDialog* {
                // The last argument is a callback that EndToEndTest uses to refresh the widget;
                // here it does nothing.
                return new SettingsDialog(dayloom::DataFolder(QDir::currentPath()), t, [] {});
            },
            Texts{{"", "Settings", "Настройки"},
                  {"Label1", "Weekday", "День недели"},
                  {"Label3", "\"Until the end...\"", "\"До окончания...\""},
                  {"Label8", "Refresh\ninterval\n(advised >100)", "Интервал\nобновления\n(Реком.>100)"},
                  {"RadioGroup2", "Show on weekends", "Отображать на выходных"},
                  {"RadioGroup3", "Autostart", "Автозапуск"},
                  {"Edit1", "Position X", "Позиция X"},
                  {"ScrollBar1", "Opacity", "Прозрачность"},
                  {"Button2", "save", "save"},
                  {"Image1", "Close", "Закрыть"}});
        addLanguageRows(
            "about", [](QTimer*, MoodMarks&) -> SkinnedDialog* { return new AboutBox; },
            Texts{{"", "About", "О программе"},
                  {"Label1", "Timetable", "Расписание"},
                  {"Label3", "Made with care for students", "Сделано с заботой об учениках"}});
        addLanguageRows(
            "lessons",
            [](QTimer* t, MoodMarks&) -> SkinnedDialog* {
                return new LessonEditor(dayloom::DataFolder(QDir::currentPath()), t, [] {});
            },
            Texts{{"", "Lessons", "Занятия"},
                  {"PageControl1", "Week", "Неделя"},
                  {"Label3", "Monday", "Понедельник"},
                  {"Label14", "Saturday", "Суббота"},
                  {"Label1", "Caption", "Надпись"},
                  {"Memo12", "Saturday, week 2", "Суббота, неделя 2"},
                  {"Edit2", "Week 2 caption", "Надпись, неделя 2"},
                  {"importButton", "Import\u2026", "Импорт\u2026"},
                  {"exportButton", "Export\u2026", "Экспорт\u2026"},
                  {"Button3", "1 To 2", "1 To 2"}});
        // The mood editor is the only factory that uses the marks. Its lesson texts come from the
        // sample table, so Label1 and ComboBox2 contain the student's Russian words in both
        // languages.
        addLanguageRows(
            "moods",
            [](QTimer* t, MoodMarks& m) -> SkinnedDialog* {
                return new MoodEditor(dayloom::DataFolder(QDir::currentPath()), m, t, [] {});
            },
            Texts{{"", "Smileys", "Смайлы"},
                  {"Label21", "Monday", "Понедельник"},
                  {"Label30", "Saturday", "Суббота"},
                  // The lesson beside a selector is the student's, as written.
                  {"Label1", "Математика", "Математика"},
                  {"ComboBox2", "Monday, lesson 2: Русский язык", "Понедельник, урок 2: Русский язык"},
                  {"Button1", "Save", "Save"}});
    }

    // The unique_ptr owns the dialog. A dialog that never becomes active only raises a warning, so
    // the run continues and the checks that follow fail instead.
    std::unique_ptr<SkinnedDialog> openDialog(const Factory& make)
    {
        std::unique_ptr<SkinnedDialog> dialog(make(&widgetTimer, marks));
        if (!open(dialog.get()))
            qWarning("the dialog did not become active");
        return dialog;
    }

private slots:
    // Runs before every row of every test: a fresh folder and conversation, a running widget
    // timer, then the sample files written into that folder.
    void init()
    {
        setUpFolder();
        startWidgetTimer();
        writeSamples();
    }
    void cleanup()
    {
        // The rest of the program runs in the language of its environment.
        i18n::installTranslations(Language::Russian);
        // Restores the previous current directory and deletes the temporary folder with the sample
        // files.
        tearDownFolder();
    }

    void dialogsSpeakTheLanguage_data() { dialogRows(); }
    void dialogsSpeakTheLanguage()
    {
        QFETCH(Factory, make);
        QFETCH(Texts, texts);
        QFETCH(Language, language);
        // Translations are installed before the dialog is constructed, so the texts it sets come
        // from the chosen language.
        i18n::installTranslations(language);
        const auto dialog = openDialog(make);
        QVERIFY(dialog->isVisible());
        // errors receives every report made through the scripted conversation; a dialog that
        // reports a problem with the samples fails here.
        QVERIFY(errors.isEmpty());
        for (const Expected& e : texts)
            QCOMPARE(shownText(dialog.get(), e.control), language == Language::English ? e.english : e.russian);
        // In English, every text the dialog owns, beyond the listed controls, must be free of
        // Cyrillic once the student's words are removed. The failure message names the widget and
        // the text.
        if (language == Language::English) {
            for (const auto& [where, text] : ownTexts(dialog.get()))
                QVERIFY2(!hasCyrillic(withoutStudentData(text)), qPrintable(where + QStringLiteral(": ") + text));
        }
    }

    void everyControlHasAName_data() { dialogRows(); }
    void everyControlHasAName()
    {
        QFETCH(Factory, make);
        QFETCH(Language, language);
        i18n::installTranslations(language);
        const auto dialog = openDialog(make);
        // Each page of a tab control in turn: only the current one is shown.
        QList<QTabWidget*> tabs = dialog->findChildren<QTabWidget*>();
        // Only the first tab widget is paged through; a dialog without one is scanned once.
        const int pages = tabs.isEmpty() ? 1 : tabs.first()->count();
        QStringList nameless;
        int checked = 0;
        for (int page = 0; page < pages; ++page) {
            if (!tabs.isEmpty())
                tabs.first()->setCurrentIndex(page);
            for (QWidget* w : dialog->findChildren<QWidget*>()) {
                // Only controls visible within the dialog and able to take focus are checked, so
                // plain labels and pictures are skipped.
                if (!w->isVisibleTo(dialog.get()) || w->focusPolicy() == Qt::NoFocus)
                    continue;
                // Takes the name Qt's accessibility layer reports, which may come from
                // accessibleName or from a control's own text.
                QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
                QVERIFY(a);
                const QString name = a->text(QAccessible::Name);
                // Counted even when nameless. A control outside the tab widget is counted once per
                // page.
                ++checked;
                // Blank names, and in English names with Cyrillic beyond the student's words,
                // collect in one list that is reported together.
                if (name.trimmed().isEmpty())
                    nameless << w->objectName() + QStringLiteral(" (") + w->metaObject()->className() + u')';
                else if (language == Language::English && hasCyrillic(withoutStudentData(name)))
                    nameless << w->objectName() + QStringLiteral(": ") + name;
            }
        }
        QVERIFY2(nameless.isEmpty(), qPrintable(nameless.join(QStringLiteral(", "))));
        // The about box has no control; every other dialog has some.
        QVERIFY(checked > 0 || qobject_cast<AboutBox*>(dialog.get()));
    }

    void messagesSpeakTheLanguage_data()
    {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QStringList>("expected");
        // The memo's refusal, a settings save refused, an import that failed,
        // the question before quitting and its buttons.
        QTest::newRow("en") << Language::English
                            << QStringList{
                                   "A day holds at most 4 lines: as many lessons as the widget shows",
                                   "Settings not saved: the position field X is empty. Enter a number.",
                                   "Timetable not loaded, nothing was changed.\n\n",
                                   "The window \u201cAbout\u201d has unsaved changes. Save them before quitting?",
                                   "Save|Don't save|Cancel"};
        QTest::newRow("ru") << Language::Russian
                            << QStringList{"В дне не больше 4 строк: столько уроков показывает виджет",
                                           "Настройки не сохранены: поле X позиции пустое. Впишите число.",
                                           "Расписание не загружено, ничего не изменено.\n\n",
                                           "В окне «О программе» есть несохранённые изменения. Сохранить их перед "
                                           "выходом?",
                                           "Сохранить|Не сохранять|Отмена"};
    }
    void messagesSpeakTheLanguage()
    {
        QFETCH(Language, language);
        QFETCH(QStringList, expected);
        i18n::installTranslations(language);

        // The limit passed in appears in the text: 4 gives "at most 4 lines".
        QCOMPARE(LessonMemo::refusalText(4), expected[0]);

        SettingsDialog settings(dayloom::DataFolder(QDir::currentPath()), &widgetTimer, [] {});
        QVERIFY(open(&settings));
        // With the X field emptied, pressing Button2 must report exactly one error, the expected
        // text, through the conversation rather than a box.
        control<QLineEdit>(&settings, "Edit1")->clear();
        control<QPushButton>(&settings, "Button2")->click();
        QCOMPARE(errors, QStringList{expected[1]});

        TimetableExchange exchange(nullptr, dayloom::DataFolder(QDir::currentPath()));
        QStringList told;
        // Both questions are answered "Yes", and every "timetableMessage" text is captured instead
        // of shown.
        conversation->answer(QStringLiteral("timetableQuestion"), clickYes);
        conversation->answer(QStringLiteral("importQuestion"), clickYes);
        conversation->read(QStringLiteral("timetableMessage"), [&told](const QString& t) { told << t; });
        // Importing a file that does not exist must fail and say so exactly once. The message must
        // start with the expected words and blank line and carry more text after them.
        QVERIFY(!exchange.importFile(path("none.yaml"), {}));
        QCOMPARE(told.size(), 1);
        QVERIFY2(told[0].startsWith(expected[2]) && told[0].size() > expected[2].size(), qPrintable(told[0]));

        AboutBox about;
        QVERIFY(open(&about));
        QString question;
        QStringList buttons;
        // An empty answer lets the real question box appear. answerModal reads its text and
        // buttons and clicks its escape button, which askToSaveBeforeQuit must turn into GoBack.
        answerSaveQuestion({}); // the question box itself
        answerModal<QMessageBox>([&](QMessageBox* box) {
            question = box->text();
            for (QAbstractButton* b : box->buttons())
                buttons << b->text();
            // Both lists are sorted so that the platform's button order does not matter.
            buttons.sort();
            box->escapeButton()->click();
        });
        QCOMPARE(askToSaveBeforeQuit(&about), SaveChoice::GoBack);
        QCOMPARE(question, expected[3]);
        QStringList named = expected[4].split(u'|');
        named.sort();
        QCOMPARE(buttons, named);
    }

    // Qt's own windows and menus come in the interface language too: the
    // colour chooser, the export's file chooser, a memo's edit menu.
    void qtWindowsSpeakTheLanguage_data()
    {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QStringList>("expected");
        // Eight texts in order: the colour chooser's title and a button, the file chooser's title
        // and two buttons, a name filter, the offered file name, and the memo menu's first item.
        QTest::newRow("en") << Language::English
                            << QStringList{"Color",          "Cancel", "Export timetable",
                                           "Save",           "Cancel", "iCalendar calendar (*.ics)",
                                           "Timetable.yaml", "Undo"};
        QTest::newRow("ru") << Language::Russian << QStringList{"Цвет",
                                                                "Отмена",
                                                                "Экспорт расписания",
                                                                "Сохранить",
                                                                "Отмена",
                                                                "Календарь iCalendar (*.ics)",
                                                                "Расписание.yaml",
                                                                "Отменить"};
    }
    void qtWindowsSpeakTheLanguage()
    {
        QFETCH(Language, language);
        QFETCH(QStringList, expected);
        i18n::installTranslations(language);

        SettingsDialog settings(dayloom::DataFolder(QDir::currentPath()), &widgetTimer, [] {});
        QVERIFY(open(&settings));
        QString title;
        QStringList buttons;
        // The answer is queued before the click on Label1, which must open a QColorDialog modally.
        answerModal<QColorDialog>([&](QColorDialog* chooser) {
            title = chooser->windowTitle();
            buttons = buttonTexts(chooser);
            // Rejecting leaves the colour unpicked.
            chooser->reject();
        });
        QTest::mouseClick(control<QLabel>(&settings, "Label1"), Qt::LeftButton);
        QCOMPARE(title, expected[0]);
        QVERIFY2(buttons.contains(expected[1]), qPrintable(buttons.join(u'|')));
        settings.close();

        LessonEditor lessons(dayloom::DataFolder(QDir::currentPath()), &widgetTimer, [] {});
        QVERIFY(open(&lessons));
        QStringList filters;
        QString offered;
        QStringList russianInEnglish;
        answerModal<QFileDialog>([&](QFileDialog* chooser) {
            title = chooser->windowTitle();
            buttons = buttonTexts(chooser);
            filters = chooser->nameFilters();
            // If no child has this name, offered stays empty and the QCOMPARE below fails.
            if (auto* name = chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                offered = name->text();
            // Everything the chooser says, not only its buttons.
            for (const auto& [where, text] : ownTexts(chooser)) {
                // The student's words are not removed here, so any Cyrillic in the chooser's texts
                // counts as a failure.
                if (language == Language::English && hasCyrillic(text))
                    russianInEnglish << where + QStringLiteral(": ") + text;
            }
            chooser->reject();
        });
        control<QPushButton>(&lessons, "exportButton")->click();
        QCOMPARE(title, expected[2]);
        QVERIFY2(buttons.contains(expected[3]) && buttons.contains(expected[4]), qPrintable(buttons.join(u'|')));
        QVERIFY2(filters.contains(expected[5]), qPrintable(filters.join(u'|')));
        QCOMPARE(offered, expected[6]);
        QVERIFY2(russianInEnglish.isEmpty(), qPrintable(russianInEnglish.join(u'|')));

        // The edit menu of a lesson memo.
        const std::unique_ptr<QMenu> menu(control<LessonMemo>(&lessons, "Memo1")->createStandardContextMenu());
        // Separators are skipped and mnemonics stripped; a check with startsWith still allows
        // trailing text, such as a shortcut after the item's name.
        QStringList items;
        for (const QAction* action : menu->actions()) {
            if (!action->isSeparator())
                items << withoutAmpersands(action->text());
        }
        QVERIFY2(items.first().startsWith(expected[7]), qPrintable(items.join(u'|')));
        // In Russian every item must contain Cyrillic; in English none may.
        for (const QString& item : items)
            QVERIFY2(hasCyrillic(item) == (language == Language::Russian), qPrintable(item));
    }
};

// Creates the QApplication and runs each private slot, calling init before it and cleanup after
// it.
QTEST_MAIN(DialogLanguageTest)
#include "DialogLanguageTest.moc"
