#include "dialogs/TimetableExchange.h"

#include "data/CsesModule.h"
#include "data/Errors.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTimeZone>

namespace dayloom {

namespace {

const QString kCsesFilter = QStringLiteral("Расписание CSES (*.yaml *.yml)");
const QString kCalendarFilter = QStringLiteral("Календарь iCalendar (*.ics)");

QString documentsFolder()
{
    // The program folder is no place for the student's own files.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    return folder;
}

} // namespace

TimetableExchange::TimetableExchange(QWidget* parent, QString folder)
    : parent_(parent), folder_(std::move(folder)), now_([] { return QDateTime::currentDateTime(); })
{
}

bool TimetableExchange::ask(const QString& question)
{
    if (talk_.ask)
        return talk_.ask(question);
    return QMessageBox::question(parent_, QStringLiteral("Импорт расписания"), question,
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
           == QMessageBox::Yes;
}

void TimetableExchange::tell(const QString& text)
{
    if (talk_.tell)
        talk_.tell(text);
    else
        QMessageBox::information(parent_, QStringLiteral("Расписание"), text);
}

bool TimetableExchange::importChosen()
{
    QFileDialog chooser(parent_, QStringLiteral("Импорт расписания"), documentsFolder(), kCsesFilter);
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
    QFileDialog chooser(parent_, QStringLiteral("Экспорт расписания"),
                        QDir(documentsFolder()).filePath(QStringLiteral("Расписание.yaml")));
    chooser.setObjectName(QStringLiteral("exportChooser"));
    chooser.setNameFilters({kCsesFilter, kCalendarFilter});
    chooser.setAcceptMode(QFileDialog::AcceptSave);
    chooser.setFileMode(QFileDialog::AnyFile);
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    QObject::connect(&chooser, &QFileDialog::filterSelected, &chooser, [&chooser](const QString& filter) {
        chooser.setDefaultSuffix(filter == kCalendarFilter ? QStringLiteral("ics") : QStringLiteral("yaml"));
    });
    chooser.setDefaultSuffix(QStringLiteral("yaml"));
    if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty())
        return;
    QString file = chooser.selectedFiles().constFirst();
    // The filter decides when the name says nothing else.
    if (chooser.selectedNameFilter() == kCalendarFilter && !file.endsWith(QLatin1String(".ics"), Qt::CaseInsensitive))
        file += QStringLiteral(".ics");
    exportFile(file);
}

bool TimetableExchange::importFile(const QString& file)
{
    bool keepFirstFour = false;
    try {
        const QStringList overfull = timetable::overfullDays(file);
        if (!overfull.isEmpty()) {
            if (!ask(QStringLiteral("В виджете четыре урока в день, а в файле больше: %1.\n\n"
                                    "Взять первые четыре урока этих дней?")
                         .arg(overfull.join(QStringLiteral("; "))))) {
                tell(QStringLiteral("Расписание не загружено: ничего не изменено."));
                return false;
            }
            keepFirstFour = true;
        } else if (!ask(QStringLiteral("Уроки обеих недель и время звонков заменятся расписанием из файла "
                                       "(надписи недель останутся). Продолжить?"))) {
            return false;
        }
        const QStringList notes = timetable::importCses(file, folder_, keepFirstFour);
        tell(notes.isEmpty() ? QStringLiteral("Расписание загружено.")
                             : QStringLiteral("Расписание загружено.\n\n") + notes.join(u'\n'));
        return true;
    } catch (const Error& e) {
        tell(QStringLiteral("Расписание не загружено, ничего не изменено.\n\n") + e.text());
        return false;
    }
}

bool TimetableExchange::exportFile(const QString& file)
{
    try {
        if (file.endsWith(QLatin1String(".ics"), Qt::CaseInsensitive))
            timetable::exportIcs(folder_, file, timetable::bellTimesIn(folder_), now_(), QTimeZone::systemTimeZone());
        else
            timetable::exportCses(folder_, file);
        return true;
    } catch (const Error& e) {
        tell(QStringLiteral("Расписание не сохранено.\n\n") + e.text());
        return false;
    }
}

} // namespace dayloom
