#pragma once
// The one guard every way out of a dialog passes: its close button, Escape,
// the window manager's close, the quit question, the weekend close and the
// end of the session. A dialog whose changes are not saved asks first whether
// to save them, drop them or go back to it.

#include <QList>
#include <QString>

#include <functional>

class QWidget;

namespace dayloom {

// A window that holds edits: every dialog that writes the student's files.
class EditsHolder {
public:
    virtual ~EditsHolder() = default;
    // Whether the open window holds edits the student has not saved (a
    // closed one holds none: its next opening loads the files anew).
    virtual bool hasUnsavedChanges() const = 0;
    // The save its save button runs; reports a failure or a refusal in the
    // window's usual way and returns false; the window stays open.
    virtual bool saveChanges() = 0;
};

enum class SaveChoice { Save, Discard, GoBack };

// The question for one window, in a modal box over it: "Save", "Don't save",
// "Cancel" (back to the window). `quitting`: asked for the program's end,
// else for the window's own close. The box's object name is "saveQuestion";
// it is asked through the conversation (ui/Conversation.h).
SaveChoice askToSave(QWidget* dialog, bool quitting);
inline SaveChoice askToSaveBeforeQuit(QWidget* dialog)
{
    return askToSave(dialog, true);
}

// The guard for one window about to close: true when it may (nothing
// unsaved, saved now, or the student drops the edits); false when the
// student went back or the save failed.
bool mayClose(QWidget* dialog);

// Asks for every open window with unsaved changes, `dialogs` first and then
// any other that holds edits, in turn, and saves where the student says so.
// True when the program may quit; false when the student went back, or a
// save failed or was refused (that window stays open and shows why).
bool settleUnsavedChanges(const QList<QWidget*>& dialogs = {});

// The end of the session: the session manager's request to save (where it
// lets the program ask, a "Cancel" cancels the logout) and the program's end
// both settle the windows' edits through `settle` (which the program gives
// as its quit question).
void guardSessionEnd(const std::function<bool()>& settle);

} // namespace dayloom
