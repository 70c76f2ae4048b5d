#pragma once
// The one place that shows failures to the user. A handler runs its body
// through guarded(); the exception that ends it is shown in a message box
// captioned with the application's display name (MessageBox::Kind::Error).
//
// The box never runs inside the handler that failed: it opens once control is
// back in the event loop and does not block, so timers go on firing and the
// tray icon answers while it is open. While a report box is open (or about to
// open), further reports are dropped: a failure that repeats on every refresh
// or every repaint must not pile boxes on the screen.

#include <QString>
#include <functional>
#include <utility>

namespace dayloom {

class ErrorReporter {
public:
    using Sink = std::function<void(const QString& text)>;

    static void report(const QString& text);
    static bool boxOpen();

    // Tests replace the message box with a sink, called at once; an empty
    // sink restores the box. The same as MessageBox's sink for errors.
    static void setSinkForTests(Sink sink);
};

// Runs f; shows the exception that ended it, if any.
void runGuarded(const std::function<void()>& f);

template <class F>
void guarded(F&& f)
{
    runGuarded(std::function<void()>(std::forward<F>(f)));
}

} // namespace dayloom
