#pragma once
// Which names of the program folder belong to the updater and which to the
// student, for the release rule (ReleaseRule.h), the packer and the install
// machinery alike. Header only: the widget's recovery of an interrupted
// install uses it without the archive code.

#include "data/DataFiles.h"

#include <QString>
#include <QStringList>

namespace dayloom::archive::rule {

// The folder of the student's history of changes, and the launcher the
// widget writes for the folder it stands in.
inline constexpr const char* kHistoryFolder = "history";
inline constexpr const char* kFolderLauncher = "Dayloom.desktop";

// A name of the updater's own: its working folder and downloads, and every
// name of its temporaries (".dayloom-...") and records (".dayloom.…").
inline bool isUpdatersName(const QStringList& parts)
{
    for (const QString& part : parts)
        if (part.startsWith(u".dayloom-") || part.startsWith(u".dayloom."))
            return true;
    return parts.value(0) == u"rar" || (parts.size() == 1 && (parts[0] == u"day.rar" || parts[0] == u"ver.txt"));
}

// The student's: a data file at the top of the folder (release.txt, the
// record of the installed release, included), anything in the history
// folder, and the folder's own launcher. An install never replaces or
// removes one.
inline bool isStudentsName(const QStringList& parts)
{
    if (parts.isEmpty())
        return false;
    if (parts[0] == QLatin1String(kHistoryFolder))
        return true;
    return parts.size() == 1
           && (parts[0] == QLatin1String(kFolderLauncher) || files::isStudentFile(parts[0].toStdString()));
}

} // namespace dayloom::archive::rule

namespace dayloom::release {

// The record of the installed release in the program folder: the ver.txt it
// came with, byte for byte.
inline constexpr const char* kInstalledReleaseFile = "release.txt";

} // namespace dayloom::release
