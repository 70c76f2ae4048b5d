// Reminders as the widget program wires them: the window's refresh reads the
// bell times and the lessons, and the notification reaches a stand-in service
// on a private session bus started here.

#include "doubles/FakeNotifications.h"
#include "doubles/FixedClock.h"
#include "doubles/ScriptedConversation.h"
#include "platform/DesktopNotifier.h"
#include "widget/WidgetReminders.h"
#include "widget/WidgetWindow.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace dayloom;

class WidgetReminderTest : public QObject {
    Q_OBJECT

    QProcess bus;
    QString address;
    FakeNotifications fake;
    QTemporaryDir folder;

    void write(const char* name, const QByteArray& bytes)
    {
        QFile f(folder.filePath(QString::fromLatin1(name)));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    // The connections on the bus, the stand-in service's among them.
    QStringList connections() const
    {
        QStringList names = QDBusConnection(QStringLiteral("fake-service")).interface()->registeredServiceNames();
        names.removeIf([](const QString& n) { return !n.startsWith(u':'); });
        names.sort();
        return names;
    }

    void writeDayFiles()
    {
        write("opt.dat", "255 65280 16711680 65535 16777215 8421504 60 0 255 0 1");
        write("poz.cfg", "100 50");
        write("smile.dat", "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0");
        QByteArray table;
        for (int n = 0; n < 64; ++n)
            table += "n:" + QByteArray::number(n) + "\r\n";
        write("urok.dat", table);
    }

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
            QSKIP("dbus-daemon is not installed (package dbus-daemon): the widget's reminders not tested");
        bus.start(QStringLiteral("dbus-daemon"), {"--session", "--nofork", "--print-address=1"});
        QVERIFY(bus.waitForStarted());
        while (!bus.canReadLine())
            QVERIFY2(bus.waitForReadyRead(10000), "dbus-daemon printed no address");
        address = QString::fromUtf8(bus.readLine()).trimmed();
        // The program's notifier talks to the session bus: this one, for the
        // whole test, before anything could have connected to another.
        qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());
        QDBusConnection side = QDBusConnection::connectToBus(address, QStringLiteral("fake-service"));
        QVERIFY(side.isConnected());
        QVERIFY(side.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &fake,
                                    QDBusConnection::ExportAllSlots));
        QVERIFY(side.registerService(QStringLiteral("org.freedesktop.Notifications")));
    }

    void cleanupTestCase()
    {
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-service"));
        if (bus.state() != QProcess::NotRunning) {
            bus.terminate();
            bus.waitForFinished();
        }
    }

    void noBusConnectionUntilAReminderIsArmed_data()
    {
        QTest::addColumn<bool>("sessionBus");
        // The session bus first: the program's own notifier, and a process
        // that has connected to it keeps that connection to the end.
        QTest::newRow("session bus, as the program has it") << true;
        QTest::newRow("a bus of its own") << false;
    }

    void noBusConnectionUntilAReminderIsArmed()
    {
        QFETCH(bool, sessionBus);
        QStringList reports;
        auto* conversation = new ScriptedConversation;
        conversation->onReport = [&reports](const QString& text) { reports << text; };
        Conversation::setInstance(conversation);
        fake.calls.clear();
        writeDayFiles();
        QFile::remove(folder.filePath("zvonki.dat"));
        const QDate monday(2024, 1, 1);
        Clock::setInstance(new FixedClock(QDateTime(monday, QTime(8, 26))));

        const QStringList before = connections();
        if (sessionBus) // nothing else has connected to the session bus yet
            QCOMPARE(before.size(), 1);
        MoodMarks marks{};
        {
            WidgetWindow widget(dayloom::DataFolder(folder.path()), marks);
            std::unique_ptr<DesktopNotifier> notifier =
                sessionBus ? std::make_unique<DesktopNotifier>() : std::make_unique<DesktopNotifier>(address, nullptr);
            WidgetReminders reminders(widget, *notifier);

            // No bell times, then bell times with reminders off: the day is
            // shown and nothing of the bus is touched.
            widget.refresh();
            write("zvonki.dat", "08:30 09:15\r\n09:25 10:10\r\n10:30 11:15\r\n11:25 12:10\r\nremind 0\r\n");
            widget.refresh();
            QVERIFY(!reminders.armedFor().isValid());
            QTest::qWait(100);
            QCOMPARE(connections(), before);

            // Reminders on: the first one connects and is delivered.
            write("zvonki.dat", "08:30 09:15\r\n09:25 10:10\r\n10:30 11:15\r\n11:25 12:10\r\nremind 5\r\n");
            widget.refresh();
            QTRY_COMPARE(fake.calls.size(), 1);
            QCOMPARE(fake.calls[0].summary, QString("n:0 через 4 мин"));
            QCOMPARE(connections().size(), before.size() + 1);
        }
        QVERIFY2(reports.isEmpty(), qPrintable(reports.join('\n')));
        Clock::resetInstance();
        Conversation::resetInstance();
    }

    void eachNamedLessonOnceOnSchoolDaysOnly()
    {
        fake.calls.clear();
        QStringList reports;
        auto* conversation = new ScriptedConversation;
        conversation->onReport = [&reports](const QString& text) { reports << text; };
        Conversation::setInstance(conversation);
        write("opt.dat", "255 65280 16711680 65535 16777215 8421504 60 0 255 0 1");
        write("poz.cfg", "100 50");
        write("smile.dat", "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0");
        QByteArray table;
        for (int n = 0; n < 64; ++n)
            table += n == 1 ? QByteArray("\r\n") : "n:" + QByteArray::number(n) + "\r\n"; // Monday's second: empty
        write("urok.dat", table);
        write("zvonki.dat", "08:30 09:15\r\n09:25 10:10\r\n10:30 11:15\r\n11:25 12:10\r\nremind 5\r\n");

        const QDate monday(2024, 1, 1);
        auto* clock = new FixedClock(QDateTime(monday, QTime(8, 26)));
        Clock::setInstance(clock);
        MoodMarks marks{};
        {
            WidgetWindow widget(dayloom::DataFolder(folder.path()), marks);
            DesktopNotifier notifier(address, nullptr);
            WidgetReminders reminders(widget, notifier);

            // Due since 08:25: sent at the refresh, with the minutes really left.
            widget.refresh();
            QTRY_COMPARE(fake.calls.size(), 1);
            QCOMPARE(fake.calls[0].summary, QString("n:0 через 4 мин"));
            QCOMPARE(fake.calls[0].body, QString("1-й урок, 08:30–09:15"));
            // The empty second line is skipped.
            QCOMPARE(reminders.armedFor(), QDateTime(monday, QTime(10, 25)));

            // Refreshes do not send it again.
            clock->setTime(QDateTime(monday, QTime(8, 28)));
            widget.refresh();
            widget.refresh();

            // Reminders off: nothing armed.
            write("zvonki.dat", "08:30 09:15\r\n09:25 10:10\r\n10:30 11:15\r\n11:25 12:10\r\nremind 0\r\n");
            widget.refresh();
            QVERIFY(!reminders.armedFor().isValid());

            // Sunday: none, whatever the lines say.
            write("zvonki.dat", "08:30 09:15\r\n09:25 10:10\r\n10:30 11:15\r\n11:25 12:10\r\nremind 60\r\n");
            clock->setTime(QDateTime(monday.addDays(6), QTime(8, 0)));
            widget.refresh();
            QVERIFY(!reminders.armedFor().isValid());

            // Without zvonki.dat: none.
            clock->setTime(QDateTime(monday.addDays(7), QTime(8, 0)));
            QFile::remove(folder.filePath("zvonki.dat"));
            widget.refresh();
            QVERIFY(!reminders.armedFor().isValid());
            QTest::qWait(200);
            QCOMPARE(fake.calls.size(), 1);
        }
        QVERIFY2(reports.isEmpty(), qPrintable(reports.join('\n')));
        Clock::resetInstance();
        Conversation::resetInstance();
    }
};

QTEST_MAIN(WidgetReminderTest)
#include "WidgetReminderTest.moc"
