// The XDG autostart entry: $XDG_CONFIG_HOME/autostart/<application id>.desktop
// (~/.config/autostart when the variable is unset or not absolute). Versions
// before the application id wrote autostart/Dayloom.desktop: that one goes
// whenever the entry is written or removed, so the widget never starts twice.

#include "platform/linux/DesktopEntry.h"

#include "io/Errors.h"
#include "platform/Platform.h"
#include "version.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdio>

namespace dayloom {

namespace {

QString configHome()
{
    QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return xdg;
    return QDir::homePath() + QStringLiteral("/.config");
}

void removeEntry(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    if (std::remove(name.constData()) == 0)
        return;
    const int err = errno;
    if (err == ENOENT || err == ENOTDIR)
        return;
    throw Error(
        QCoreApplication::translate("dayloom::DesktopEntry", "The autostart entry “%1” could not be removed. %2")
            .arg(QDir::toNativeSeparators(path), xdg::entryFailureReason(ioCodeFromErrno(err))));
}

} // namespace

QString xdg::legacyAutostartLocation()
{
    return configHome() + QStringLiteral("/autostart/Dayloom.desktop");
}

QString autostartLocation()
{
    return configHome() + QStringLiteral("/autostart/" DAYLOOM_APP_ID ".desktop");
}

void registerAutostart(const QString& programFolder)
{
    xdg::Launcher launcher;
    launcher.programFolder = programFolder;
    launcher.arguments = QStringList{QStringLiteral("Dayloom")};
    launcher.autostart = true;
    xdg::writeDesktopEntry(autostartLocation(), launcher, xdg::EntryKind::Autostart);
    removeEntry(xdg::legacyAutostartLocation());
}

void unregisterAutostart()
{
    removeEntry(autostartLocation());
    removeEntry(xdg::legacyAutostartLocation());
}

} // namespace dayloom
