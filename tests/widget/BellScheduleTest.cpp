// The bell model: the lesson marked and the countdown at the edges of each
// lesson, before the first and after the last; the one next moment at which
// anything shown changes; which lessons are reminded, when, and only once.

#include "widget/BellSchedule.h"
#include "i18n/Translations.h"
#include "widget/ReminderPlanner.h"

#include <gtest/gtest.h>

#include <QTimeZone>

using namespace dayloom;

namespace {

// The Monday all cases use; Saturday and Sunday are reached as five and six days later.
const QDate kMonday(2026, 12, 14);
// All moments are built in this one zone, so expected and returned times compare on the same wall
// clock.
const QTimeZone kZone("Europe/Berlin");

// Four 45-minute slots with breaks of 10, 20 and 10 minutes; remind is the lead in minutes before
// each start, and 0 gives no reminders at all.
BellTimes times(int remind = 5)
{
    BellTimes t;
    t.slotTimes = {{{QTime(8, 30), QTime(9, 15)},
                    {QTime(9, 25), QTime(10, 10)},
                    {QTime(10, 30), QTime(11, 15)},
                    {QTime(11, 25), QTime(12, 10)}}};
    t.remindMinutes = remind;
    return t;
}

// Slot 2 is a free period.
const QStringList kLessons = {"Алгебра", "", "Химия", "История"};

QDateTime at(QDate day, QTime time)
{
    return QDateTime(day, time, kZone);
}

QDateTime at(QTime time)
{
    return at(kMonday, time);
}

// Milliseconds are kept because many cases differ only below a second.
std::string show(const QDateTime& t)
{
    return t.toString(Qt::ISODateWithMs).toStdString();
}

} // namespace

// Slots count from 1 and partial minutes round up: at 8:29:59.5 the lesson is 1 minute away, and
// at 0:00 it is 510. The next change is the next whole minute. At 9:15 slot 2 is empty, so the
// count runs to slot 3 at 10:30, 75 minutes away.
TEST(BellSchedule, MarksTheLessonAndCountsDownAtItsEdges)
{
    using P = BellStatus::Phase;
    const BellSchedule schedule(times(), kMonday, kLessons);
    // Slot is 0 when idle; next is the moment the state is expected to change.
    struct Case {
        QTime now;
        P phase;
        int slot;
        const char* text;
        QDateTime next;
    };
    const Case cases[] = {
        {QTime(0, 0), P::BeforeLesson, 1, "урок через 510 мин", at(QTime(0, 1))},
        {QTime(6, 0), P::BeforeLesson, 1, "урок через 150 мин", at(QTime(6, 1))},
        {QTime(8, 29), P::BeforeLesson, 1, "урок через 1 мин", at(QTime(8, 30))},
        {QTime(8, 29, 59, 500), P::BeforeLesson, 1, "урок через 1 мин", at(QTime(8, 30))},
        // First minute of the lesson.
        {QTime(8, 30), P::InLesson, 1, "до звонка 45 мин", at(QTime(8, 31))},
        {QTime(8, 30, 30), P::InLesson, 1, "до звонка 45 мин", at(QTime(8, 31))},
        {QTime(8, 31), P::InLesson, 1, "до звонка 44 мин", at(QTime(8, 32))},
        // Last minute.
        {QTime(9, 14), P::InLesson, 1, "до звонка 1 мин", at(QTime(9, 15))},
        {QTime(9, 14, 59, 999), P::InLesson, 1, "до звонка 1 мин", at(QTime(9, 15))},
        // Between lessons, and through the free period to the next named one.
        {QTime(9, 15), P::BeforeLesson, 3, "урок через 75 мин", at(QTime(9, 16))},
        {QTime(9, 30), P::BeforeLesson, 3, "урок через 60 мин", at(QTime(9, 31))},
        {QTime(10, 30), P::InLesson, 3, "до звонка 45 мин", at(QTime(10, 31))},
        {QTime(11, 15), P::BeforeLesson, 4, "урок через 10 мин", at(QTime(11, 16))},
        {QTime(12, 9), P::InLesson, 4, "до звонка 1 мин", at(QTime(12, 10))},
        // After the last lesson nothing shows until the next day.
        {QTime(12, 10), P::Idle, 0, "", at(kMonday.addDays(1), QTime(0, 0))},
        {QTime(23, 59, 59), P::Idle, 0, "", at(kMonday.addDays(1), QTime(0, 0))},
    };
    for (const Case& c : cases) {
        const BellStatus s = schedule.statusAt(at(c.now));
        const std::string where = c.now.toString(Qt::ISODateWithMs).toStdString();
        EXPECT_EQ(s.phase, c.phase) << where;
        EXPECT_EQ(s.slot, c.slot) << where;
        EXPECT_EQ(s.text, QString::fromUtf8(c.text)) << where;
        EXPECT_EQ(s.nextChange, c.next) << where << " next " << show(s.nextChange);
    }
}

