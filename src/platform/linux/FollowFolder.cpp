// Launchers that follow a copied or moved program folder: its own
// Dayloom.desktop and the XDG autostart entry.

#include "platform/linux/DesktopEntry.h"

#include "io/Errors.h"
#include "platform/Platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace dayloom {

namespace {

// The entry's text, or a null array when there is no such file. An entry
// that cannot be read names no folder we could trust: it is written again.
QByteArray readEntry(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("");
    // Desktop entries are a few hundred bytes; more is not ours.
    return file.read(64 * 1024);
}

bool namesFolder(const QByteArray& entry, const QString& folder)
{
    const QString named = xdg::entryFolder(entry);
    if (named.isEmpty())
        return false;
    if (QDir::cleanPath(named) == folder)
        return true;
    // The same folder reached by another path (a link to it) is no move.
    const QString canonical = QFileInfo(named).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(folder).canonicalFilePath();
}

} // namespace

void followProgramFolder(const QString& programFolder, bool autostart)
{
    const QString folder = QDir::cleanPath(QFileInfo(programFolder).absoluteFilePath());

    const QString launcherPath = folder + QStringLiteral("/Dayloom.desktop");
    const QByteArray launcherEntry = readEntry(launcherPath);
    if (!launcherEntry.isNull() && !namesFolder(launcherEntry, folder)) {
        // As the install writes it: with the icon beside it, and runnable,
        // which some file managers want before they start a launcher.
        xdg::Launcher launcher;
        launcher.programFolder = folder;
        if (QFileInfo::exists(folder + QStringLiteral("/Dayloom.png")))
            launcher.icon = QStringLiteral("Dayloom.png");
        xdg::writeDesktopEntry(launcherPath, launcher, xdg::EntryKind::Launcher);
        QFile::setPermissions(launcherPath,
                              QFile::permissions(launcherPath) | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
    }

    if (!autostart)
        return;
    const QByteArray autostartEntry = readEntry(autostartLocation());
    if (!autostartEntry.isNull() && !namesFolder(autostartEntry, folder))
        registerAutostart(folder);
    // An entry of a version before the application id: written again under
    // the id (which removes the old one).
    if (autostartEntry.isNull() && !readEntry(xdg::legacyAutostartLocation()).isNull())
        registerAutostart(folder);
}

} // namespace dayloom
