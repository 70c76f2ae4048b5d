// The XDG autostart entry: $XDG_CONFIG_HOME/autostart/Dayloom.desktop
// (~/.config/autostart when the variable is unset or not absolute).

#include "platform/linux/DesktopEntry.h"

#include "data/Errors.h"
#include "platform/Platform.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdio>

namespace dayloom {

namespace {

QString configHome()
{
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return xdg;
    return QDir::homePath() + QStringLiteral("/.config");
}

} // namespace

QString autostartLocation()
{
    return configHome() + QStringLiteral("/autostart/Dayloom.desktop");
}

void registerAutostart(const QString& programFolder)
{
    xdg::Launcher launcher;
    launcher.programFolder = programFolder;
    launcher.arguments = QStringList{QStringLiteral("Dayloom")};
    launcher.autostart = true;
    xdg::writeDesktopEntry(autostartLocation(), launcher, QStringLiteral("autostart entry"));
}

void unregisterAutostart()
{
    const QString path = autostartLocation();
    const QByteArray name = QFile::encodeName(path);
    if (std::remove(name.constData()) == 0)
        return;
    const int err = errno;
    if (err == ENOENT || err == ENOTDIR)
        return;
    throw Error(QStringLiteral("Cannot remove the autostart entry \"%1\". %2")
                    .arg(path, InOutError::messageFor(ioCodeFromErrno(err))));
}

} // namespace dayloom
