// Reminders as the desktop receives them: a private session bus started here
// and a stand-in notification service on it that records every call.

#include "doubles/FakeNotifications.h"
#include "doubles/RunningClock.h"
#include "doubles/ScopedClock.h"
#include "i18n/Translations.h"
#include "platform/DesktopNotifier.h"
#include "widget/LessonReminders.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTimeZone>

using namespace dayloom;

// Qt test that starts a private dbus-daemon, exports FakeNotifications on a second connection
// named "fake-service" under the standard notification service name, and drives DesktopNotifier
// against it, either directly or through LessonReminders. initTestCase must run first: it fills
// address, which the tests hand to each notifier. init empties the recorded calls so each test
// counts from zero, and cleanup restores the system clock. The tests check the sent fields,
// reminders armed and fired by a set or running clock, English text, and the failure signal when
// the service or the bus is missing.
class ReminderNotificationTest : public QObject {
    Q_OBJECT

    QProcess bus;
    // Holds the daemon's first output line; it stays empty until initTestCase has read it.
    QString address;
    // Exported with ExportAllSlots, so Notify calls on the bus reach its slots, and its calls list
    // is what the tests assert on.
    FakeNotifications fake;
    const QString kService = QStringLiteral("org.freedesktop.Notifications");

    // Looks up, by name, the connection opened in initTestCase; it is only usable between that
    // point and cleanupTestCase.
    QDBusConnection serviceSide() const { return QDBusConnection(QStringLiteral("fake-service")); }

    // Four slots with a five-minute lead, so each reminder falls due five minutes before its
    // start: 08:30 gives 08:25.
    static BellTimes times()
    {
        BellTimes t;
        t.slotTimes = {{{QTime(8, 30), QTime(9, 15)},
                        {QTime(9, 25), QTime(10, 10)},
                        {QTime(10, 30), QTime(11, 15)},
                        {QTime(11, 25), QTime(12, 10)}}};
        t.remindMinutes = 5;
        return t;
    }

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
            QSKIP("dbus-daemon is not installed (package dbus-daemon): reminder notifications not tested");
        // --nofork keeps the daemon as this child so terminate reaches it; --print-address=1
        // writes the bus address to standard output.
        bus.start(QStringLiteral("dbus-daemon"), {"--session", "--nofork", "--print-address=1"});
        QVERIFY(bus.waitForStarted());
        // Reads until a whole line has arrived, waiting up to ten seconds each time; a timeout
        // fails the setup.
        while (!bus.canReadLine())
            QVERIFY2(bus.waitForReadyRead(10000), "dbus-daemon printed no address");
        address = QString::fromUtf8(bus.readLine()).trimmed();
        QVERIFY(!address.isEmpty());

