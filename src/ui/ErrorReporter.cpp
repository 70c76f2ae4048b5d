#include "ui/ErrorReporter.h"

#include "data/ErrorExplanation.h"
#include "data/Errors.h"
#include "ui/MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QMetaObject>

namespace dayloom {
namespace {

bool& open()
{
    static bool o = false;
    return o;
}

void showBox(const QString& text)
{
    QMessageBox* box = MessageBox::make(MessageBox::Kind::Error, text);
    box->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(box, &QObject::destroyed, [] { open() = false; });
    box->show();
    box->raise();
    box->activateWindow();
}

} // namespace

void ErrorReporter::report(const QString& text)
{
    if (open())
        return;
    open() = true;
    if (const MessageBox::Sink& sink = MessageBox::sinkForTests(MessageBox::Kind::Error)) {
        sink(text);
        open() = false;
        return;
    }
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        open() = false;
        return;
    }
    // Once the failed handler has returned: a box shown from inside it would
    // run its own event loop there, and a timer whose handler waits in it
    // does not fire again until the box is closed.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [text] { showBox(text); }, Qt::QueuedConnection);
}

bool ErrorReporter::boxOpen()
{
    return open();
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
