// Every text the windows show, gathered window by window: in Russian it
// must be word for word the interface the students have always had (the
// table in russian_texts.txt); in English no text but the student's own
// data may be Russian. DAYLOOM_WRITE_TEXTS=FILE writes the table anew.

#include "data/MoodMarks.h"
#include "dialogs/AboutBox.h"
#include "dialogs/BellTimesDialog.h"
#include "dialogs/HistoryDialog.h"
#include "dialogs/LessonEditor.h"
#include "dialogs/MoodEditor.h"
#include "dialogs/SchoolYearDialog.h"
#include "dialogs/SettingsDialog.h"
#include "doubles/ScriptedConversation.h"
#include "i18n/Translations.h"
#include "updater/UpdaterWindow.h"
#include "widget/TrayMenu.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace dayloom;

namespace {

// Writes one table line as "kind: text", with each line break stored as the two characters
// backslash and n, so that a many-line text stays one line of the table file; for example label
// "A" line break "B" becomes "label: A\nB".
void add(QStringList& texts, const char* kind, const QString& text)
{
    // Version numbers are no words of either language.
    static const QRegularExpression number(QStringLiteral("^v?[0-9.]+$"));
    // Blank texts and texts that are only a number, with or without a leading v (such as "v2.1" or
    // "3.0"), are dropped; the stored text keeps its outer spaces.
    if (!text.trimmed().isEmpty() && !number.match(text.trimmed()).hasMatch())
        texts.append(QStringLiteral("%1: %2").arg(QLatin1String(kind),
                                                  QString(text).replace(QLatin1Char('\n'), QStringLiteral("\\n"))));
}

// What a window shows of its own, not what the student typed into it.
QStringList textsOf(QWidget* window)
{
    QStringList texts;
    add(texts, "title", window->windowTitle());
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    // findChildren gives only the descendants, so the window itself is put first to read its own
    // tip and text too.
    widgets.prepend(window);
    for (QWidget* w : widgets) {
        // A calendar's month and day names are the locale's, not ours.
        bool inCalendar = false;
        // Any widget with a calendar above it at any depth is skipped, and so is the calendar
        // itself.
        for (QWidget* up = w; up && !inCalendar; up = up->parentWidget())
            inCalendar = qobject_cast<QCalendarWidget*>(up) != nullptr;
        if (inCalendar)
            continue;
        add(texts, "tip", w->toolTip());
        // Only one branch of this chain applies to a widget; for a line edit only the placeholder
        // is read, never the text typed into it.
        if (auto* label = qobject_cast<QLabel*>(w))
            add(texts, "label", label->text());
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            add(texts, "button", button->text());
        else if (auto* group = qobject_cast<QGroupBox*>(w))
            add(texts, "group", group->title());
        else if (auto* edit = qobject_cast<QLineEdit*>(w))
            add(texts, "placeholder", edit->placeholderText());
        // Tabs, tables, combos and menus are separate checks, so their items are gathered in
        // addition to the tip.
        if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                add(texts, "tab", tabs->tabText(i));
        }
        if (auto* table = qobject_cast<QTableWidget*>(w)) {
            for (int c = 0; c < table->columnCount(); ++c) {
                // A column without a header item gives no text.
                if (const QTableWidgetItem* header = table->horizontalHeaderItem(c))
                    add(texts, "column", header->text());
            }
        }
        // An editable combo's items are left out with the other editable fields; only a fixed list
        // is read.
        if (auto* combo = qobject_cast<QComboBox*>(w); combo && !combo->isEditable()) {
            for (int i = 0; i < combo->count(); ++i)
                add(texts, "item", combo->itemText(i));
        }
        if (auto* menu = qobject_cast<QMenu*>(w)) {
            for (const QAction* action : menu->actions())
                add(texts, "menu", action->text());
        }
    }
    // Sorting makes the result independent of the order the controls were made in, and the same
    // text of the same kind counts once per window.
    texts.sort();
    texts.removeDuplicates();
    return texts;
}

} // namespace

class InterfaceTextsTest : public QObject {
    Q_OBJECT

private:
    QTimer widgetTimer_;
    MoodMarks marks_{};
    std::unique_ptr<QTemporaryDir> folder_;
    QString previous_;

