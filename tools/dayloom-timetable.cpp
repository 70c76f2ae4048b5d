// dayloom-timetable: the student's timetable in and out of a program folder.
//   dayloom-timetable export-cses FOLDER FILE [--cses-version 1|2]
//   dayloom-timetable import-cses FILE FOLDER [--keep-first-four] [--clear-other-days]
//       (the days the file does not give stay as they are, unless --clear-other-days)
//   dayloom-timetable export-ics FOLDER FILE
//   dayloom-timetable history FOLDER        the changes of the student's files, newest first
//   dayloom-timetable restore FOLDER N      the files as they were before change N
//   dayloom-timetable subscribe FOLDER URL  follow a class timetable (CSES or iCalendar), checked now
//   dayloom-timetable unsubscribe FOLDER    follow it no more; the timetable stays
//   dayloom-timetable fetch [--background] FOLDER
//                                           check the class timetable now; --background is the
//                                           widget's check: only news is printed (a title line,
//                                           then the lines under it), a failure told before is not
//   dayloom-timetable subscription FOLDER   what is followed, when it last changed, what waits
//   dayloom-timetable take FOLDER           take the class timetable that waits for a choice
//   dayloom-timetable keep FOLDER           keep your own; that class timetable is not asked again
// Exit 0 on success, 1 with a message on standard error otherwise (a wrong
// command line included). The same code the lesson editor's buttons run.
// Messages and the notes of an import are in the interface language.

#include "data/ChangeHistory.h"
#include "data/DataFolder.h"
#include "exchange/Cses.h"
#include "exchange/Subscription.h"
#include "exchange/SubscriptionFetch.h"
#include "exchange/SubscriptionFile.h"
#include "exchange/TimetableFiles.h"
#include "i18n/Translations.h"
#include "io/ErrorExplanation.h"
#include "io/Errors.h"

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
    say(stderr, QCoreApplication::translate(
                    "dayloom-timetable",
                    "usage: dayloom-timetable export-cses FOLDER FILE [--cses-version 1|2]\n"
                    "       dayloom-timetable import-cses FILE FOLDER [--keep-first-four] [--clear-other-days]\n"
                    "       dayloom-timetable export-ics FOLDER FILE\n"
                    "       dayloom-timetable history FOLDER\n"
                    "       dayloom-timetable restore FOLDER N\n"
                    "       dayloom-timetable subscribe FOLDER URL\n"
                    "       dayloom-timetable unsubscribe FOLDER\n"
                    "       dayloom-timetable fetch [--background] FOLDER\n"
                    "       dayloom-timetable subscription FOLDER\n"
                    "       dayloom-timetable take FOLDER\n"
                    "       dayloom-timetable keep FOLDER"));
    return 1;
}

// One check; in the background only news is printed, on standard output, for
// the widget to show. Exit 1 when the check failed.
int fetch(const QString& folder, bool background)
{
    namespace sub = dayloom::subscription;
    const sub::FetchOutcome outcome = sub::fetch(dayloom::DataFolder(folder), QDateTime::currentDateTime());
    const bool failed = outcome.kind == sub::FetchOutcome::Kind::Failed;
    if (background) {
        if (outcome.news)
            say(stdout, outcome.title + u'\n' + outcome.body);
    } else if (failed) {
        say(stderr, outcome.body);
    } else {
        if (outcome.kind == sub::FetchOutcome::Kind::Unchanged)
            say(stdout, QCoreApplication::translate("dayloom-timetable", "The class timetable has not changed."));
        else
            say(stdout, outcome.title + (outcome.body.isEmpty() ? QString() : u'\n' + outcome.body));
        for (const QString& note : outcome.notes)
            say(stdout, note);
    }
    return failed ? 1 : 0;
}

void describe(const QString& folder)
{
    const std::optional<dayloom::SubscriptionState> s = dayloom::SubscriptionFile::read(dayloom::DataFolder(folder));
    if (!s) {
        say(stdout, QCoreApplication::translate("dayloom-timetable", "No class timetable is followed."));
        return;
    }
    say(stdout, QStringLiteral("address\t%1").arg(s->address));
    say(stdout, QStringLiteral("changed\t%1").arg(s->changed.toLocalTime().toString(Qt::ISODate)));
    if (!s->told.isEmpty())
        say(stdout, QStringLiteral("failure\t%1").arg(s->told));
    if (s->pending)
        for (const QString& line : s->pending->changes)
            say(stdout, QStringLiteral("waiting\t%1").arg(line));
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
        } else if (command == u"import-cses" && args.size() >= 3 && args.size() <= 5) {
            const QStringList options = args.mid(3);
            const bool keep = options.contains(QStringLiteral("--keep-first-four"));
            const bool clear = options.contains(QStringLiteral("--clear-other-days"));
            if (int(keep) + int(clear) != options.size())
                return usage();
            for (const QString& note : dayloom::timetable::importCses(args[1], folderOf(args[2]), keep, clear))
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
        } else if (command == u"subscribe" && args.size() == 3) {
            dayloom::subscription::subscribe(dayloom::DataFolder(args[1]), args[2]);
            return fetch(args[1], false);
        } else if (command == u"unsubscribe" && args.size() == 2) {
            dayloom::subscription::unsubscribe(dayloom::DataFolder(args[1]));
        } else if (command == u"fetch" && args.size() == 2) {
            return fetch(args[1], false);
        } else if (command == u"fetch" && args.size() == 3 && args[1] == u"--background") {
            return fetch(args[2], true);
        } else if (command == u"subscription" && args.size() == 2) {
            describe(args[1]);
        } else if ((command == u"take" || command == u"keep") && args.size() == 2) {
            const dayloom::DataFolder folder(args[1]);
            const bool done = command == u"take"
                                  ? dayloom::subscription::takePending(folder, QDateTime::currentDateTime())
                                  : dayloom::subscription::keepOwn(folder);
            if (!done) {
                say(stderr, QCoreApplication::translate("dayloom-timetable", "No class timetable waits for a choice."));
                return 1;
            }
        } else {
            return usage();
        }
    } catch (const dayloom::Error& e) {
        say(stderr, dayloom::explainedText(e));
        return 1;
    }
    return 0;
}
