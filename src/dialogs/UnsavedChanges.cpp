#include "dialogs/UnsavedChanges.h"

#include "dialogs/SkinnedDialog.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <memory>

namespace dayloom {

namespace {

std::function<SaveChoice(const QString&)>& answerForTests()
{
    static std::function<SaveChoice(const QString&)> answer;
    return answer;
}

} // namespace

void setSaveQuestionForTests(std::function<SaveChoice(const QString& dialogTitle)> answer)
{
    answerForTests() = std::move(answer);
}

SaveChoice askToSaveBeforeQuit(SkinnedDialog* dialog)
{
    if (const auto& answer = answerForTests())
        return answer(dialog->windowTitle());
    const auto box = std::make_unique<QMessageBox>(
        QMessageBox::Question, QGuiApplication::applicationDisplayName(),
        QCoreApplication::translate("dayloom::UnsavedChanges",
                                    "The window \u201c%1\u201d has unsaved changes. Save them before quitting?")
            .arg(dialog->windowTitle()),
        QMessageBox::NoButton, dialog);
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
    box->exec();
    if (box->clickedButton() == save)
        return SaveChoice::Save;
    if (box->clickedButton() == discard)
        return SaveChoice::Discard;
    return SaveChoice::GoBack;
}

bool settleUnsavedChanges(const QList<SkinnedDialog*>& dialogs)
{
    for (SkinnedDialog* d : dialogs) {
        // A dialog may close while the question about another is open.
        const QPointer<SkinnedDialog> dialog(d);
        if (!dialog || !dialog->isVisible() || !dialog->hasUnsavedChanges())
            continue;
        // The student sees what the question is about.
        dialog->raise();
        dialog->activateWindow();
        const SaveChoice choice = askToSaveBeforeQuit(dialog);
        if (!dialog)
            continue;
        if (choice == SaveChoice::GoBack) {
            dialog->raise();
            dialog->activateWindow();
            return false;
        }
        if (choice == SaveChoice::Save && !dialog->saveChanges()) {
            dialog->raise();
            dialog->activateWindow();
            return false;
        }
    }
    return true;
}

} // namespace dayloom
