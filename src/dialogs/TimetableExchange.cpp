/*
 * Runs timetable import and export for an editor window. File choosers open in the documents
 * folder, and questions and messages go through Conversation as modal boxes over parent_. An
 * import reads a CSES file, asks about days with more than four lessons, shows what would change
 * against the days the editor shows, and returns the result without writing anything; the caller's
 * save does that. An export writes the folder's timetable as CSES version 1 or 2, or as iCalendar,
 * chosen by filter and file ending.
 */
#include "dialogs/TimetableExchange.h"

#include "dialogs/DialogParts.h"
#include "exchange/CsesModule.h"
#include "io/ErrorExplanation.h"
#include "io/Errors.h"
#include "platform/Clock.h"
#include "ui/Conversation.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimeZone>

namespace dayloom {

namespace {

// Falls back to the home folder when the system gives no documents folder or it does not exist.
QString documentsFolder()
{
    // The program folder is no place for the student's own files.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    return folder;
}

} // namespace

QString TimetableExchange::csesFilter()
{
    return tr("CSES timetable (*.yaml *.yml)");
}

QString TimetableExchange::cses2Filter()
{
    return tr("CSES 2 timetable (*.yaml *.yml)");
}

QString TimetableExchange::calendarFilter()
{
    return tr("iCalendar calendar (*.ics)");
}

// folder_ is the folder path with a trailing slash, the form the timetable functions here are
// given.
TimetableExchange::TimetableExchange(QWidget* parent, const DataFolder& folder)
    : parent_(parent), data_(folder), folder_(folder.path() + QLatin1Char('/'))
{
}

// No is the default, so Enter declines.
bool TimetableExchange::ask(const QString& question)
{
    QMessageBox box(QMessageBox::Question, tr("Import timetable"), question, QMessageBox::Yes | QMessageBox::No,
                    parent_);
    box.setObjectName(QStringLiteral("timetableQuestion"));
    box.setDefaultButton(QMessageBox::No);
    return Conversation::instance().exec(box) == QMessageBox::Yes;
}

// A warning icon for a failure, an information icon otherwise.
void TimetableExchange::tell(const QString& text, Outcome outcome)
{
    QMessageBox box(outcome == Outcome::Failed ? QMessageBox::Warning : QMessageBox::Information, tr("Timetable"), text,
                    QMessageBox::Ok, parent_);
    box.setObjectName(QStringLiteral("timetableMessage"));
    box.setDefaultButton(QMessageBox::Ok);
    Conversation::instance().exec(box);
}

// The Yes button reads "Into the editor". The tick box starts at `chosen` and writes its state
// back whatever the answer, so the caller sees it even after No.
bool TimetableExchange::choose(const QString& question, const QString& option, bool& chosen)
{
    QMessageBox box(QMessageBox::Question, tr("Import timetable"), question, QMessageBox::Yes | QMessageBox::No,
                    parent_);
    box.setObjectName(QStringLiteral("importQuestion"));
    box.setDefaultButton(QMessageBox::No);
    box.button(QMessageBox::Yes)->setText(tr("Into the editor"));
    auto* tick = new QCheckBox(option, &box);
    tick->setObjectName(QStringLiteral("clearOtherDays"));
    tick->setChecked(chosen);
    box.setCheckBox(tick);
    const bool yes = Conversation::instance().exec(box) == QMessageBox::Yes;
    chosen = tick->isChecked();
    return yes;
}

std::optional<TimetableExchange::Imported> TimetableExchange::importChosen(const ShownDays& shown)
{
    // Only an existing file can be picked; a cancel or an empty selection gives nullopt.
    QFileDialog chooser(parent_, tr("Import timetable"), documentsFolder(), csesFilter());
    chooser.setObjectName(QStringLiteral("importChooser"));
    chooser.setAcceptMode(QFileDialog::AcceptOpen);
    chooser.setFileMode(QFileDialog::ExistingFile);
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty())
        return std::nullopt;
    return importFile(chooser.selectedFiles().constFirst(), shown);
}

void TimetableExchange::exportChosen()
{
    QFileDialog chooser(parent_, tr("Export timetable"),
                        QDir(documentsFolder()).filePath(tr("Timetable.yaml", "the file name offered")));
    chooser.setObjectName(QStringLiteral("exportChooser"));
    const QString calendar = calendarFilter();
    chooser.setNameFilters({csesFilter(), cses2Filter(), calendar});
    chooser.setAcceptMode(QFileDialog::AcceptSave);
    chooser.setFileMode(QFileDialog::AnyFile);
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    // Each filter change sets the suffix the chooser adds to a name without one: ics for the
    // calendar, yaml otherwise.
    QObject::connect(&chooser, &QFileDialog::filterSelected, &chooser, [&chooser, calendar](const QString& filter) {
        chooser.setDefaultSuffix(filter == calendar ? QStringLiteral("ics") : QStringLiteral("yaml"));
    });
    chooser.setDefaultSuffix(QStringLiteral("yaml"));
    if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty())
        return;
    // Example: "week.yaml" typed under the calendar filter keeps its own suffix in the chooser and
    // becomes "week.yaml.ics" below, so exportFile writes iCalendar.
    QString file = chooser.selectedFiles().constFirst();
    // The filter decides when the name says nothing else.
    if (chooser.selectedNameFilter() == calendar && !file.endsWith(QLatin1String(".ics"), Qt::CaseInsensitive))
        file += QStringLiteral(".ics");
    // Version 2 only under the CSES 2 filter; the calendar filter passes 1, which the .ics branch
    // does not use.
    exportFile(file, chooser.selectedNameFilter() == cses2Filter() ? 2 : 1);
}

