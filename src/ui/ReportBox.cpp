#include "ui/ReportBox.h"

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

// The reports of the box that stands (or is about to open).
struct State {
    QPointer<QMessageBox> box;
    QList<Report> shown;
    bool showQueued = false;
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

} // namespace

void ReportBox::add(const QString& text, bool error)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    State& s = state();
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

} // namespace dayloom
