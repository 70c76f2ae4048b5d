#pragma once
// What the programs ask and tell the student in a message box, in one place:
// the questions that wait for an answer, the notices that wait to be read and
// the reports of the error reporter. Every caller builds its box as the
// student sees it (texts, icon, buttons, default, parent) and hands it here
// to be shown. Tests put a scripted conversation in place of this one
// (ScriptedConversation, under tests/doubles): it reads each box and answers
// it by a click on one of its buttons, as the student would.

#include <QString>

class QMessageBox;

namespace dayloom {

class Conversation {
public:
    virtual ~Conversation();

    // The installed conversation, or the one that shows the boxes.
    static Conversation& instance();
    // Takes ownership; nullptr restores the boxes.
    static void setInstance(Conversation* conversation);
    static void resetInstance() { setInstance(nullptr); }

    // Shows the box, modal as it was made, and waits for it to close: what
    // QMessageBox::exec() returns; the button clicked is box.clickedButton().
    virtual int exec(QMessageBox& box);

    // A failure (`error`) or a note for the report box (see ErrorReporter),
    // which opens once control is back in the event loop; never blocks.
    virtual void report(const QString& text, bool error);
};

} // namespace dayloom
