#pragma once
// The lesson editor's "Import…" and "Export…": a CSES timetable in, the
// timetable out as CSES or as a calendar, with the code dayloom-timetable
// runs, on the files of the program folder. Its questions and messages are
// boxes on the parent, through the conversation (ui/Conversation.h), named
// "timetableQuestion" (yes or no), "importQuestion" (the import, with one
// option to tick) and "timetableMessage".

#include "data/DataFolder.h"
#include "exchange/Cses.h"

#include <QCoreApplication>
#include <QString>

#include <array>
#include <optional>

class QWidget;

namespace dayloom {

class TimetableExchange {
    Q_DECLARE_TR_FUNCTIONS(dayloom::TimetableExchange)

public:
    // What an import puts into the lesson editor, which "save" writes.
    struct Imported {
        Cses::Import timetable;
        // The student chose to empty the days the file does not give.
        bool clearOtherDays = false;
        // The file's name, for the history of changes.
        QString fileName;
    };
    // The editor's lessons as it shows them now: [week][day 0 Monday .. 5 Saturday].
    using ShownDays = std::array<std::array<QStringList, 6>, 2>;

    // `folder` holds the timetable's files.
    TimetableExchange(QWidget* parent, const DataFolder& folder);

    // Asks for a file, then reads it as importFile() does.
    std::optional<Imported> importChosen(const ShownDays& shown);
    // Asks for a file and a kind (by its filter), then exports.
    void exportChosen();

    // Reads the file's timetable for the editor after the student agreed,
    // shown what it changes against `shown` and the bell times of the
    // folder (and agreed to keep four lessons of a longer day). Nothing is
    // written: the editor shows it, and its "save" writes it. Says why a
    // file is refused.
    std::optional<Imported> importFile(const QString& file, const ShownDays& shown);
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
    // A question with one option to tick (`chosen` in, the answer out).
    bool choose(const QString& question, const QString& option, bool& chosen);
    // What the file changes in the editor and in the bell times, for the question.
    QString changesOf(const Cses::Import& imported, const ShownDays& shown) const;
    // A failure is shown as a warning, anything else as a notice.
    enum class Outcome { Done, Failed };
    void tell(const QString& text, Outcome outcome = Outcome::Done);

    QWidget* parent_;
    DataFolder data_;
    QString folder_; // data_'s path with a trailing '/'
};

} // namespace dayloom