        // A connection of its own, so the fake service is a separate peer from each notifier, and
        // its name can later be dropped and taken back.
        QDBusConnection side = QDBusConnection::connectToBus(address, QStringLiteral("fake-service"));
        QVERIFY(side.isConnected());
        QVERIFY(side.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &fake,
                                    QDBusConnection::ExportAllSlots));
        QVERIFY(side.registerService(kService));
    }

    // Back to the system clock after a test that ran its own.
    void cleanup() { Clock::resetInstance(); }

    void cleanupTestCase()
    {
        // Drops the named connection before the daemon is stopped.
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-service"));
        if (bus.state() != QProcess::NotRunning) {
            bus.terminate();
            bus.waitForFinished();
        }
    }

    void init() { fake.calls.clear(); }

    void sendsSummaryBodyAndIcon()
    {
        DesktopNotifier notifier(address, nullptr);
        notifier.setIcon(QStringLiteral("/opt/Dayloom/Dayloom.png"));
        QSignalSpy sent(&notifier, &DesktopNotifier::sent);
        notifier.notify(QStringLiteral("Алгебра через 5 мин"), QStringLiteral("1-й урок, 08:30–09:15"));
        // Delivery is asynchronous, so the count is polled until the signal arrives.
        QTRY_COMPARE(sent.size(), 1);
        QCOMPARE(fake.calls.size(), 1);
        const NotifyCall& c = fake.calls[0];
        // The sender's name under the default Russian translation; the English test expects
        // "Dayloom" instead.
        QCOMPARE(c.app, QString("Расписание"));
        QCOMPARE(c.replaces, 0u);
        QCOMPARE(c.icon, QString("/opt/Dayloom/Dayloom.png"));
        QCOMPARE(c.summary, QString("Алгебра через 5 мин"));
        QCOMPARE(c.body, QString("1-й урок, 08:30–09:15"));
        QVERIFY(c.actions.isEmpty());
        QCOMPARE(c.hints.value("desktop-entry").toString(), QString("Dayloom"));
        // A timeout of -1 leaves the display time to the notification server.
        QCOMPARE(c.timeout, -1);
        QCOMPARE(sent[0][0].toUInt(), 1u);
    }

    void remindersOfTheDayReachTheService()
    {
        const QTimeZone zone("Europe/Berlin");
        const QDate monday(2026, 12, 14);
        ScopedClock now(QDateTime(monday, QTime(8, 0), zone));
        DesktopNotifier notifier(address, nullptr);
        LessonReminders reminders([&](const Reminder& r) { notifier.notify(r.summary(), r.body()); });

        reminders.setSchedule(BellSchedule(times(), monday, {"Алгебра", "", "Химия", ""}));
        // The first named slot starts at 08:30, so with five minutes' lead the reminder is armed
        // for 08:25.
        QCOMPARE(reminders.armedFor(), QDateTime(monday, QTime(8, 25), zone));
        now.setTime(QDateTime(monday, QTime(8, 25), zone));
        reminders.check();
        QTRY_COMPARE(fake.calls.size(), 1);
        QCOMPARE(fake.calls[0].summary, QString("Алгебра через 5 мин"));
        QCOMPARE(fake.calls[0].body, QString("1-й урок, 08:30–09:15"));
        // The empty second slot is skipped; the next one is the third.
        QCOMPARE(reminders.armedFor(), QDateTime(monday, QTime(10, 25), zone));

        // The same lesson is not reminded again, however often the widget
        // passes the schedule.
        now.setTime(QDateTime(monday, QTime(8, 27), zone));
        // Passing the schedule again at 08:27 must not resend Алгебра, so the count only reaches 2
        // after the 10:26 check.
        reminders.setSchedule(BellSchedule(times(), monday, {"Алгебра", "", "Химия", ""}));
        reminders.check();
        now.setTime(QDateTime(monday, QTime(10, 26), zone));
        reminders.check();
        QTRY_COMPARE(fake.calls.size(), 2);
        // At 10:26 the lesson at 10:30 is four minutes away, and the text gives the minutes
        // actually left rather than the configured five.
        QCOMPARE(fake.calls[1].summary, QString("Химия через 4 мин"));
        QCOMPARE(fake.calls[1].body, QString("3-й урок, 10:30–11:15"));
        // The fourth slot is empty, so nothing is left to arm after the third.
        QVERIFY(!reminders.armedFor().isValid());

        // Saturday is a school day; Sunday and a day of empty lines are not.
        const QDate saturday = monday.addDays(5), sunday = monday.addDays(6);
        now.setTime(QDateTime(saturday, QTime(8, 26), zone));
        // 08:25 has already passed, so setSchedule alone sends the Saturday reminder, with no call
        // to check.
        reminders.setSchedule(BellSchedule(times(), saturday, {"Черчение", "", "", ""}));
        QTRY_COMPARE(fake.calls.size(), 3);
        QCOMPARE(fake.calls[2].summary, QString("Черчение через 4 мин"));
        // Every ten minutes from 00:00 to 22:50: a Sunday full of names and a Monday of blank
        // lines must never arm.
        for (QTime t(0, 0); t < QTime(23, 0); t = t.addSecs(600)) {
            now.setTime(QDateTime(sunday, t, zone));
            reminders.setSchedule(BellSchedule(times(), sunday, {"Алгебра", "Химия", "Физика", "Музыка"}));
            now.setTime(QDateTime(monday.addDays(7), t, zone));
            reminders.setSchedule(BellSchedule(times(), monday.addDays(7), {"", " ", "", ""}));
            QVERIFY(!reminders.armedFor().isValid());
        }
        // Gives any stray call time to arrive before the count is asserted to still be three.
        QTest::qWait(100);
        QCOMPARE(fake.calls.size(), 3);
    }

    void theTimerSendsWhenTheTimeComes()
    {
        const QTimeZone zone("Europe/Berlin");
        const QDate monday(2026, 12, 14);
        // A clock that runs from 300 ms before the first reminder.
        const QDateTime start = QDateTime(monday, QTime(8, 25), zone).addMSecs(-300);
        // The clock advances from start, so the reminder's own timer fires about 300 ms later
        // without any call to check.
        Clock::setInstance(new RunningClock(start));
        DesktopNotifier notifier(address, nullptr);
        LessonReminders reminders([&](const Reminder& r) { notifier.notify(r.summary(), r.body()); });
        reminders.setSchedule(BellSchedule(times(), monday, {"Алгебра", "", "", ""}));
        // Not yet due, so setSchedule sends nothing at once.
        QCOMPARE(fake.calls.size(), 0);
        QTRY_COMPARE(fake.calls.size(), 1);
        QCOMPARE(fake.calls[0].summary, QString("Алгебра через 5 мин"));
    }

    void inEnglishTheReminderAndItsSenderAreEnglish()
    {
        // The destructor reinstates Russian even when a failed comparison returns early, so the
        // other tests still see Russian text.
        struct Restore {
            ~Restore() { i18n::installTranslations(i18n::Language::Russian); }
        } restore;
        i18n::installTranslations(i18n::Language::English);
        const QTimeZone zone("Europe/Berlin");
        const QDate monday(2026, 12, 14);
        const ScopedClock now(QDateTime(monday, QTime(10, 26), zone));
        DesktopNotifier notifier(address, nullptr);
        LessonReminders reminders([&](const Reminder& r) { notifier.notify(r.summary(), r.body()); });
        // The lesson's name as the student wrote it.
        reminders.setSchedule(BellSchedule(times(), monday, {"", "", "Химия", ""}));
        QTRY_COMPARE(fake.calls.size(), 1);
        QCOMPARE(fake.calls[0].app, QString("Dayloom"));
        QCOMPARE(fake.calls[0].summary, QString("Химия in 4 min"));
        QCOMPARE(fake.calls[0].body, QString("Lesson 3, 10:30–11:15"));
    }

    void missingServiceOnlyLeavesANote()
    {
        // With the name dropped the call has no receiver; it is taken back below for the tests
        // that follow.
        QVERIFY(serviceSide().unregisterService(kService));
        DesktopNotifier notifier(address, nullptr);
        QSignalSpy failed(&notifier, &DesktopNotifier::failed);
        QSignalSpy sent(&notifier, &DesktopNotifier::sent);
        notifier.notify(QStringLiteral("Алгебра через 5 мин"), QStringLiteral("1-й урок, 08:30–09:15"));
        QTRY_COMPARE(failed.size(), 1);
        QCOMPARE(sent.size(), 0);
        QVERIFY(fake.calls.isEmpty());
        QVERIFY(serviceSide().registerService(kService));

        // A socket path that does not exist, so the notifier cannot reach any bus.
        DesktopNotifier nowhere(QStringLiteral("unix:path=/nonexistent/dayloom-bus"), nullptr);
        QSignalSpy noBus(&nowhere, &DesktopNotifier::failed);
        nowhere.notify(QStringLiteral("x"), QStringLiteral("y"));
        // The failure is not signalled inside notify; it arrives later through the event loop.
        QCOMPARE(noBus.size(), 0);
        QTRY_COMPARE(noBus.size(), 1);
        QCOMPARE(noBus[0][0].toString(), QString("no session bus"));
    }
};

QTEST_GUILESS_MAIN(ReminderNotificationTest)
#include "ReminderNotificationTest.moc"
