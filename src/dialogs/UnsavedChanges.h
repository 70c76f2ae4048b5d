#pragma once
// Quitting the program with dialogs open: a dialog whose changes are not
// saved asks first whether to save them, drop them or go back to it.

#include <QList>
#include <QString>

#include <functional>

namespace dayloom {

class SkinnedDialog;

enum class SaveChoice { Save, Discard, GoBack };

// The question for one dialog, in a modal box over it: "Save",
// "Don't save", "Cancel" (back to the dialog).
SaveChoice askToSaveBeforeQuit(SkinnedDialog* dialog);

// Tests answer in the student's place; the answer gets the dialog's title.
// An empty function restores the box.
void setSaveQuestionForTests(std::function<SaveChoice(const QString& dialogTitle)> answer);

// Asks for every open dialog with unsaved changes, in turn, and saves where
// the student says so. True when the program may quit; false when the
// student went back, or a save failed or was refused (that dialog stays open
// and shows why).
bool settleUnsavedChanges(const QList<SkinnedDialog*>& dialogs);

} // namespace dayloom
