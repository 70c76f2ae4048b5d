// The autostart entry: what a desktop session reads from it must be exactly
// the program folder's Dayloom with the one argument "Dayloom", whatever
// characters the folder name holds.

#include "dialogs/DialogTestBase.h"

#include "io/Errors.h"
#include "platform/Platform.h"

#include "version.h"

#include <QRegularExpression>
#include <QSettings>

using namespace dayloom;

namespace {

// A desktop session's reading of a string value: \s \n \t \r \\.
QString unescapeValue(const QString& v)
{
    QString out;
    for (qsizetype i = 0; i < v.size(); ++i) {
        if (v[i] == u'\\' && i + 1 < v.size()) {
            const QChar c = v[++i];
            out += c == u's'   ? QChar(u' ')
                   : c == u'n' ? QChar(u'\n')
                   : c == u't' ? QChar(u'\t')
                   : c == u'r' ? QChar(u'\r')
                               : c;
        } else {
            out += v[i];
        }
    }
    return out;
}

// ... and of the Exec key's arguments: blanks separate, double quotes group,
// inside them \" \` \$ \\ stand for the character; %% is a percent sign.
QStringList execArguments(const QString& exec)
{
    QStringList args;
    QString current;
    bool inQuotes = false, any = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (inQuotes) {
            if (c == u'\\' && i + 1 < exec.size()) {
                current += exec[++i];
            } else if (c == u'"') {
                inQuotes = false;
            } else if (c == u'%' && i + 1 < exec.size() && exec[i + 1] == u'%') {
                current += c;
                ++i;
            } else {
                current += c;
            }
        } else if (c == u' ') {
            if (any)
                args << current;
            current.clear();
            any = false;
        } else if (c == u'"') {
            inQuotes = any = true;
        } else {
            current += c;
            any = true;
        }
    }
    if (any)
        args << current;
    return args;
}

QMap<QString, QString> entryValues(const QByteArray& entry)
{
    QMap<QString, QString> values;
    for (const QString& line : QString::fromUtf8(entry).split(u'\n')) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq > 0)
            values.insert(line.left(eq), unescapeValue(line.mid(eq + 1)));
    }
    return values;
}

} // namespace

class AutostartTest : public DialogTestBase {
    Q_OBJECT

private slots:
    void init() { setUpFolder(); }
    void cleanup() { tearDownFolder(); }

    void entryForAPlainFolder()
    {
        registerAutostart("/opt/dayloom/");
        QCOMPARE(autostartLocation(), configHome() + "/autostart/" DAYLOOM_APP_ID ".desktop");
        const QByteArray entry = readFile(autostartLocation());
        QVERIFY(entry.startsWith("[Desktop Entry]\n"));
        QVERIFY(entry.contains("\nType=Application\n"));
        QVERIFY(entry.contains("\nExec=\"/opt/dayloom/Dayloom\" Dayloom\n"));
        QVERIFY(entry.contains("\nPath=/opt/dayloom\n"));
    }

    void folderNamesCannotChangeTheCommand_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("blanks") << "/home/ученик/my apps/day loom";
        QTest::newRow("quotes") << "/tmp/a \"quoted\" 'name'";
        QTest::newRow("shell") << "/tmp/$(rm -rf x); `id` & echo";
        QTest::newRow("backslash and percent") << "/tmp/back\\slash %f %%u";
        QTest::newRow("line break") << "/tmp/two\nlines\tand tab";
    }
    void folderNamesCannotChangeTheCommand()
    {
        QFETCH(QString, folder);
        registerAutostart(folder);
        const auto values = entryValues(readFile(autostartLocation()));
        // A path with a % starts through env: a desktop looks the first argument up as written.
        const QStringList program =
            folder.contains('%') ? QStringList{"env", folder + "/Dayloom"} : QStringList{folder + "/Dayloom"};
        QCOMPARE(execArguments(values.value("Exec")), program + QStringList{"Dayloom"});
        QCOMPARE(values.value("Path"), folder);
        QCOMPARE(readFile(autostartLocation()).count('\n'), 8); // no value spills onto a line of its own
    }

    void registeringAgainReplacesAndRemovingIsQuiet()
    {
        registerAutostart("/a");
        registerAutostart("/b");
        QVERIFY(readFile(autostartLocation()).contains("Path=/b\n"));
        unregisterAutostart();
        QVERIFY(!QFile::exists(autostartLocation()));
        unregisterAutostart(); // nothing there: no error
    }

    void failuresAreErrors()
    {
        // The configuration folder is a file: the entry cannot be written.
        writeFile(configHome(), "x");
        QVERIFY_THROWS_EXCEPTION(Error, registerAutostart("/a"));
        try {
            registerAutostart("/a");
        } catch (const Error& e) {
            QVERIFY(e.text().contains(autostartLocation()));
            // In the interface language alone, with what to do.
            QVERIFY2(e.text().startsWith(
                         QStringLiteral("Запись автозапуска «%1» не удалось записать. ").arg(autostartLocation())),
                     qPrintable(e.text()));
            QVERIFY2(!e.text().contains(QRegularExpression("Cannot|denied|folder")), qPrintable(e.text()));
        }
        // A removal that fails says so in the same way.
        QFile::remove(configHome());
        QVERIFY(QDir().mkpath(autostartLocation() + "/inside"));
        try {
            unregisterAutostart();
            QFAIL("a folder in the entry's place was removed");
        } catch (const Error& e) {
            QVERIFY2(e.text().startsWith(
                         QStringLiteral("Запись автозапуска «%1» не удалось удалить. ").arg(autostartLocation())),
                     qPrintable(e.text()));
        }
    }
};

QTEST_GUILESS_MAIN(AutostartTest)
#include "AutostartTest.moc"
