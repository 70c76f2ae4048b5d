// The bell times and school year dialogs in each interface language: the
// texts a student reads (the Russian ones exactly as they have always been),
// nothing Russian left in the English interface, every control named for
// screen readers, and nothing cut in the bell dialog's fixed frame.

#include "DialogTestBase.h"

#include "dialogs/BellTimesDialog.h"
#include "dialogs/SchoolYearDialog.h"

#include "i18n/Translations.h"
#include "io/Errors.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimeEdit>

using namespace dayloom;
using i18n::Language;

namespace {

// Every text the window shows or tells a screen reader, one per entry.
QStringList shownTexts(QWidget* window)
{
    // The window title comes first. Then, for each widget visible within the window, the tooltip,
    // accessible name and description are added, plus any label text, button text, group title and
    // every combo box and list item.
    QStringList texts{window->windowTitle()};
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // isVisibleTo judges visibility within the window, so a hidden page's texts are not
        // counted even before the window itself is shown.
        if (!w->isVisibleTo(window))
            continue;
        texts << w->toolTip() << w->accessibleName() << w->accessibleDescription();
        if (auto* label = qobject_cast<QLabel*>(w))
            texts << label->text();
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            texts << button->text();
        if (auto* group = qobject_cast<QGroupBox*>(w))
            texts << group->title();
        if (auto* combo = qobject_cast<QComboBox*>(w)) {
            for (int i = 0; i < combo->count(); ++i)
                texts << combo->itemText(i);
        }
        if (auto* list = qobject_cast<QListWidget*>(w)) {
            for (int i = 0; i < list->count(); ++i)
                texts << list->item(i)->text();
        }
    }
    // Most widgets have no tooltip or description, so all empty entries are dropped. This keeps
    // the failure listing in verifyShows short.
    texts.removeAll(QString());
    return texts;
}

// The controls a student reaches with Tab; the line edit inside a spin box
// or combo box is part of its owner, which is what a screen reader names.
QList<QWidget*> focusableControls(QWidget* window)
{
    QList<QWidget*> controls;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        const QWidget* owner = w->parentWidget();
        // A control counts only if Tab reaches it. A child of a spin box or combo box is left out,
        // because its owner carries the name.
        if (w->isVisibleTo(window) && (w->focusPolicy() & Qt::TabFocus) && !qobject_cast<const QAbstractSpinBox*>(owner)
            && !qobject_cast<const QComboBox*>(owner))
            controls << w;
    }
    return controls;
}

QString accessibleName(QWidget* w)
{
    // Asks Qt's accessibility layer for the name a screen reader is given, rather than reading the
    // widget's accessibleName property. It is empty when Qt offers no interface for the widget.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
    return face ? face->text(QAccessible::Name) : QString();
}

void verifyAllNamed(QWidget* window, int atLeast)
{
    const QList<QWidget*> controls = focusableControls(window);
    // The lower bound keeps the loop from passing with nothing to check if controls vanish. The
    // message prints how many were found.
    QVERIFY2(controls.size() >= atLeast, qPrintable(QString::number(controls.size())));
    // Each control needs a name that is not blank. A failure reports its object name and class.
    for (QWidget* w : controls)
        QVERIFY2(!accessibleName(w).trimmed().isEmpty(),
                 qPrintable(QStringLiteral("%1 (%2)").arg(w->objectName(), w->metaObject()->className())));
}

void verifyNoCyrillic(const QStringList& texts)
{
    // \p{Cyrillic} matches any Cyrillic letter by Unicode script. The expression is static, so it
    // is compiled only once.
    static const QRegularExpression cyrillic(QStringLiteral("\\p{Cyrillic}"));
    for (const QString& text : texts)
        QVERIFY2(!cyrillic.match(text).hasMatch(), qPrintable(text));
}

void verifyShows(const QStringList& shown, const QStringList& expected)
{
    // Each expected text must equal one shown text exactly; being part of a longer text does not
    // count.
    for (const QString& text : expected)
        QVERIFY2(shown.contains(text), qPrintable(text + QStringLiteral("\n  not among:\n  ") + shown.join("\n  ")));
}

} // namespace

// Each data row picks a language and whether the dialog's files are readable. It also lists texts
// that must be shown, and the exact message a refused input must produce.
class BellAndYearLanguageTest : public DialogTestBase {
    Q_OBJECT

    static void addColumns()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<bool>("unreadable"); // files the dialog cannot read, for its notes
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("message"); // what a refused input says
    }

