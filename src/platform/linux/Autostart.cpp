// The XDG autostart entry: $XDG_CONFIG_HOME/autostart/Dayloom.desktop
// (~/.config/autostart when the variable is unset or not absolute).

#include "Autostart.h"

#include "AtomicFile.h"
#include "Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace dayloom {

namespace {

QString configHome()
{
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return xdg;
    return QDir::homePath() + QStringLiteral("/.config");
}

// The escapes every string value of a desktop entry takes.
QString escapeValue(const QString& value)
{
    QString out;
    out.reserve(value.size() + 8);
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        switch (c.unicode()) {
        case u'\\': out += QLatin1String("\\\\"); break;
        case u'\n': out += QLatin1String("\\n"); break;
        case u'\t': out += QLatin1String("\\t"); break;
        case u'\r': out += QLatin1String("\\r"); break;
        case u' ':
            // A leading blank would be taken for space around the '='.
            out += i == 0 ? QLatin1String("\\s") : QLatin1String(" ");
            break;
        default: out += c;
        }
    }
    return out;
}

// One argument of the Exec key: in double quotes, with ", `, $ and \ escaped
// by a backslash, and % doubled so it is no field code. The folder name thus
// stays one argument whatever characters it holds.
QString quoteArgument(const QString& arg)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : arg) {
        switch (c.unicode()) {
        case u'"':
        case u'`':
        case u'$':
        case u'\\':
            out += u'\\';
            out += c;
            break;
        case u'%': out += QLatin1String("%%"); break;
        default: out += c;
        }
    }
    out += u'"';
    return out;
}

QString withoutTrailingSlash(QString folder)
{
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    return folder;
}

[[noreturn]] void failWrite(const QString& path, const QString& reason)
{
    throw Error(QStringLiteral("Cannot write the autostart entry \"%1\". %2").arg(path, reason));
}

} // namespace

QString autostartLocation()
{
    return configHome() + QStringLiteral("/autostart/Dayloom.desktop");
}

void registerAutostart(const QString& programFolder)
{
    const QString folder = withoutTrailingSlash(QDir::cleanPath(programFolder));
    const QString program = (folder == QLatin1String("/") ? QString() : folder) + QStringLiteral("/Dayloom");

    QString entry;
    entry += QLatin1String("[Desktop Entry]\n");
    entry += QLatin1String("Type=Application\n");
    entry += QLatin1String("Name=Dayloom\n");
    entry += QLatin1String("Name[ru]=") + escapeValue(QStringLiteral("Расписание")) + u'\n';
    entry += QLatin1String("Exec=") + escapeValue(quoteArgument(program) + QStringLiteral(" Dayloom")) + u'\n';
    entry += QLatin1String("Path=") + escapeValue(folder) + u'\n';
    entry += QLatin1String("Terminal=false\n");
    entry += QLatin1String("X-GNOME-Autostart-enabled=true\n");

    const QString path = autostartLocation();
    const QString dir = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(dir))
        failWrite(path, QStringLiteral("The folder \"%1\" cannot be created.").arg(dir));
    try {
        saveFileAtomically(path, entry.toUtf8());
    } catch (const InOutError& e) {
        failWrite(path, e.text());
    }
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
