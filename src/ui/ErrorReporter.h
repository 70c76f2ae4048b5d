#pragma once
// The one place that shows failures to the user. A handler runs its body
// through guarded(); the exception that ends it is shown in a message box
// captioned with the application's display name (MessageBox::Kind::Error),
// through the conversation (ui/Conversation.h).
//
// The box never runs inside the handler that failed: it opens once control is
// back in the event loop and does not block, so timers go on firing and the
// tray icon answers while it is open. There is one box at a time: a report
// that comes while it stands (or is about to open) joins it, so every report
// reaches the student, and one that says what the box says already adds
// nothing (a failure that repeats on every refresh or repaint must not pile
// up). A note (a save that succeeded, with something to say) shows the
// information icon; the red one is for failures (ui/ReportBox.h).

#include <QString>
#include <functional>
#include <utility>

namespace dayloom {

class ErrorReporter {
public:
    static void report(const QString& text);
    static void inform(const QString& text);
};

// Runs f; shows the exception that ended it, if any.
void runGuarded(const std::function<void()>& f);

template <class F>
void guarded(F&& f)
{
    runGuarded(std::function<void()>(std::forward<F>(f)));
}

} // namespace dayloom
