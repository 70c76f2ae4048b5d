#pragma once
// What every dialog test needs: a fresh temporary folder as the current
// directory and as XDG_CONFIG_HOME, the error reports collected instead of
// shown, and small file helpers.

#include "dialogs/UnsavedChanges.h"
#include "doubles/FixedClock.h"
#include "doubles/ScriptedConversation.h"
#include "ui/ErrorReporter.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <memory>

// The offscreen platform has no window shapes or opacity; the dialogs set
// them all the same, and the notes about it say nothing a test needs.
inline void quietOffscreenNotes()
{
    static const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            if (text.startsWith(QLatin1String("This plugin does not support")))
                return;
            if (previous)
                previous(type, context, text);
        });
}

class DialogTestBase : public QObject {
    Q_OBJECT

protected:
    // A dialog's control by its object name; a missing one ends the run.
    template <typename T>
    static T* control(const QObject* dialog, const char* name)
    {
        T* found = dialog->findChild<T*>(QString::fromLatin1(name));
        if (!found)
            qFatal("no control %s", name);
        return found;
    }

    void setUpFolder()
    {
        quietOffscreenNotes();
        folder_ = std::make_unique<QTemporaryDir>();
        QVERIFY(folder_->isValid());
        previous_ = QDir::currentPath();
        QVERIFY(QDir::setCurrent(folder_->path()));
        qputenv("XDG_CONFIG_HOME", configHome().toLocal8Bit());
        errors.clear();
        conversation = new dayloom::ScriptedConversation;
        conversation->onReport = [this](const QString& text) { errors.append(text); };
        dayloom::Conversation::setInstance(conversation);
        dropEditsOnClose();
    }

    // Questions and messages of the dialogs, answered in the student's place
    // (owned by Conversation).
    dayloom::ScriptedConversation* conversation = nullptr;

    // The unsaved-changes question, answered by `answer` (which gets the
    // window's title); an empty one shows the question box.
    void answerSaveQuestion(std::function<dayloom::SaveChoice(const QString& windowTitle)> answer)
    {
        if (!answer) {
            conversation->answer(QStringLiteral("saveQuestion"), {});
            return;
        }
        conversation->answer(QStringLiteral("saveQuestion"), [answer](QMessageBox& box) {
            return dayloom::ScriptedConversation::button(box, roleOf(answer(box.parentWidget()->windowTitle())));
        });
    }

    // The button that gives the choice: "Save", "Don't save" or "Cancel".
    static QMessageBox::ButtonRole roleOf(dayloom::SaveChoice choice)
    {
        switch (choice) {
        case dayloom::SaveChoice::Save: return QMessageBox::AcceptRole;
        case dayloom::SaveChoice::Discard: return QMessageBox::DestructiveRole;
        case dayloom::SaveChoice::GoBack: return QMessageBox::RejectRole;
        }
        return QMessageBox::RejectRole;
    }

    // The time the dialogs read (which week is this one) until the test ends.
    static void setNow(const QDateTime& now) { dayloom::Clock::setInstance(new dayloom::FixedClock(now)); }

    // "Yes" to a question box.
    static QAbstractButton* clickYes(QMessageBox& box) { return box.button(QMessageBox::Yes); }

    // A close with unsaved edits asks; unless a test answers otherwise, the
    // student drops them (no question box stops the run).
    void dropEditsOnClose()
    {
        answerSaveQuestion([](const QString&) { return dayloom::SaveChoice::Discard; });
    }

    // A running refresh timer as the widget has it, for dialogs that pause
    // it while open, and a count of the refreshes they ask for.
    QTimer widgetTimer;
    int refreshes = 0;

    void startWidgetTimer()
    {
        widgetTimer.setInterval(60000);
        widgetTimer.start();
        refreshes = 0;
    }

    void tearDownFolder()
    {
        dayloom::Conversation::resetInstance();
        conversation = nullptr;
        dayloom::Clock::resetInstance();
        QDir::setCurrent(previous_);
        folder_.reset();
    }

    QString configHome() const { return QDir(folder_->path()).filePath(QStringLiteral("config")); }
    QString path(const QString& name) const { return QDir(folder_->path()).filePath(name); }

    static void writeFile(const QString& name, const QByteArray& bytes)
    {
        QFile f(name);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(f.write(bytes), bytes.size());
    }

    static QByteArray readFile(const QString& name)
    {
        QFile f(name);
        if (!f.open(QIODevice::ReadOnly))
            return QByteArray("<missing>");
        return f.readAll();
    }

    // A lesson table whose line n reads "Ln" (CR LF each), cut to `lines` lines.
    static QByteArray numberedTable(int lines = 64)
    {
        QByteArray bytes;
        for (int n = 0; n < lines; ++n)
            bytes += "L" + QByteArray::number(n) + "\r\n";
        return bytes;
    }

    // Shows the dialog as the tray menu does (without blocking) and waits for
    // the activation that runs its load.
    static bool open(QWidget* dialog)
    {
        dialog->show();
        dialog->activateWindow();
        return QTest::qWaitForWindowActive(dialog);
    }

    QStringList errors;

    // The first line of each report: the original's own words, which the
    // reporter follows with which file and what to do.
    static QStringList firstLines(const QStringList& reports)
    {
        QStringList lines;
        for (const QString& report : reports)
            lines << report.section(u'\n', 0, 0);
        return lines;
    }

private:
    std::unique_ptr<QTemporaryDir> folder_;
    QString previous_;
};
