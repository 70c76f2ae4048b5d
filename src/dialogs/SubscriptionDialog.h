#pragma once
// The lesson editor's "Subscription…": the address of the class timetable
// the folder follows, when it last changed, what the last check found, and
// a class timetable that waits for the student's choice. Subscribing checks
// at once (a run of dayloom-timetable beside the program, as the widget's
// own checks are), so the student sees straight away whether the address
// works.

#include "data/DataFolder.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QProcess;
class QPushButton;

namespace dayloom {

class SubscriptionDialog : public QDialog {
    Q_OBJECT

public:
    // `tool` is dayloom-timetable's path.
    SubscriptionDialog(const DataFolder& folder, QString tool, QWidget* parent = nullptr);
    ~SubscriptionDialog() override;

    // One line for the lesson editor: what is followed and when it last
    // changed, or empty when nothing is.
    static QString statusLine(const DataFolder& folder);

    // When a class timetable waits for a choice: asks whether to take it or
    // keep one's own (a third answer leaves it waiting). True when taken.
    static bool askAboutWaiting(QWidget* parent, const DataFolder& folder);

    void subscribe();
    void unsubscribe();
    void checkNow();
    void takeWaiting();
    void keepOwn();

Q_SIGNALS:
    // The lesson table or the bell times were written.
    void timetableChanged();

private:
    void showState();
    void run(const QStringList& arguments);

    DataFolder folder_;
    QString tool_;
    QLineEdit* address_ = nullptr;
    QLabel* state_ = nullptr;
    QLabel* result_ = nullptr;
    QPushButton* subscribe_ = nullptr;
    QPushButton* check_ = nullptr;
    QPushButton* unsubscribe_ = nullptr;
    QPushButton* take_ = nullptr;
    QPushButton* keep_ = nullptr;
    QProcess* process_ = nullptr;
};

} // namespace dayloom