private slots:
    // Each row gets a fresh folder and a running widget timer, which the bell dialog is built
    // with.
    void init()
    {
        setUpFolder();
        startWidgetTimer();
    }
    // Russian is installed again so the next row, or test, starts from the same language whatever
    // this row chose.
    void cleanup()
    {
        i18n::installTranslations(Language::Russian);
        tearDownFolder();
    }

    void bellTimes_data()
    {
        addColumns();
        // The message is what saving gives once lesson 1's end is set before its start.
        QTest::newRow("English") << true << false
                                 << QStringList{"Bell times",
                                                "Weeks alternate",
                                                "Remind",
                                                "min before",
                                                "0 — no reminder",
                                                "Export to calendar…",
                                                "save",
                                                "load",
                                                "School year…",
                                                "Start of lesson 1",
                                                "End of lesson 4",
                                                "Remind, minutes before"}
                                 << "Bell times not saved: Lesson 1 ends before it starts.";
        // With unreadable files only a few texts are still shown. Exporting must then fail with
        // this message.
        QTest::newRow("English, unreadable files")
            << true << true << QStringList{"Usual times", "Export to calendar…"}
            << "Calendar not written: the bell times of “zvonki.dat” were not read. Mend the file or start over "
               "with “Usual times”.";
        QTest::newRow("Russian") << false << false
                                 << QStringList{"Звонки",
                                                "Недели чередуются сами",
                                                "Напоминать за",
                                                "мин",
                                                "0 — не напоминать",
                                                "Экспорт в календарь…",
                                                "save",
                                                "load",
                                                "Учебный год…",
                                                "Начало урока 1",
                                                "Конец урока 4"}
                                 << "Звонки не сохранены: Урок 1 кончается раньше, чем начинается.";
        QTest::newRow("Russian, unreadable files")
            << false << true << QStringList{"Обычные времена", "Экспорт в календарь…"}
            << "Календарь не записан: звонки из «zvonki.dat» не прочитаны. Исправьте файл или начните с кнопки "
               "«Обычные времена».";
    }

    // The language is installed before the dialog is built, and the files are written before it
    // reads them. The clock is then fixed at 10:00 on Wednesday 16 December 2026, in the week
    // whose Monday nedelya.dat anchors.
    void bellTimes()
    {
        QFETCH(bool, english);
        QFETCH(bool, unreadable);
        QFETCH(QStringList, expected);
        QFETCH(QString, message);
        i18n::installTranslations(english ? Language::English : Language::Russian);
        writeFile("zvonki.dat", unreadable ? "8:00 8:45\nnot a time\n"
                                           : "8:00 8:45\n8:55 9:40\n10:00 10:45\n"
                                             "10:55 11:40\nremind 5\n");
        writeFile("nedelya.dat", unreadable ? "not a week\r\n" : "2026-12-14 0\r\n");
        BellTimesDialog dialog(dayloom::DataFolder(QDir::currentPath()), &widgetTimer, [] {});
        setNow(QDateTime(QDate(2026, 12, 16), QTime(10, 0)));
        QVERIFY(open(&dialog));

        auto* note = control<QLabel>(&dialog, "problemLabel");
        // The problem note shows exactly when a file could not be read.
        QCOMPARE(note->isVisible(), unreadable);
        if (unreadable) {
            // Both files named, in the interface language, with the line.
            const QStringList starts =
                english ? QStringList{"Could not read “zvonki.dat”, line 2.", "Could not read “nedelya.dat”, line 1."}
                        : QStringList{"Не прочитан «zvonki.dat», строка 2.", "Не прочитан «nedelya.dat», строка 1."};
            // The note holds one line per unreadable file, zvonki.dat first. Each line must begin
            // with the file name and line in the interface language.
            const QStringList lines = note->text().split('\n');
            QCOMPARE(lines.size(), 2);
            for (int i = 0; i < 2; ++i)
                QVERIFY2(lines[i].startsWith(starts[i]), qPrintable(lines[i]));
            QCOMPARE(dialog.windowTitle(), english ? QString("Bell times") : QString("Звонки"));
        }
        const QStringList shown = shownTexts(&dialog);
        verifyShows(shown, expected);
        if (english)
            verifyNoCyrillic(shown);
        // Fewer controls are shown when the files are unreadable, so the least count drops from 14
        // to 6.
        verifyAllNamed(&dialog, unreadable ? 6 : 14);

        // The frame does not grow sideways: every text fits where it stands.
        const QRect inside = dialog.rect();
        // Only direct children are checked, and Image1 is exempt. Each must lie inside the
        // dialog's rectangle.
        for (QWidget* w : dialog.findChildren<QWidget*>()) {
            if (!w->isVisibleTo(&dialog) || w->parentWidget() != &dialog || w->objectName() == "Image1")
                continue;
            QVERIFY2(inside.contains(w->geometry()), qPrintable(w->objectName()));
            if (auto* label = qobject_cast<QLabel*>(w)) {
                // A wrapping label must fit its text in its height at its width, and any other
                // label must fit its text in its width.
                if (label->wordWrap())
                    QVERIFY2(label->heightForWidth(label->width()) <= label->height(), qPrintable(w->objectName()));
                else
                    QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->width(),
                             qPrintable(w->objectName()));
            } else if (qobject_cast<QCheckBox*>(w)) {
                // A check box must be at least as wide as its size hint, which covers both the box
                // and the text.
                QVERIFY2(w->sizeHint().width() <= w->width(), qPrintable(w->objectName()));
            } else if (auto* button = qobject_cast<QPushButton*>(w)) {
                // A push button must be at least 8 pixels wider than its text.
                QVERIFY2(button->fontMetrics().horizontalAdvance(button->text()) + 8 <= button->width(),
                         qPrintable(w->objectName()));
            }
        }

        // A refusal, put together from several texts, in one language.
        if (!unreadable) {
            // Lesson 1 starts at 8:00 in zvonki.dat, so an end at 7:00 comes before its start and
            // saving must fail. The errors seen must be exactly the one message.
            control<QTimeEdit>(&dialog, "endTime1")->setTime(QTime(7, 0));
            control<QPushButton>(&dialog, "saveButton")->click();
            QCOMPARE(errors, QStringList{message});
        } else {
            try {
                // The bell times were never read, so exporting must throw this message instead of
                // writing a calendar.
                dialog.exportCalendarTo(path("timetable.ics"));
                QFAIL("exported times that were never read");
            } catch (const Error& e) {
                QCOMPARE(e.text(), message);
            }
        }
    }

    void schoolYear_data()
    {
        addColumns();
        // The lists come from the nedelya.dat written in schoolYear. Week 0 from 7 Sep 2026 shows
        // as the first week, and the make-up on 7 Nov with day 5 shows as Friday. The message is
        // for the added holidays that overlap 26 Oct to 1 Nov.
        QTest::newRow("English") << true << false
                                 << QStringList{"School year",
                                                "Weeks: which week runs from which Monday",
                                                "From the week of",
                                                "first week",
                                                "Holidays",
                                                "Make-up days: a day runs on the timetable of another",
                                                "runs like",
                                                "Friday",
                                                "Add the holidays",
                                                "Save",
                                                "Close",
                                                "from 7 Sep 2026 — first week",
                                                "26 Oct 2026 to 1 Nov 2026",
                                                "7 Nov 2026 — runs like Friday"}
                                 << "These holidays overlap the holidays from 26 Oct 2026 to 1 Nov 2026.";
        // The message is what the second make-up click gives on 16 Dec 2026, the day set as now.
        QTest::newRow("English, unreadable file") << true << true << QStringList{"School year", "Save"}
                                                  << "16 Dec 2026 already has a make-up day: remove it to set another.";
        QTest::newRow("Russian") << false << false
                                 << QStringList{"Учебный год",
                                                "Недели: с какого понедельника какая неделя",
                                                "С недели",
                                                "первая неделя",
                                                "Каникулы",
                                                "Переносы: день идёт по расписанию другого дня",
                                                "учимся как в",
                                                "пятницу",
                                                "Сохранить",
                                                "Закрыть",
                                                "с 07.09.2026 — первая неделя",
                                                "с 26.10.2026 по 01.11.2026",
                                                "07.11.2026 — как в пятницу"}
                                 << "Эти каникулы заходят на каникулы с 26.10.2026 по 01.11.2026.";
        QTest::newRow("Russian, unreadable file")
            << false << true << QStringList{"Учебный год", "Сохранить"}
            << "На 16.12.2026 перенос уже есть: удалите его, чтобы задать другой.";
    }

    // The dialog loads its files after the clock is fixed. It is shown only then, and waited for
    // until exposed, before anything is checked.
    void schoolYear()
    {
        QFETCH(bool, english);
        QFETCH(bool, unreadable);
        QFETCH(QStringList, expected);
        QFETCH(QString, message);
        i18n::installTranslations(english ? Language::English : Language::Russian);
        writeFile("nedelya.dat", unreadable
                                     ? "not a week\r\n"
                                     : "2026-09-07 0\r\nkanikuly 2026-10-26 2026-11-01\r\nperenos 2026-11-07 5\r\n");
        SchoolYearDialog dialog(dayloom::DataFolder(QDir::currentPath()));
        QStringList said;
        // Every text the dialog reports under schoolYearMessage is collected in order, and the
        // test ends by comparing the list with the row's message.
        conversation->read(QStringLiteral("schoolYearMessage"), [&said](const QString& text) { said.append(text); });
        setNow(QDateTime(QDate(2026, 12, 16), QTime(12, 0)));
        dialog.load();
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        auto* note = control<QLabel>(&dialog, "problemLabel");
        QCOMPARE(note->isVisible(), unreadable);
        if (unreadable)
            QVERIFY2(note->text().startsWith(english ? "Could not read “nedelya.dat”, so it will not be saved over."
                                                     : "Файл «nedelya.dat» не прочитан, поэтому он не будет "
                                                       "перезаписан."),
                     qPrintable(note->text()));
        const QStringList shown = shownTexts(&dialog);
        verifyShows(shown, expected);
        if (english)
            verifyNoCyrillic(shown);
        verifyAllNamed(&dialog, 16);
        // The calendars drop down in the interface language, named as their fields.
        for (QDateEdit* edit : dialog.findChildren<QDateEdit*>()) {
            // Each calendar popup uses the interface language, and carries the same accessible
            // name as its date field.
            QCOMPARE(edit->calendarWidget()->locale().language(), english ? QLocale::English : QLocale::Russian);
            QCOMPARE(accessibleName(edit->calendarWidget()), accessibleName(edit));
            // The field shows a date as the lists and messages do: one form per language.
            QCOMPARE(edit->displayFormat(), QString(english ? "d MMM yyyy" : "dd.MM.yyyy"));
            // The field's text must be the field's date written with its own locale and display
            // format.
            QCOMPARE(edit->text(), edit->locale().toString(edit->date(), edit->displayFormat()));
        }
        // And a date typed in that form is taken as typed ("1 Feb 2027", "01.02.2027").
        for (QDateEdit* edit : dialog.findChildren<QDateEdit*>()) {
            // 1 Feb 2027 is typed in the field's own format and confirmed with Return. The old
            // date is then restored so the later steps see the dates as loaded.
            const QDate typed(2027, 2, 1);
            const QDate before = edit->date();
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, edit->locale().toString(typed, edit->displayFormat()));
            QTest::keyClick(edit, Qt::Key_Return);
            QCOMPARE(edit->date(), typed);
            edit->setDate(before);
        }
        // Each direct child that is shown must lie inside the dialog's rectangle.
        for (QWidget* w : dialog.findChildren<QWidget*>()) {
            if (w->isVisibleTo(&dialog) && w->parentWidget() == &dialog)
                QVERIFY2(dialog.rect().contains(w->geometry()), qPrintable(w->objectName()));
        }

        if (!unreadable) {
            // 30 Oct to 3 Nov 2026 overlaps the saved holidays of 26 Oct to 1 Nov, so adding them
            // must be refused.
            control<QDateEdit>(&dialog, "holidayFrom")->setDate(QDate(2026, 10, 30));
            control<QDateEdit>(&dialog, "holidayTo")->setDate(QDate(2026, 11, 3));
            control<QPushButton>(&dialog, "addHolidays")->click();
        } else {
            // The file was not read, so Save stays disabled. The second click asks for a make-up
            // on 16 Dec 2026 again, the day the message names.
            QVERIFY(!control<QPushButton>(&dialog, "saveButton")->isEnabled());
            control<QPushButton>(&dialog, "addMakeUp")->click();
            control<QPushButton>(&dialog, "addMakeUp")->click();
        }
        // Exactly one message must have been reported, and it must match the row's.
        QCOMPARE(said, QStringList{message});
    }
};

// QTEST_MAIN creates a full application, which these shown dialogs need, unlike the GUI-less main
// used elsewhere.
QTEST_MAIN(BellAndYearLanguageTest)
#include "BellAndYearLanguageTest.moc"
