#include "ui/ErrorReporter.h"

#include "io/ErrorExplanation.h"
#include "io/Errors.h"
#include "ui/MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <QPointer>
#include <QStringList>

#include <algorithm>

namespace dayloom {
namespace {

struct Report {
    QString text;
    bool error = true;
};

// The reports of the box that stands (or is about to open), and those that
// came while a test's sink was taking one.
struct State {
    QPointer<QMessageBox> box;
    QList<Report> shown;
    bool showQueued = false;
    bool inSink = false;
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

QString joined(const QList<Report>& reports)
{
    QStringList texts;
    for (const Report& r : reports)
        texts << r.text;
    return texts.join(QStringLiteral("\n\n"));
}

// The red icon once any report in the box is a failure; notes alone get the
// information icon.
QMessageBox::Icon iconFor(const QList<Report>& reports)
{
    const bool anyError = std::any_of(reports.begin(), reports.end(), [](const Report& r) { return r.error; });
    return anyError ? QMessageBox::Critical : QMessageBox::Information;
}

void showBox()
{
    State& s = state();
    s.showQueued = false;
    if (s.shown.isEmpty())
        return;
    QMessageBox* box = MessageBox::make(MessageBox::Kind::Error, joined(s.shown));
    MessageBox::setReportIcon(box, iconFor(s.shown));
    box->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(box, &QObject::destroyed, [] {
        state().shown.clear();
        state().box = nullptr;
    });
    s.box = box;
    box->show();
    box->raise();
    box->activateWindow();
}

void deliver(const QString& text, bool error)
{
    State& s = state();
    if (const MessageBox::Sink& sink = MessageBox::sinkForTests(MessageBox::Kind::Error)) {
        // One at a time, in order, as one box would take them: what it
        // said already is not said again until the last one is taken.
        if (s.inSink) {
            if (!holds(s.shown, text) && !holds(s.waiting, text))
                s.waiting << Report{text, error};
            return;
        }
        s.inSink = true;
        s.waiting << Report{text, error};
        while (!s.waiting.isEmpty()) {
            const Report next = s.waiting.takeFirst();
            s.shown << next;
            sink(next.text);
        }
        s.shown.clear();
        s.inSink = false;
        return;
    }
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    // A failure that repeats on every refresh or repaint while its box stands
    // is said once; any other report joins the box, never dropped.
    if (holds(s.shown, text))
        return;
    s.shown << Report{text, error};
    if (s.box) {
        s.box->setText(joined(s.shown));
        MessageBox::setReportIcon(s.box, iconFor(s.shown));
        return;
    }
    if (s.showQueued)
        return;
    s.showQueued = true;
    // Once the failed handler has returned: a box shown from inside it would
    // run its own event loop there, and a timer whose handler waits in it
    // does not fire again until the box is closed.
    QMetaObject::invokeMethod(QCoreApplication::instance(), &showBox, Qt::QueuedConnection);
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

bool ErrorReporter::boxOpen()
{
    const State& s = state();
    return s.inSink || s.showQueued || s.box;
}

void ErrorReporter::setSinkForTests(Sink sink)
{
    MessageBox::setSinkForTests(MessageBox::Kind::Error, std::move(sink));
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