// Samples 5:00 to 13:00 every 7.919 seconds, so the samples fall at shifting offsets inside
// minutes. The next change must be later, the state a millisecond before it must be the same, and,
// unless idle, the state at it must differ.
TEST(BellSchedule, NothingChangesBeforeTheNextChangeAndSomethingDoesThen)
{
    const BellSchedule schedule(times(), kMonday, kLessons);
    // Blanks the next change in both copies, so only the rest of the state is compared.
    const auto same = [](BellStatus a, BellStatus b) {
        a.nextChange = b.nextChange = QDateTime();
        return a == b;
    };
    for (QDateTime t = at(QTime(5, 0)); t < at(QTime(13, 0)); t = t.addMSecs(7919)) {
        const BellStatus s = schedule.statusAt(t);
        ASSERT_GT(s.nextChange, t) << show(t);
        EXPECT_TRUE(same(schedule.statusAt(s.nextChange.addMSecs(-1)), s)) << show(t);
        // After the last lesson the next change is the day's end, when the
        // caller takes the next day's lessons.
        if (s.phase != BellStatus::Phase::Idle)
            EXPECT_FALSE(same(schedule.statusAt(s.nextChange), s)) << show(t);
        else
            EXPECT_EQ(s.nextChange, at(kMonday.addDays(1), QTime(0, 0)));
    }
}

TEST(BellSchedule, LessonsBackToBackHandOverAtTheBell)
{
    BellTimes t = times();
    // Slot 4 now starts at 11:15, the moment slot 3 ends, and lasts 45 minutes to 12:00.
    t.slotTimes[3] = {QTime(11, 15), QTime(12, 0)};
    const BellSchedule schedule(t, kMonday, kLessons);
    // At the shared bell the later lesson is the one marked; a second before, slot 3 still is.
    const BellStatus s = schedule.statusAt(at(QTime(11, 15)));
    EXPECT_EQ(s.phase, BellStatus::Phase::InLesson);
    EXPECT_EQ(s.slot, 4);
    EXPECT_EQ(s.text, QString("до звонка 45 мин"));
    EXPECT_EQ(schedule.statusAt(at(QTime(11, 14, 59))).slot, 3);
}

TEST(BellSchedule, DaysWithoutLessons)
{
    const QDate saturday = kMonday.addDays(5);
    const QDate sunday = kMonday.addDays(6);
    struct Case {
        QDate day;
        QStringList lessons;
        QDateTime now;
        bool anything;
        bool reminded;
    };
    // anything means a lesson is under way or ahead; reminded means reminders() is not empty.
    // Names made only of spaces or a tab count as empty.
    const Case cases[] = {
        {sunday, kLessons, at(sunday, QTime(8, 0)), false, false},     // always a day off
        {saturday, kLessons, at(saturday, QTime(8, 0)), true, true},   // a school day
        {kMonday, {"", " ", "\t", ""}, at(QTime(8, 0)), false, false}, // nothing named
        {kMonday, {}, at(QTime(8, 0)), false, false},
        // A moment of another day finds nothing under way; the reminders
        // stay the schedule's own day's.
        {kMonday, kLessons, at(kMonday.addDays(1), QTime(8, 0)), false, true},
        {kMonday, kLessons, at(kMonday.addDays(-1), QTime(8, 0)), false, true},
    };
    for (const Case& c : cases) {
        const BellSchedule schedule(times(), c.day, c.lessons);
        const BellStatus s = schedule.statusAt(c.now);
        EXPECT_EQ(s.phase != BellStatus::Phase::Idle, c.anything) << show(c.now);
        EXPECT_EQ(!schedule.reminders(c.now).isEmpty(), c.reminded) << show(c.now);
        if (!c.anything) {
            // With nothing shown, the next change is midnight after now's date, even when that
            // date is not the schedule's day.
            EXPECT_EQ(s.nextChange, at(c.now.date().addDays(1), QTime(0, 0)));
        }
    }
}

