// dayloom-desktop-entry: run by `cmake --install` to put the launcher into
// the program folder, written by the same code as the autostart entry.
//   dayloom-desktop-entry PROGRAM_FOLDER ENTRY_FILE [ICON]
// PROGRAM_FOLDER is where the programs will run from (the install prefix);
// ENTRY_FILE is where the entry is written now (under DESTDIR when staged).

#include "i18n/Translations.h"
#include "io/Errors.h"
#include "platform/linux/DesktopEntry.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Whoever installs reads its messages in the language of the environment.
    dayloom::i18n::installTranslations();
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 3 || args.size() > 4) {
        std::fprintf(stderr, "%s\n",
                     QCoreApplication::translate("dayloom::DesktopEntry",
                                                 "Usage: dayloom-desktop-entry PROGRAM_FOLDER ENTRY_FILE [ICON]")
                         .toLocal8Bit()
                         .constData());
        return 2;
    }
    dayloom::xdg::Launcher launcher;
    launcher.programFolder = QFileInfo(args.at(1)).absoluteFilePath();
    launcher.icon = args.value(3);
    const QString& path = args.at(2);
    try {
        dayloom::xdg::writeDesktopEntry(path, launcher, dayloom::xdg::EntryKind::Launcher);
    } catch (const dayloom::Error& e) {
        std::fprintf(stderr, "%s\n", e.text().toLocal8Bit().constData());
        return 1;
    }
    // Some file managers start a launcher in a folder only when it may be run.
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
    return 0;
}
