/*
 * Shows and changes a data folder's class timetable subscription. Unsubscribe, take and keep call
 * the subscription functions directly. Subscribe writes the address first, and then subscribe and
 * check start the external tool with "fetch" and the folder path in a QProcess. Only one process
 * runs at a time, and a null process_ is what marks the dialog idle. After each action showState()
 * rereads the subscription file and sets the texts and buttons from it. timetableChanged is
 * emitted when a waiting timetable is taken, or when a run changed the lesson file's modification
 * time.
 */
#include "dialogs/SubscriptionDialog.h"

#include "data/DataFiles.h"
#include "exchange/Subscription.h"
#include "exchange/SubscriptionFile.h"
#include "io/Errors.h"

#include <QApplication>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QVBoxLayout>

namespace dayloom {

namespace {

// An Error thrown while reading gives nullopt, and its text goes to `problem` when one is passed.
// Callers that pass none treat an unreadable file like no subscription.
std::optional<SubscriptionState> stateOf(const DataFolder& folder, QString* problem = nullptr)
{
    try {
        return SubscriptionFile::read(folder);
    } catch (const Error& e) {
        if (problem)
            *problem = e.text();
    }
    return std::nullopt;
}

QString timeText(const QDateTime& time)
{
    return QLocale().toString(time.toLocalTime(), QLocale::ShortFormat);
}

} // namespace

SubscriptionDialog::SubscriptionDialog(const DataFolder& folder, QString tool, QWidget* parent)
    : QDialog(parent), folder_(folder), tool_(std::move(tool))
{
    setObjectName(QStringLiteral("subscriptionDialog"));
    setWindowTitle(tr("Class timetable subscription"));
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(tr("The address of the class's timetable (a CSES or iCalendar file), kept by one "
                                "person and followed by everyone:"),
                             this);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    address_ = new QLineEdit(this);
    address_->setObjectName(QStringLiteral("subscriptionAddress"));
    address_->setAccessibleName(tr("Address"));
    address_->setPlaceholderText(QStringLiteral("https://"));
    layout->addWidget(address_);
    state_ = new QLabel(this);
    state_->setObjectName(QStringLiteral("subscriptionState"));
    state_->setTextFormat(Qt::PlainText);
    state_->setWordWrap(true);
    layout->addWidget(state_);
    result_ = new QLabel(this);
    result_->setObjectName(QStringLiteral("subscriptionResult"));
    result_->setTextFormat(Qt::PlainText);
    result_->setWordWrap(true);
    layout->addWidget(result_);

    // Makes a grid button wired to a member slot; auto-default is off, so focusing one does not
    // make it the button Enter presses.
    auto* buttons = new QGridLayout;
    auto button = [this, buttons](const char* name, const QString& text, int row, int column,
                                  void (SubscriptionDialog::*act)()) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, act);
        buttons->addWidget(b, row, column);
        return b;
    };
    subscribe_ = button("subscribeButton", tr("Subscribe"), 0, 0, &SubscriptionDialog::subscribe);
    check_ = button("checkButton", tr("Check now"), 0, 1, &SubscriptionDialog::checkNow);
    unsubscribe_ = button("unsubscribeButton", tr("Unsubscribe"), 0, 2, &SubscriptionDialog::unsubscribe);
    take_ = button("takeButton", tr("Take the class's timetable"), 1, 0, &SubscriptionDialog::takeWaiting);
    keep_ = button("keepButton", tr("Keep mine"), 1, 1, &SubscriptionDialog::keepOwn);
    layout->addLayout(buttons);
    auto* close = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(close, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(close);
    resize(520, sizeHint().height());
    // Runs last because it touches every label and button made above.
    showState();
}

// Disconnects first so the finished handler cannot run against a dialog being destroyed, then
// kills the tool and waits at most a second for it.
SubscriptionDialog::~SubscriptionDialog()
{
    if (process_) {
        process_->disconnect(this);
        process_->kill();
        process_->waitForFinished(1000);
    }
}

// Empty both without a subscription and when the file cannot be read; a waiting timetable adds a
// second line.
QString SubscriptionDialog::statusLine(const DataFolder& folder)
{
    const std::optional<SubscriptionState> s = stateOf(folder);
    if (!s)
        return {};
    QString line = s->changed.isValid() ? tr("Subscribed to %1; last changed %2").arg(s->address, timeText(s->changed))
                                        : tr("Subscribed to %1; not fetched yet").arg(s->address);
    if (s->pending)
        line += u'\n' + tr("A new class timetable waits for your choice.");
    return line;
}

void SubscriptionDialog::showState()
{
    QString problem;
    const std::optional<SubscriptionState> s = stateOf(folder_, &problem);
    QStringList lines;
    // The read problem, if any, comes first; "No class timetable" is said only when the file was
    // read and holds none.
    if (!problem.isEmpty())
        lines << problem;
    if (!s) {
        if (problem.isEmpty())
            lines << tr("No class timetable is followed.");
    } else {
        // Fills the address only when the field is empty, so text the student typed is not
        // replaced.
        if (address_->text().isEmpty())
            address_->setText(s->address);
        lines << tr("Subscribed to %1").arg(s->address);
        lines << (s->changed.isValid() ? tr("Last changed: %1").arg(timeText(s->changed)) : tr("Not fetched yet."));
        if (!s->told.isEmpty())
            lines << tr("The last check failed: %1").arg(s->told);
        if (s->pending)
            lines << tr("The class timetable changed on %1, and you have edited yours; taking it changes:")
                         .arg(timeText(s->pending->fetched))
                  << subscription::summaryOf(s->pending->changes);
    }
    state_->setText(lines.join(u'\n'));
    // While a tool runs every button is off. Check and unsubscribe also need a subscription, and
    // take and keep show only when a timetable waits.
    const bool idle = process_ == nullptr;
    subscribe_->setEnabled(idle);
    check_->setEnabled(idle && s.has_value());
    unsubscribe_->setEnabled(idle && s.has_value());
    take_->setVisible(s && s->pending);
    keep_->setVisible(s && s->pending);
    take_->setEnabled(idle);
    keep_->setEnabled(idle);
}