TEST(BellSchedule, TakesTodaysLinesFromTheLessonTable)
{
    QByteArray bytes;
    for (int n = 0; n < 64; ++n)
        bytes += "L" + QByteArray::number(n) + "\r\n";
    const LessonTable table = LessonTable::fromBytes(bytes);
    // Each weekday's block is five lines, 25 to a week, and the first four are returned;
    // Saturday's block starts at 54 plus 5 per week. So week 1 Friday starts at 25 + 20 = 45, and
    // week 1 Saturday starts at 59.
    EXPECT_EQ(BellSchedule::lessonsOf(table, 0, kMonday), QStringList({"L0", "L1", "L2", "L3"}));
    EXPECT_EQ(BellSchedule::lessonsOf(table, 1, kMonday.addDays(4)), QStringList({"L45", "L46", "L47", "L48"}));
    EXPECT_EQ(BellSchedule::lessonsOf(table, 0, kMonday.addDays(5)), QStringList({"L54", "L55", "L56", "L57"}));
    EXPECT_EQ(BellSchedule::lessonsOf(table, 1, kMonday.addDays(5)), QStringList({"L59", "L60", "L61", "L62"}));
    EXPECT_TRUE(BellSchedule::lessonsOf(table, 0, kMonday.addDays(6)).isEmpty());
}

// Only the named slots 1, 3 and 4 are reminded, each due remindMinutes before its start, e.g. 8:30
// − 5 = 8:25. The body gives the ordinal and the start–end range.
TEST(Reminders, NamedLessonsOnlyWithTheirTexts)
{
    const BellSchedule schedule(times(5), kMonday, kLessons);
    const QList<Reminder> list = schedule.reminders(at(QTime(0, 0)));
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0].slot, 1);
    EXPECT_EQ(list[0].due, at(QTime(8, 25)));
    EXPECT_EQ(list[0].summary(), QString("Алгебра через 5 мин"));
    EXPECT_EQ(list[0].body(), QString("1-й урок, 08:30\u201309:15"));
    EXPECT_EQ(list[1].slot, 3);
    EXPECT_EQ(list[1].due, at(QTime(10, 25)));
    EXPECT_EQ(list[2].slot, 4);
    EXPECT_EQ(list[2].body(), QString("4-й урок, 11:25\u201312:10"));
    EXPECT_TRUE(BellSchedule(times(0), kMonday, kLessons).reminders(at(QTime(0, 0))).isEmpty());
}

TEST(Reminders, EachLessonOnceWhenItsTimeComes)
{
    // One planner is kept through the test, so what it has handed out carries over from step to
    // step.
    const BellSchedule schedule(times(5), kMonday, kLessons);
    ReminderPlanner planner;
    EXPECT_TRUE(planner.takeDue(schedule, at(QTime(8, 24, 59))).isEmpty());
    EXPECT_EQ(planner.nextDue(schedule, at(QTime(8, 24, 59))), at(QTime(8, 25)));

    const QList<Reminder> first = planner.takeDue(schedule, at(QTime(8, 25)));
    ASSERT_EQ(first.size(), 1);
    EXPECT_EQ(first[0].slot, 1);
    EXPECT_EQ(first[0].minutes, 5);
    // Slot 1 has been taken, so neither later in that minute nor just before the lesson does it
    // come again.
    EXPECT_TRUE(planner.takeDue(schedule, at(QTime(8, 25, 30))).isEmpty());
    EXPECT_TRUE(planner.takeDue(schedule, at(QTime(8, 29))).isEmpty());
    // Slot 2 has no lesson: the next is slot 3's.
    EXPECT_EQ(planner.nextDue(schedule, at(QTime(8, 25, 30))), at(QTime(10, 25)));

    // Changed times later that day do not bring the same lesson back.
    BellTimes moved = times(5);
    // Slot 1 moved to 8:40 would fall due at 8:35, before the 8:36 check; it is still not handed
    // out twice.
    moved.slotTimes[0] = {QTime(8, 40), QTime(9, 20)};
    EXPECT_TRUE(planner.takeDue(BellSchedule(moved, kMonday, kLessons), at(QTime(8, 36))).isEmpty());

    EXPECT_EQ(planner.takeDue(schedule, at(QTime(10, 25))).value(0).slot, 3);
    EXPECT_EQ(planner.takeDue(schedule, at(QTime(11, 20))).value(0).slot, 4);
    // Slot 4 is the last named lesson, so nothing remains due.
    EXPECT_FALSE(planner.nextDue(schedule, at(QTime(11, 20))).isValid());

    // The next Monday is a new day.
    const QDate next = kMonday.addDays(7);
    // On a date a week later the same slot is handed out again.
    EXPECT_EQ(planner.takeDue(BellSchedule(times(5), next, kLessons), at(next, QTime(8, 25))).size(), 1);
}

