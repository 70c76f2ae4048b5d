#pragma once
// The lesson editor's "Import…" and "Export…": a CSES timetable in, the
// timetable out as CSES or as a calendar, with the code dayloom-timetable
// runs, on the files of the program folder.

#include "data/DataFolder.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QString>

#include <functional>

class QWidget;

namespace dayloom {

class TimetableExchange {
    Q_DECLARE_TR_FUNCTIONS(dayloom::TimetableExchange)

public:
    // Questions and messages; boxes on `parent` unless a test sets them.
    struct Talk {
        std::function<bool(const QString& question)> ask;
        std::function<void(const QString& text)> tell;
    };

    // `folder` holds the timetable's files.
    TimetableExchange(QWidget* parent, const DataFolder& folder);
    void setTalkForTests(Talk talk) { talk_ = std::move(talk); }
    void setClock(std::function<QDateTime()> now) { now_ = std::move(now); }

    // Asks for a file, then imports it; true when the lessons were replaced.
    bool importChosen();
    // Asks for a file and a kind (by its filter), then exports.
    void exportChosen();

    // Replaces the lessons and bell times with the file's, after the
    // student agreed (and agreed to keep four lessons of a longer day).
    // Says what was left out, or why nothing was written. True when written.
    bool importFile(const QString& file);
    // ".ics" makes a calendar, anything else CSES (version 1, which every
    // program reads, unless csesVersion says 2). Says why it failed.
    bool exportFile(const QString& file);
    bool exportFile(const QString& file, int csesVersion);

private:
    // The name filters, in the interface language.
    static QString csesFilter();
    static QString cses2Filter();
    static QString calendarFilter();

    bool ask(const QString& question);
    // A failure is shown as a warning, anything else as a notice.
    enum class Outcome { Done, Failed };
    void tell(const QString& text, Outcome outcome = Outcome::Done);

    QWidget* parent_;
    DataFolder data_;
    QString folder_; // data_'s path with a trailing '/'
    Talk talk_;
    std::function<QDateTime()> now_;
};

} // namespace dayloom