    // Each window as it opens on a fresh program folder.
    QStringList allTexts()
    {
        QStringList all;
        // Each window is owned here and deleted once its texts are read, before the next one is
        // made; every line becomes "name", a tab, then "kind: text".
        const auto window = [&all](const QString& name, QWidget* w) {
            std::unique_ptr<QWidget> owned(w);
            // The dialogs make their controls at the first showing and load
            // the files once they are active.
            w->show();
            // The wait lets the event loop run the first showing and the loading that follows
            // activation before the texts are read.
            QTest::qWait(400);
            for (const QString& text : textsOf(w))
                all.append(name + QLatin1Char('\t') + text);
        };
        window(QStringLiteral("settings"),
               new SettingsDialog(dayloom::DataFolder(QDir::currentPath()), &widgetTimer_, [] {}));
        window(QStringLiteral("lessons"),
               new LessonEditor(dayloom::DataFolder(QDir::currentPath()), &widgetTimer_, [] {}));
        window(QStringLiteral("moods"),
               new MoodEditor(dayloom::DataFolder(QDir::currentPath()), marks_, &widgetTimer_, [] {}));
        window(QStringLiteral("bells"),
               new BellTimesDialog(dayloom::DataFolder(QDir::currentPath()), &widgetTimer_, [] {}));
        window(QStringLiteral("year"), new SchoolYearDialog(dayloom::DataFolder(QDir::currentPath())));
        window(QStringLiteral("about"), new AboutBox());
        window(QStringLiteral("history"), new HistoryDialog(dayloom::DataFolder(QDir::currentPath()), {}));
        window(QStringLiteral("updater"),
               new UpdaterWindow({QStringLiteral("http://127.0.0.1:9"), QByteArray(), QString()}));
        // The tray menu is made as a child of a plain host widget, so reading the host's children
        // gathers the menu's actions.
        auto* host = new QWidget;
        new TrayMenu(host);
        window(QStringLiteral("tray"), host);
        return all;
    }

private Q_SLOTS:
    void init()
    {
        // Reports the dialogs make go to the scripted conversation's list instead of being shown.
        Conversation::setInstance(new ScriptedConversation);
        folder_ = std::make_unique<QTemporaryDir>();
        previous_ = QDir::currentPath();
        // The dialogs are given DataFolder(QDir::currentPath()), so each test's windows open on
        // this fresh, empty temporary folder.
        QVERIFY(QDir::setCurrent(folder_->path()));
    }

    void cleanup()
    {
        // Russian is put back so that an English test leaves no language behind for the next one.
        i18n::installTranslations(i18n::Language::Russian);
        QDir::setCurrent(previous_);
        // The temporary folder is deleted only after the current directory has left it.
        folder_.reset();
        Conversation::resetInstance();
    }

    void russianIsWordForWordWhatItWas()
    {
        i18n::installTranslations(i18n::Language::Russian);
        const QStringList texts = allTexts();
        // With DAYLOOM_WRITE_TEXTS set, the table is written to that file and the comparison is
        // skipped, so the test passes.
        if (const QByteArray out = qgetenv("DAYLOOM_WRITE_TEXTS"); !out.isEmpty()) {
            QFile file(QString::fromLocal8Bit(out));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(texts.join(QLatin1Char('\n')).toUtf8() + '\n');
            return;
        }
        QFile file(QStringLiteral(DAYLOOM_RUSSIAN_TEXTS));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The table is written with a trailing line break; SkipEmptyParts drops the empty last
        // part that the break leaves.
        const QStringList expected = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Both directions are checked: a table line no window shows is "missing", and a shown text
        // the table lacks is "new".
        for (const QString& text : expected)
            QVERIFY2(texts.contains(text), qPrintable(QStringLiteral("missing: ") + text));
        for (const QString& text : texts)
            QVERIFY2(expected.contains(text), qPrintable(QStringLiteral("new: ") + text));
    }

    // Qt's own dialogs and buttons speak the interface language too.
    void qtSpeaksTheInterfaceLanguage()
    {
        i18n::installTranslations(i18n::Language::Russian);
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Отмена"));
        QCOMPARE(QCoreApplication::translate("QFileDialog", "File &name:"), QStringLiteral("&Имя файла:"));
        i18n::installTranslations(i18n::Language::English);
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
    }

    void englishHasNoRussianLeft()
    {
        i18n::installTranslations(i18n::Language::English);
        // Any character of the Unicode Cyrillic block counts; the window names and kinds added in
        // front are Latin, so only the texts themselves can match.
        const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
        QStringList russian;
        for (const QString& text : allTexts()) {
            if (text.contains(cyrillic))
                russian.append(text);
        }
        QVERIFY2(russian.isEmpty(), qPrintable(russian.join(QLatin1Char('\n'))));
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Windows are closed and deleted one after another, so the application must not quit when the
    // last one goes.
    QApplication::setQuitOnLastWindowClosed(false);
    InterfaceTextsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "InterfaceTextsTest.moc"
