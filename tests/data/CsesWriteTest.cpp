// The CSES export read back: names that a YAML reader could take for a
// number, a boolean, null or a time stay text for yaml-cpp (the reader
// behind the import, a YAML 1.2 reader) in both versions, and the file reads
// back as the same timetable. PyYAML (YAML 1.1) and the JSON schemas check the
// same exports in cses_test.py.

#include "exchange/Cses.h"

#include <gtest/gtest.h>

#include <yaml-cpp/yaml.h>

using namespace dayloom;

namespace {

// Texts some YAML reader takes for something else, and texts none does.
const QStringList kTyped{"Yes",        "No",    "yes",   "NO",    "y",  "n",     "On",    "off",
                         "TRUE",       "false", "null",  "Null",  "~",  "101",   "-7",    "+3",
                         "1e3",        "0x1F",  "0o17",  "0b101", ".5", "1_000", "08:30", "1:20:30",
                         "2026-09-01", ".inf",  "-.INF", ".nan",  "<<", "=",     "3.14"};
const QStringList kPlain{"Алгебра", "English", "Физика 2", "Yesterday", "non", "inf", "nan", "x1", "a:b", "Onion"};

// A table whose days, first week then second, hold the given names in
// turn, four a day.
LessonTable tableOf(const QStringList& names)
{
    LessonTableContent content;
    qsizetype next = 0;
    for (const auto& [week, day] :
         {std::pair{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}}) {
        QStringList row;
        for (int slot = 0; slot < BellTimes::kSlots && next < names.size(); ++slot)
            row.append(names[next++]);
        content.days[size_t(contentDayIndex(week, day))] = row;
    }
    return LessonTable::fromBytes(lessonTableBytes(content));
}

QStringList subjectsOf(const QByteArray& yaml, bool quotedTyped)
{
    const YAML::Node root = YAML::Load(yaml.toStdString());
    QStringList names;
    for (const YAML::Node& s : root["subjects"]) {
        const YAML::Node name = s["name"];
        const QString text = QString::fromStdString(name.as<std::string>());
        // "!" is yaml-cpp's tag of a quoted scalar: a string whatever it reads.
        if (quotedTyped && Cses::looksTyped(text)) {
            EXPECT_EQ(name.Tag(), "!") << text.toStdString();
        }
        names.append(text);
    }
    return names;
}

} // namespace

TEST(CsesQuoting, TellsTypedTextsFromPlainOnes)
{
    for (const QString& t : kTyped)
        EXPECT_TRUE(Cses::looksTyped(t)) << t.toStdString();
    for (const QString& t : kPlain)
        EXPECT_FALSE(Cses::looksTyped(t)) << t.toStdString();
}

TEST(CsesQuoting, EveryNameReadsBackAsWritten)
{
    const QStringList names = kTyped + kPlain;
    const LessonTable table = tableOf(names);
    for (int version : {1, 2}) {
        SCOPED_TRACE(version);
        const QByteArray yaml = Cses::write(table, BellTimes::usual(), version);
        EXPECT_EQ(subjectsOf(yaml, true), names);
        const Cses::Import back = Cses::read(yaml, BellTimes::usual(), false);
        EXPECT_TRUE(back.notes.isEmpty()) << back.notes.join(u'\n').toStdString();
        for (int week = 0; week < 2; ++week) {
            for (int day = 0; day < 6; ++day) {
                for (int slot = 0; slot < BellTimes::kSlots; ++slot)
                    EXPECT_EQ(back.lessons[size_t(week)][size_t(day)].value(slot),
                              table.line(dayBlockStart(week, day) + slot).trimmed())
                        << week << ' ' << day << ' ' << slot;
            }
        }
    }
}

TEST(CsesVersion2, CycleOfOneWeekWhenBothWeeksAreAlikeWithoutSaturday)
{
    LessonTableContent content;
    for (int week = 0; week < 2; ++week) {
        content.days[size_t(contentDayIndex(week, 0))] = QStringList{"Алгебра", "", "Химия"};
        content.days[size_t(contentDayIndex(week, 4))] = QStringList{"", "Физика"};
    }
    const LessonTable table = LessonTable::fromBytes(lessonTableBytes(content));
    const YAML::Node root = YAML::Load(Cses::write(table, BellTimes::usual(), 2).toStdString());
    EXPECT_EQ(root["version"].as<int>(), 2);
    EXPECT_EQ(root["configuration"]["cycle"]["work_count"].as<int>(), 5);
    EXPECT_EQ(root["configuration"]["cycle"]["rest_count"].as<int>(), 2);
    EXPECT_EQ(root["schedules"].size(), 2u);
    EXPECT_EQ(root["schedules"][1]["enable_day"].as<std::vector<int>>(), std::vector<int>{5});

    const Cses::Import back = Cses::read(Cses::write(table, BellTimes::usual(), 2), BellTimes::usual(), false);
    for (int week = 0; week < 2; ++week) {
        EXPECT_EQ(back.lessons[size_t(week)][0], (QStringList{"Алгебра", "", "Химия", ""}));
        EXPECT_EQ(back.lessons[size_t(week)][4], (QStringList{"", "Физика", "", ""}));
        EXPECT_EQ(back.lessons[size_t(week)][1], QStringList(4));
    }
}