TEST(Reminders, LateStartSendsWhatIsStillAheadWithTheRealMinutes)
{
    // With a 60-minute lead, slot 3 fell due at 9:30 and slot 4 at 10:25. At 10:27 both come at
    // once, with minutes counted from now: 10:30 − 10:27 = 3 and 11:25 − 10:27 = 58. Slot 1, begun
    // at 8:30, is left out.
    const BellSchedule schedule(times(60), kMonday, kLessons);
    ReminderPlanner planner;
    // An overdue reminder makes the present moment the next due one.
    EXPECT_EQ(planner.nextDue(schedule, at(QTime(10, 27))), at(QTime(10, 27)));
    const QList<Reminder> due = planner.takeDue(schedule, at(QTime(10, 27)));
    ASSERT_EQ(due.size(), 2);
    EXPECT_EQ(due[0].slot, 3);
    EXPECT_EQ(due[0].summary(), QString("Химия через 3 мин"));
    EXPECT_EQ(due[1].slot, 4);
    EXPECT_EQ(due[1].minutes, 58);

    // A lesson already under way is not reminded.
    ReminderPlanner late;
    // At 12:00 slot 4 runs until 12:10, so a fresh planner gives nothing and has no later due
    // moment.
    EXPECT_TRUE(late.takeDue(schedule, at(QTime(12, 0))).isEmpty());
    EXPECT_FALSE(late.nextDue(schedule, at(QTime(12, 0))).isValid());
}

TEST(Reminders, NoneOnSundayOrForEmptyLines)
{
    const QDate sunday = kMonday.addDays(6);
    ReminderPlanner planner;
    // One planner samples Sunday and the empty lines every 13 minutes; none of that stops Saturday
    // at 8:26 from giving slot 1, due at 8:25.
    for (QTime t(0, 0); t < QTime(23, 0); t = t.addSecs(60 * 13)) {
        EXPECT_TRUE(planner.takeDue(BellSchedule(times(60), sunday, kLessons), at(sunday, t)).isEmpty());
        EXPECT_TRUE(planner.takeDue(BellSchedule(times(60), kMonday, {"", "", "", ""}), at(t)).isEmpty());
    }
    const QDate saturday = kMonday.addDays(5);
    EXPECT_EQ(planner.takeDue(BellSchedule(times(5), saturday, kLessons), at(saturday, QTime(8, 26))).size(), 1);
}

// The texts in English; the lesson's name stays as the student wrote it,
// even where it looks like a place holder.
TEST(BellTexts, FollowTheInterfaceLanguage)
{
    // Puts Russian back on leaving, even after a failed assertion, since the other tests expect
    // Russian texts.
    struct Restore {
        ~Restore() { i18n::installTranslations(i18n::Language::Russian); }
    } restore;
    // Slots 2 and 4 are empty, so the reminders are slot 1 then slot 3.
    const QStringList lessons = {"Алгебра", "", "Math %1 %2", ""};
    const BellSchedule schedule(times(5), kMonday, lessons);
    struct Case {
        i18n::Language language;
        QTime now;
        const char* status;
        const char* summary;
        const char* body;
    };
    // At 8:00:30 the first lesson is 29.5 minutes off and shows as 30; at 8:31 slot 1 has 44
    // minutes to its bell.
    const Case cases[] = {
        {i18n::Language::English, QTime(8, 0, 30), "Lesson in 30 min", "Алгебра in 5 min",
         "Lesson 1, 08:30\u201309:15"},
        {i18n::Language::English, QTime(8, 31), "44 min to the bell", "Math %1 %2 in 5 min",
         "Lesson 3, 10:30\u201311:15"},
        {i18n::Language::Russian, QTime(8, 0, 30), "урок через 30 мин", "Алгебра через 5 мин",
         "1-й урок, 08:30\u201309:15"},
        {i18n::Language::Russian, QTime(8, 31), "до звонка 44 мин", "Math %1 %2 через 5 мин",
         "3-й урок, 10:30\u201311:15"},
    };
    for (const Case& c : cases) {
        i18n::installTranslations(c.language);
        // Before 8:30 the first reminder, slot 1's, is checked; later cases check the second, slot
        // 3's.
        const int n = c.now < QTime(8, 30) ? 0 : 1;
        SCOPED_TRACE(c.status);
        EXPECT_EQ(schedule.statusAt(at(c.now)).text, QString::fromUtf8(c.status));
        // value() gives a default Reminder past the end, so a missing reminder fails on its texts
        // instead of crashing.
        const Reminder r = schedule.reminders(at(QTime(0, 0))).value(n);
        EXPECT_EQ(r.summary(), QString::fromUtf8(c.summary));
        EXPECT_EQ(r.body(), QString::fromUtf8(c.body));
    }
}
