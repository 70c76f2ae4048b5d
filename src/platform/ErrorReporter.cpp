#include "ErrorReporter.h"

#include "Errors.h"

#include <QGuiApplication>
#include <QMessageBox>

namespace dayloom {
namespace {
ErrorReporter::Sink& sink()
{
    static ErrorReporter::Sink s;
    return s;
}
bool& open()
{
    static bool o = false;
    return o;
}
} // namespace

void ErrorReporter::report(const QString& text)
{
    if (open())
        return;
    open() = true;
    if (sink()) {
        sink()(text);
    } else {
        QMessageBox box(QMessageBox::Critical, QGuiApplication::applicationDisplayName(), text,
                        QMessageBox::Ok);
        box.exec();
    }
    open() = false;
}

bool ErrorReporter::boxOpen()
{
    return open();
}

void ErrorReporter::setSinkForTests(Sink s)
{
    sink() = std::move(s);
}

void runGuarded(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Error& e) {
        ErrorReporter::report(e.text());
    } catch (const std::exception& e) {
        ErrorReporter::report(QString::fromUtf8(e.what()));
    }
}

} // namespace dayloom
