#include "dialogs/UnsavedChanges.h"

#include "ui/Conversation.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSessionManager>
#include <QWidget>

#include <memory>

namespace dayloom {

namespace {

EditsHolder* holderOf(QWidget* w)
{
    return dynamic_cast<EditsHolder*>(w);
}

} // namespace

SaveChoice askToSave(QWidget* dialog, bool quitting)
{
    const QString text =
        quitting
            ? QCoreApplication::translate("dayloom::UnsavedChanges",
                                          "The window \u201c%1\u201d has unsaved changes. Save them before quitting?")
            : QCoreApplication::translate("dayloom::UnsavedChanges",
                                          "The window \u201c%1\u201d has unsaved changes. Save them before closing?");
    const auto box = std::make_unique<QMessageBox>(QMessageBox::Question, QGuiApplication::applicationDisplayName(),
                                                   text.arg(dialog->windowTitle()), QMessageBox::NoButton, dialog);
    box->setObjectName(QStringLiteral("saveQuestion"));
    box->setTextFormat(Qt::PlainText);
    QPushButton* save =
        box->addButton(QCoreApplication::translate("dayloom::UnsavedChanges", "Save"), QMessageBox::AcceptRole);
    QPushButton* discard = box->addButton(QCoreApplication::translate("dayloom::UnsavedChanges", "Don't save"),
                                          QMessageBox::DestructiveRole);
    QPushButton* back =
        box->addButton(QCoreApplication::translate("dayloom::UnsavedChanges", "Cancel"), QMessageBox::RejectRole);
    box->setDefaultButton(save);
    box->setEscapeButton(back);
    box->setWindowModality(Qt::ApplicationModal);
    Conversation::instance().exec(*box);
    if (box->clickedButton() == save)
        return SaveChoice::Save;
    if (box->clickedButton() == discard)
        return SaveChoice::Discard;
    return SaveChoice::GoBack;
}

namespace {

// One window: true when it may go (or the program may end) as far as it is concerned.
bool settleOne(QWidget* d, bool quitting)
{
    // A window may close while the question about another is open.
    const QPointer<QWidget> dialog(d);
    EditsHolder* holder = holderOf(dialog);
    if (!holder || !dialog->isVisible() || !holder->hasUnsavedChanges())
        return true;
    // The student sees what the question is about.
    dialog->raise();
    dialog->activateWindow();
    const SaveChoice choice = askToSave(dialog, quitting);
    if (!dialog)
        return true;
    if (choice == SaveChoice::Discard)
        return true;
    if (choice == SaveChoice::Save && holder->saveChanges())
        return true;
    dialog->raise();
    dialog->activateWindow();
    return false;
}

} // namespace

bool mayClose(QWidget* dialog)
{
    return settleOne(dialog, false);
}

bool settleUnsavedChanges(const QList<QWidget*>& dialogs)
{
    QList<QWidget*> all = dialogs;
    // Windows that hold edits and that the caller does not know of (a window
    // opened from another) take part all the same.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!all.contains(w) && holderOf(w))
            all << w;
    }
    QList<QPointer<QWidget>> guarded;
    for (QWidget* w : all)
        guarded << w;
    for (const QPointer<QWidget>& w : guarded) {
        if (w && !settleOne(w, true))
            return false;
    }
    return true;
}

void guardSessionEnd(const std::function<bool()>& settle)
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app)
        return;
    auto settled = std::make_shared<bool>(false);
    QObject::connect(app, &QGuiApplication::commitDataRequest, app, [settle, settled](QSessionManager& manager) {
        if (!manager.allowsInteraction())
            return; // no question may be asked: the edits stay in their windows
        const bool mayEnd = settle();
        manager.release();
        if (mayEnd)
            *settled = true;
        else
            manager.cancel();
    });
    // The program ends some other way (the session's end without a session
    // manager that asks first): the question is asked once more, if it was not.
    QObject::connect(app, &QCoreApplication::aboutToQuit, app, [settle, settled] {
        if (!*settled)
            settle();
    });
}

} // namespace dayloom