void SubscriptionDialog::run(const QStringList& arguments)
{
    // A second request while a run stands is dropped silently.
    if (process_)
        return;
    if (!QFileInfo(tool_).isExecutable()) {
        result_->setText(tr("The check needs %1, which is missing. Unpack the program folder again.").arg(tool_));
        return;
    }
    result_->setText(tr("Checking\u2026"));
    process_ = new QProcess(this);
    process_->setProgram(tool_);
    process_->setArguments(arguments);
    // The lesson file's modification time before the run; a different one afterwards means the
    // tool wrote it, which emits timetableChanged.
    const QDateTime before = QFileInfo(folder_.file(files::kLessons)).lastModified();
    connect(process_, &QProcess::finished, this, [this, before] {
        // process_ is cleared before showState() so the buttons come back on; deleteLater is used
        // because the process is still emitting this signal.
        QProcess* p = process_;
        process_ = nullptr;
        // Standard output, then standard error, shown together as the result.
        const QString out = QString::fromUtf8(p->readAllStandardOutput() + p->readAllStandardError()).trimmed();
        p->deleteLater();
        result_->setText(out);
        showState();
        if (QFileInfo(folder_.file(files::kLessons)).lastModified() != before)
            emit timetableChanged();
    });
    // Only a failed start is handled here. The other errors are followed by finished, which does
    // the cleanup, while a process that never started emits no finished.
    connect(process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        result_->setText(process_->errorString());
        process_->deleteLater();
        process_ = nullptr;
        showState();
    });
    process_->start();
    // Disables the buttons for as long as the run lasts.
    showState();
}

void SubscriptionDialog::subscribe()
{
    const QString address = address_->text().trimmed();
    // A refused address stops here, before any fetch is started.
    try {
        subscription::subscribe(folder_, address);
    } catch (const Error& e) {
        result_->setText(e.text());
        return;
    }
    run({QStringLiteral("fetch"), folder_.path()});
}

void SubscriptionDialog::checkNow()
{
    run({QStringLiteral("fetch"), folder_.path()});
}

void SubscriptionDialog::unsubscribe()
{
    // The address field is cleared only when the unsubscribe succeeded.
    try {
        subscription::unsubscribe(folder_);
        address_->clear();
        result_->setText(tr("The timetable stays as it is; it is no longer updated."));
    } catch (const Error& e) {
        result_->setText(e.text());
    }
    showState();
}

void SubscriptionDialog::takeWaiting()
{
    try {
        // timetableChanged is emitted only when takePending reports that it took one.
        if (subscription::takePending(folder_, QDateTime::currentDateTime())) {
            result_->setText(tr("The class's timetable is in place."));
            emit timetableChanged();
        }
    } catch (const Error& e) {
        result_->setText(e.text());
    }
    showState();
}

void SubscriptionDialog::keepOwn()
{
    try {
        // When keepOwn returns false, the result text stays as it was.
        if (subscription::keepOwn(folder_))
            result_->setText(tr("Your own timetable stays."));
    } catch (const Error& e) {
        result_->setText(e.text());
    }
    showState();
}

// Asks nothing when no timetable waits or the file cannot be read. Escape answers "Decide later",
// which leaves the timetable waiting. Only a successful take returns true; an error from take or
// keep is shown in a warning and returns false.
bool SubscriptionDialog::askAboutWaiting(QWidget* parent, const DataFolder& folder)
{
    const std::optional<SubscriptionState> s = stateOf(folder);
    if (!s || !s->pending)
        return false;
    QMessageBox box(QMessageBox::Question, QApplication::applicationDisplayName(),
                    tr("The class timetable (%1) has changed since you edited yours. Taking it changes:\n\n%2\n\n"
                       "Take the class's timetable or keep your own?")
                        .arg(s->address, subscription::summaryOf(s->pending->changes)),
                    QMessageBox::NoButton, parent);
    box.setObjectName(QStringLiteral("subscriptionQuestion"));
    box.setTextFormat(Qt::PlainText);
    QPushButton* take = box.addButton(tr("Take the class's timetable"), QMessageBox::AcceptRole);
    QPushButton* keep = box.addButton(tr("Keep mine"), QMessageBox::ActionRole);
    box.setEscapeButton(box.addButton(tr("Decide later"), QMessageBox::RejectRole));
    box.setDefaultButton(take);
    box.exec();
    try {
        if (box.clickedButton() == take)
            return subscription::takePending(folder, QDateTime::currentDateTime());
        if (box.clickedButton() == keep)
            subscription::keepOwn(folder);
    } catch (const Error& e) {
        QMessageBox::warning(parent, QApplication::applicationDisplayName(), e.text());
    }
    return false;
}

} // namespace dayloom