std::optional<TimetableExchange::Imported> TimetableExchange::importFile(const QString& file, const ShownDays& shown)
{
    // Set only after the student agreed to cut the overfull days; refusing leaves everything
    // unchanged.
    bool keepFirstFour = false;
    try {
        const QStringList overfull = timetable::overfullDays(file);
        if (!overfull.isEmpty()) {
            if (!ask(tr("The widget holds four lessons a day, and the file has more: %1.\n\n"
                        "Take the first four lessons of these days?")
                         .arg(overfull.join(QStringLiteral("; "))))) {
                tell(tr("Timetable not loaded: nothing was changed."));
                return std::nullopt;
            }
            keepFirstFour = true;
        }
        Imported imported;
        imported.timetable = timetable::readCsesImport(file, folder_, keepFirstFour);
        imported.fileName = QFileInfo(file).fileName();
        // Declining the summary gives nullopt; the tick box fills imported.clearOtherDays either
        // way.
        if (!choose(changesOf(imported.timetable, shown), tr("Also empty the days the file does not have"),
                    imported.clearOtherDays))
            return std::nullopt;
        // Notes from the read are appended to the loaded message.
        const QStringList& notes = imported.timetable.notes;
        tell(notes.isEmpty() ? tr("Timetable loaded into the editor. Press “save” to keep it, or close the window "
                                  "without saving to leave everything as it was.")
                             : tr("Timetable loaded into the editor. Press “save” to keep it, or close the window "
                                  "without saving to leave everything as it was.\n\n%1")
                                   .arg(notes.join(u'\n')));
        return imported;
    } catch (const Error& e) {
        // Any Error from the check or the read ends as a failure message and nullopt.
        tell(tr("Timetable not loaded, nothing was changed.\n\n%1").arg(explainedText(e)), Outcome::Failed);
        return std::nullopt;
    }
}

// Sorts the twelve day and week slots: kept when the file does not give that day, same when its
// lessons equal what the editor shows, replaced otherwise. Days run outer and weeks inner, so each
// day's two weeks stand next to each other in the lists.
QString TimetableExchange::changesOf(const Cses::Import& imported, const ShownDays& shown) const
{
    QStringList replaced, same, kept;
    for (int day = 0; day < 6; ++day) {
        for (int week = 0; week < 2; ++week) {
            const QString name = schoolDayOfWeek(week, day);
            const QStringList& now = shown[size_t(week)][size_t(day)];
            if (!imported.given[size_t(week)][size_t(day)])
                kept << name;
            else if (now == imported.lessons[size_t(week)][size_t(day)])
                same << name;
            else
                replaced << name;
        }
    }
    QStringList text;
    text << (replaced.isEmpty() ? tr("The file changes no lessons in the editor.")
                                : tr("Replaced in the editor: %1.").arg(replaced.join(QStringLiteral(", "))));
    if (!same.isEmpty())
        text << tr("The same in the file: %1.").arg(same.join(QStringLiteral(", ")));
    if (!kept.isEmpty())
        text << tr("Not in the file, kept as they are: %1.").arg(kept.join(QStringLiteral(", ")));

    // The bell times, against those of the folder now.
    BellTimes now = BellTimes::usual();
    // An unreadable bell file compares the import against the usual bell times instead.
    try {
        now = timetable::bellTimesIn(folder_);
    } catch (const Error&) {
    }
    const auto shownDay = [](const BellTimes::Day& day) {
        QStringList pairs;
        for (const BellTimes::Slot& s : day)
            pairs << s.start.toString(QStringLiteral("HH:mm")) + QStringLiteral("–")
                         + s.end.toString(QStringLiteral("HH:mm"));
        return pairs.join(QStringLiteral(", "));
    };
    QStringList bells;
    for (int day = 0; day < 6; ++day) {
        // A day without its own times uses the common slot times, on both sides. For example, a
        // Saturday with its own times in the file but none in the folder is compared against the
        // folder's common times.
        const BellTimes::Day before = now.dayTimes[size_t(day)].value_or(now.slotTimes);
        const BellTimes::Day after = imported.times.dayTimes[size_t(day)].value_or(imported.times.slotTimes);
        if (before != after)
            bells << tr("%1: %2 (now %3)").arg(schoolDayName(day), shownDay(after), shownDay(before));
    }
    text << (bells.isEmpty() ? tr("The bell times stay as they are.")
                             : tr("Bell times that change:\n%1").arg(bells.join(u'\n')));
    text << tr("The week captions stay. Nothing is written until you press “save” in the editor.");
    return text.join(QStringLiteral("\n\n"));
}

// The single-argument form writes CSES version 1 for any name not ending in .ics.
bool TimetableExchange::exportFile(const QString& file)
{
    return exportFile(file, 1);
}

bool TimetableExchange::exportFile(const QString& file, int csesVersion)
{
    try {
        // The format follows the ending, in any letter case. A .ics name writes iCalendar with the
        // folder's bell times, the clock's current time and the system time zone; any other name
        // writes CSES in the given version.
        if (file.endsWith(QLatin1String(".ics"), Qt::CaseInsensitive))
            timetable::exportIcs(folder_, file, timetable::bellTimesIn(folder_), Clock::currentDateTime(),
                                 QTimeZone::systemTimeZone());
        else
            timetable::exportCses(folder_, file, csesVersion);
        return true;
    } catch (const Error& e) {
        // A failed write is told to the student and returns false.
        tell(tr("Timetable not saved.\n\n%1").arg(explainedText(e)), Outcome::Failed);
        return false;
    }
}

} // namespace dayloom
