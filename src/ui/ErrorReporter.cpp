#include "ui/ErrorReporter.h"

#include "io/ErrorExplanation.h"
#include "io/Errors.h"
#include "ui/Conversation.h"
#include "ui/ReportBox.h"

#include <QList>

#include <algorithm>

namespace dayloom {
namespace {

struct Report {
    QString text;
    bool error = true;
};

// The reports of one delivery, and those that came while the conversation
// was taking one (a test's conversation takes each at once, and what it does
// with one may fail again).
struct State {
    bool delivering = false;
    QList<Report> delivered;
    QList<Report> waiting;
};

State& state()
{
    static State s;
    return s;
}

bool holds(const QList<Report>& reports, const QString& text)
{
    return std::any_of(reports.begin(), reports.end(), [&text](const Report& r) { return r.text == text; });
}

void deliver(const QString& text, bool error)
{
    State& s = state();
    // One at a time, in order, as one box would take them: what it said
    // already is not said again until the last one is taken. The report
    // box itself returns at once and collects them (ReportBox).
    if (s.delivering) {
        if (!holds(s.delivered, text) && !holds(s.waiting, text))
            s.waiting << Report{text, error};
        return;
    }
    s.delivering = true;
    s.waiting << Report{text, error};
    while (!s.waiting.isEmpty()) {
        const Report next = s.waiting.takeFirst();
        s.delivered << next;
        Conversation::instance().report(next.text, next.error);
    }
    s.delivered.clear();
    s.delivering = false;
}

} // namespace

void ErrorReporter::report(const QString& text)
{
    deliver(text, true);
}

void ErrorReporter::inform(const QString& text)
{
    deliver(text, false);
}

void runGuarded(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Error& e) {
        ErrorReporter::report(shownText(e));
    } catch (const std::exception& e) {
        ErrorReporter::report(QString::fromUtf8(e.what()));
    }
}

} // namespace dayloom
