#include "platform/linux/DesktopEntry.h"

#include "io/AtomicFile.h"
#include "io/Errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace dayloom::xdg {
namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(dayloom::DesktopEntry)
};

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

QString unescapeValue(QStringView value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c != u'\\' || i + 1 == value.size()) {
            out += c;
            continue;
        }
        switch (value.at(++i).unicode()) {
        case u's': out += u' '; break;
        case u'n': out += u'\n'; break;
        case u't': out += u'\t'; break;
        case u'r': out += u'\r'; break;
        case u'\\': out += u'\\'; break;
        default: out += u'\\'; out += value.at(i);
        }
    }
    return out;
}

QString withoutTrailingSlash(QString folder)
{
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    return folder;
}

} // namespace

QByteArray desktopEntry(const Launcher& launcher)
{
    const QString folder = withoutTrailingSlash(QDir::cleanPath(launcher.programFolder));
    const QString inFolder = folder == QLatin1String("/") ? QString() : folder;

    // A literal % is written %% in Exec, which a desktop turns back into %
    // only when it starts the program; GLib first looks the program up by its
    // first argument as written, finds no "a%%b/Dayloom" and refuses the
    // whole entry. So a program whose path holds a % is started through env,
    // the first argument a desktop can always find.
    const QString program = inFolder + QStringLiteral("/Dayloom");
    QString exec = program.contains(u'%') ? QStringLiteral("env ") + quoteArgument(program) : quoteArgument(program);
    for (const QString& arg : launcher.arguments)
        exec += u' ' + arg;

    QString entry;
    entry += QLatin1String("[Desktop Entry]\n");
    entry += QLatin1String("Type=Application\n");
    // Every language's name, whatever ours is: the desktop picks the one of
    // its own locale (the Russian is the program's name in its Russian
    // interface).
    entry += QLatin1String("Name=Dayloom\n");
    entry += QLatin1String("Name[ru]=") + escapeValue(QStringLiteral("Расписание")) + u'\n'; // not interface text
    entry += QLatin1String("Exec=") + escapeValue(exec) + u'\n';
    entry += QLatin1String("Path=") + escapeValue(folder) + u'\n';
    if (!launcher.icon.isEmpty())
        entry += QLatin1String("Icon=") + escapeValue(inFolder + u'/' + launcher.icon) + u'\n';
    entry += QLatin1String("Terminal=false\n");
    if (launcher.autostart)
        entry += QLatin1String("X-GNOME-Autostart-enabled=true\n");
    return entry.toUtf8();
}

QString entryFolder(const QByteArray& entry)
{
    bool inMainGroup = false;
    for (const QString& line : QString::fromUtf8(entry).split(u'\n')) {
        if (line.startsWith(u'[')) {
            inMainGroup = line.trimmed() == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inMainGroup)
            continue;
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0 || QStringView(line).left(eq).trimmed() != QLatin1String("Path"))
            continue;
        QStringView value = QStringView(line).mid(eq + 1);
        while (!value.isEmpty() && value.front() == u' ')
            value = value.mid(1);
        return unescapeValue(value);
    }
    return {};
}

QString entryFailureReason(int ioCode)
{
    switch (ioCode) {
    case 3: return Text::tr("The name cannot be used there: check that its folder exists.");
    case 5:
        return Text::tr("Access was refused: check that it is a file, not a folder, and that you may write to its "
                        "folder.");
    case 101: return Text::tr("The disk is full: free some space and try again.");
    default: return Text::tr("The system could not write it: check the disk and your rights to its folder.");
    }
}

void writeDesktopEntry(const QString& path, const Launcher& launcher, EntryKind kind)
{
    const auto fail = [&](const QString& reason) {
        const QString shown = QDir::toNativeSeparators(path);
        throw Error((kind == EntryKind::Autostart ? Text::tr("The autostart entry “%1” could not be written. %2")
                                                  : Text::tr("The launcher “%1” could not be written. %2"))
                        .arg(shown, reason));
    };
    const QString dir = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(dir))
        fail(Text::tr("Its folder “%1” could not be made: check that the folders above it are folders you may "
                      "write to.")
                 .arg(QDir::toNativeSeparators(dir)));
    try {
        saveFileAtomically(path, desktopEntry(launcher));
    } catch (const InOutError& e) {
        fail(entryFailureReason(e.code()));
    }
}

} // namespace dayloom::xdg
