#pragma once
// The one place that puts a message box on the screen, or hands its text to a
// test's sink instead. Two kinds: the error report (see ErrorReporter), which
// does not block and waits for the event loop, and the notice a step of the
// updater shows and waits for. Texts are shown as they are, never as markup:
// some come from a server or from an archive.

#include <QMessageBox>
#include <QString>

#include <functional>

namespace dayloom {

class MessageBox {
public:
    enum class Kind { Error, Notice };
    using Sink = std::function<void(const QString& text)>;

    // The box, captioned with the application's display name, with one OK
    // button, wide enough for its whole caption. The caller owns it.
    static QMessageBox* make(Kind kind, const QString& text);
    // Another icon for a report box made above (information for a note),
    // keeping it as wide.
    static void setReportIcon(QMessageBox* box, QMessageBox::Icon icon);

    // A notice: a modal box centred on the screen; returns once it is closed.
    static void exec(const QString& text);

    // Tests replace the boxes of one kind with a sink, called at once; an
    // empty sink restores the box.
    static void setSinkForTests(Kind kind, Sink sink);
    // The sink of that kind, or an empty one.
    static const Sink& sinkForTests(Kind kind);
};

} // namespace dayloom
