#include "dialogs/TimetableExchange.h"

#include "data/CsesModule.h"
#include "data/ErrorExplanation.h"
#include "data/Errors.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTimeZone>

namespace dayloom {

namespace {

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

TimetableExchange::TimetableExchange(QWidget* parent, const DataFolder& folder)
    : parent_(parent)
    , data_(folder)
    , folder_(folder.path() + QLatin1Char('/'))
    , now_([] { return QDateTime::currentDateTime(); })
{
}

bool TimetableExchange::ask(const QString& question)
{
    if (talk_.ask)
        return talk_.ask(question);
    return QMessageBox::question(parent_, tr("Import timetable"), question, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No)
           == QMessageBox::Yes;
}

void TimetableExchange::tell(const QString& text, Outcome outcome)
{
    if (talk_.tell)
        talk_.tell(text);
    else if (outcome == Outcome::Failed)
        QMessageBox::warning(parent_, tr("Timetable"), text);
    else
        QMessageBox::information(parent_, tr("Timetable"), text);
}

bool TimetableExchange::importChosen()
{
    QFileDialog chooser(parent_, tr("Import timetable"), documentsFolder(), csesFilter());
    chooser.setObjectName(QStringLiteral("importChooser"));
    chooser.setAcceptMode(QFileDialog::AcceptOpen);
    chooser.setFileMode(QFileDialog::ExistingFile);
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty())
        return false;
    return importFile(chooser.selectedFiles().constFirst());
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
    QObject::connect(&chooser, &QFileDialog::filterSelected, &chooser, [&chooser, calendar](const QString& filter) {
        chooser.setDefaultSuffix(filter == calendar ? QStringLiteral("ics") : QStringLiteral("yaml"));
    });
    chooser.setDefaultSuffix(QStringLiteral("yaml"));
    if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty())
        return;
    QString file = chooser.selectedFiles().constFirst();
    // The filter decides when the name says nothing else.
    if (chooser.selectedNameFilter() == calendar && !file.endsWith(QLatin1String(".ics"), Qt::CaseInsensitive))
        file += QStringLiteral(".ics");
    exportFile(file, chooser.selectedNameFilter() == cses2Filter() ? 2 : 1);
}

bool TimetableExchange::importFile(const QString& file)
{
    bool keepFirstFour = false;
    try {
        const QStringList overfull = timetable::overfullDays(file);
        if (!overfull.isEmpty()) {
            if (!ask(tr("The widget holds four lessons a day, and the file has more: %1.\n\n"
                        "Take the first four lessons of these days?")
                         .arg(overfull.join(QStringLiteral("; "))))) {
                tell(tr("Timetable not loaded: nothing was changed."));
                return false;
            }
            keepFirstFour = true;
        } else if (!ask(tr("The lessons of both weeks and the bell times will be replaced by the file's timetable "
                           "(the week captions stay). Continue?"))) {
            return false;
        }
        const QStringList notes = timetable::importCses(file, folder_, keepFirstFour);
        tell(notes.isEmpty() ? tr("Timetable loaded.") : tr("Timetable loaded.\n\n%1").arg(notes.join(u'\n')));
        return true;
    } catch (const Error& e) {
        tell(tr("Timetable not loaded, nothing was changed.\n\n%1").arg(explainedText(e)), Outcome::Failed);
        return false;
    }
}

bool TimetableExchange::exportFile(const QString& file)
{
    return exportFile(file, 1);
}

bool TimetableExchange::exportFile(const QString& file, int csesVersion)
{
    try {
        if (file.endsWith(QLatin1String(".ics"), Qt::CaseInsensitive))
            timetable::exportIcs(folder_, file, timetable::bellTimesIn(folder_), now_(), QTimeZone::systemTimeZone());
        else
            timetable::exportCses(folder_, file, csesVersion);
        return true;
    } catch (const Error& e) {
        tell(tr("Timetable not saved.\n\n%1").arg(explainedText(e)), Outcome::Failed);
        return false;
    }
}

} // namespace dayloom
