#pragma once
// The two kinds of plain message box: the error report (see ErrorReporter),
// which does not block and waits for the event loop, and the notice a step of
// the updater shows and waits for. Both reach the screen through the
// conversation (ui/Conversation.h), which a test replaces. Texts are shown as they are, never as markup:
// some come from a server or from an archive.

#include <QMessageBox>
#include <QString>

namespace dayloom {

class MessageBox {
public:
    enum class Kind { Error, Notice };

    // The box, captioned with the application's display name, with one OK
    // button, wide enough for its whole caption. The caller owns it.
    static QMessageBox* make(Kind kind, const QString& text);
    // Another icon for a report box made above (information for a note),
    // keeping it as wide.
    static void setReportIcon(QMessageBox* box, QMessageBox::Icon icon);

    // A notice: a modal box centred on the screen; returns once it is closed.
    // Its object name is "notice".
    static void exec(const QString& text);
};

} // namespace dayloom
