// dayloom-timetable: the student's timetable in and out of a program folder.
//   dayloom-timetable export-cses FOLDER FILE [--cses-version 1|2]
//   dayloom-timetable import-cses FILE FOLDER [--keep-first-four]
//   dayloom-timetable export-ics FOLDER FILE
//   dayloom-timetable history FOLDER        the changes of the student's files, newest first
//   dayloom-timetable restore FOLDER N      the files as they were before change N
// Exit 0 on success, 1 with a message on standard error otherwise (a wrong
// command line included). The same code the lesson editor's buttons run.
// Messages and the notes of an import are in the interface language.

#include "data/ChangeHistory.h"
#include "data/Cses.h"
#include "data/DataFolder.h"
#include "data/ErrorExplanation.h"
#include "data/Errors.h"
#include "data/TimetableFiles.h"
#include "i18n/Translations.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QTimeZone>

#include <cstdio>

namespace {

void say(FILE* to, const QString& text)
{
    std::fprintf(to, "%s\n", text.toLocal8Bit().constData());
}

QString folderOf(const QString& path)
{
    QString folder = QDir(path).path();
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

int usage()
{
    say(stderr, QCoreApplication::translate("dayloom-timetable",
                                            "usage: dayloom-timetable export-cses FOLDER FILE [--cses-version 1|2]\n"
                                            "       dayloom-timetable import-cses FILE FOLDER [--keep-first-four]\n"
                                            "       dayloom-timetable export-ics FOLDER FILE\n"
                                            "       dayloom-timetable history FOLDER\n"
                                            "       dayloom-timetable restore FOLDER N"));
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    dayloom::i18n::installTranslations();
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2)
        return usage();
    const QString& command = args[0];
    try {
        if (command == u"export-cses" && (args.size() == 3 || args.size() == 5)) {
            int version = dayloom::Cses::kOldestVersion;
            if (args.size() == 5) {
                bool number = false;
                version = args[4].toInt(&number);
                if (args[3] != u"--cses-version" || !number || version < dayloom::Cses::kOldestVersion
                    || version > dayloom::Cses::kNewestVersion)
                    return usage();
            }
            dayloom::timetable::exportCses(folderOf(args[1]), args[2], version);
        } else if (command == u"export-ics" && args.size() == 3) {
            const QString folder = folderOf(args[1]);
            dayloom::timetable::exportIcs(folder, args[2], dayloom::timetable::bellTimesIn(folder),
                                          QDateTime::currentDateTime(), QTimeZone::systemTimeZone());
        } else if (command == u"import-cses" && (args.size() == 3 || args.size() == 4)) {
            const bool keep = args.size() == 4 && args[3] == u"--keep-first-four";
            if (args.size() == 4 && !keep)
                return usage();
            for (const QString& note : dayloom::timetable::importCses(args[1], folderOf(args[2]), keep))
                say(stdout, note);
        } else if (command == u"history" && args.size() == 2) {
            // One line a change: number, time, what made it, the files.
            for (const dayloom::HistoryEntry& e : dayloom::ChangeHistory(dayloom::DataFolder(args[1])).entries())
                say(stdout, QStringLiteral("%1\t%2\t%3\t%4")
                                .arg(e.number)
                                .arg(e.time.toString(Qt::ISODate), e.cause, e.files().join(u' ')));
        } else if (command == u"restore" && args.size() == 3) {
            bool ok = false;
            const int number = args[2].toInt(&ok);
            if (!ok)
                return usage();
            const dayloom::ChangeHistory history{dayloom::DataFolder(args[1])};
            QString cause = QCoreApplication::translate("dayloom-timetable", "Restored: change %1").arg(number);
            for (const dayloom::HistoryEntry& e : history.entries())
                if (e.number == number)
                    cause = dayloom::ChangeHistory::restoreCause(e);
            dayloom::ChangeHistory(dayloom::DataFolder(args[1])).restore(number, cause);
        } else {
            return usage();
        }
    } catch (const dayloom::Error& e) {
        say(stderr, dayloom::explainedText(e));
        return 1;
    }
    return 0;
}
