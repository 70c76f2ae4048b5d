#pragma once
// Desktop entries (freedesktop.org .desktop files) that start the widget: the
// autostart registration and the launcher the install puts into the program
// folder. Both must start the folder's own Dayloom whatever characters the
// folder's path holds, so both are written here, with one set of escapes.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace dayloom::xdg {

struct Launcher {
    // Holds Dayloom; also the working directory it starts in.
    QString programFolder;
    // Passed to Dayloom after the program itself.
    QStringList arguments;
    // A file name in the program folder, or empty for no icon.
    QString icon;
    // Marks the entry as one a session starts at log-on.
    bool autostart = false;
};

// The entry's text, UTF-8.
QByteArray desktopEntry(const Launcher& launcher);

// The folder an entry starts its program in (its Path key, unescaped), or a
// null string when it has none.
QString entryFolder(const QByteArray& entry);

// Where versions before the application id kept the autostart entry.
QString legacyAutostartLocation();

// Which entry a message names: its own sentence in each language.
enum class EntryKind { Launcher, Autostart };

// Writes the entry whole or not at all, making its folder first. Throws Error
// in the interface language: which entry, where, why and what to do.
void writeDesktopEntry(const QString& path, const Launcher& launcher, EntryKind kind);

// Why an entry could not be written or removed, from the failure's code
// (InOutError::code), in the interface language with what to do.
QString entryFailureReason(int ioCode);

} // namespace dayloom::xdg
