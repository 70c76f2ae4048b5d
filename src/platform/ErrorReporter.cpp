#include "ErrorReporter.h"

#include "Errors.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QMetaObject>
#include <QSpacerItem>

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

// Room the window manager's title bar takes besides the caption: window icon,
// the three buttons and the margins, with some to spare for larger themes.
constexpr int kTitleBarExtras = 160;
constexpr int kMinimumBoxWidth = 300;

void showBox(const QString& text)
{
    QMessageBox* box = ErrorReporter::makeBox(text);
    box->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(box, &QObject::destroyed, [] { open() = false; });
    box->show();
    box->raise();
    box->activateWindow();
}
} // namespace

QMessageBox* ErrorReporter::makeBox(const QString& text)
{
    auto* box = new QMessageBox(QMessageBox::Critical, QGuiApplication::applicationDisplayName(), text,
                                QMessageBox::Ok);
    // Not modal: a modal box would keep the tray icon and every other window
    // of the program from taking input for as long as it is open.
    box->setWindowModality(Qt::NonModal);
    // A short message makes a box so narrow that the window manager cuts its
    // caption. A spacer widens it and still lets a long message wrap.
    QFont titleFont = box->font();
    titleFont.setBold(true);
    const int width = qMax(kMinimumBoxWidth,
                           QFontMetrics(titleFont).horizontalAdvance(box->windowTitle()) + kTitleBarExtras);
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout()))
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                      grid->columnCount());
    return box;
}

void ErrorReporter::report(const QString& text)
{
    if (open())
        return;
    open() = true;
    if (sink()) {
        sink()(text);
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
    QMetaObject::invokeMethod(QCoreApplication::instance(), [text] { showBox(text); }, Qt::QueuedConnection);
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
