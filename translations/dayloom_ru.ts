<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>dayloom::Application</name>
    <message>
        <source>Dayloom</source>
        <extracomment>The program&apos;s name in window titles and message boxes</extracomment>
        <translation>Расписание</translation>
    </message>
</context>
<context>
    <name>dayloom::BellSchedule</name>
    <message>
        <source>Lesson in %1 min</source>
        <translation>урок через %1 мин</translation>
    </message>
    <message>
        <source>%1 min to the bell</source>
        <translation>до звонка %1 мин</translation>
    </message>
</context>
<context>
    <name>dayloom::DayView</name>
    <message>
        <source>Today</source>
        <translation>Сегодня</translation>
    </message>
    <message>
        <source>Tomorrow</source>
        <translation>Завтра</translation>
    </message>
    <message>
        <source>Day off</source>
        <translation>Выходной</translation>
    </message>
    <message>
        <source>Holidays</source>
        <translation>Каникулы</translation>
    </message>
    <message>
        <source>Monday</source>
        <translation>понедельник</translation>
    </message>
    <message>
        <source>Tuesday</source>
        <translation>вторник</translation>
    </message>
    <message>
        <source>Wednesday</source>
        <translation>среда</translation>
    </message>
    <message>
        <source>Thursday</source>
        <translation>четверг</translation>
    </message>
    <message>
        <source>Friday</source>
        <translation>пятница</translation>
    </message>
    <message>
        <source>Saturday</source>
        <translation>суббота</translation>
    </message>
    <message>
        <source>Sunday</source>
        <translation>воскресенье</translation>
    </message>
</context>
<context>
    <name>dayloom::DesktopNotifier</name>
    <message>
        <source>Dayloom</source>
        <translation>Расписание</translation>
    </message>
</context>
<context>
    <name>dayloom::Reminder</name>
    <message>
        <source>%1 in %2 min</source>
        <translation>%1 через %2 мин</translation>
    </message>
    <message>
        <source>Lesson %1, %2–%3</source>
        <translation>%1-й урок, %2–%3</translation>
    </message>
</context>
<context>
    <name>dayloom::TrayMenu</name>
    <message>
        <source>&amp;Settings</source>
        <translation>&amp;Настройки</translation>
    </message>
    <message>
        <source>Lessons</source>
        <translation>Занятия</translation>
    </message>
    <message>
        <source>Smileys</source>
        <translation>Смайлы</translation>
    </message>
    <message>
        <source>Bell times</source>
        <translation>Звонки</translation>
    </message>
    <message>
        <source>Refresh now</source>
        <translation>Обновить время</translation>
    </message>
    <message>
        <source>Check for updates</source>
        <translation>Проверить обновления</translation>
    </message>
    <message>
        <source>About</source>
        <translation>О программе</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>Move: ON</source>
        <translation>Переместить: ВКЛ</translation>
    </message>
    <message>
        <source>Move: OFF</source>
        <translation>Переместить: ВЫКЛ</translation>
    </message>
</context>
<context>
    <name>dayloom::WidgetWindow</name>
    <message>
        <source>Loading</source>
        <comment>the weekday before the first refresh, cut short</comment>
        <translation>Загруз</translation>
    </message>
    <message>
        <source>Loading</source>
        <translation>Загрузка</translation>
    </message>
    <message>
        <source>loading</source>
        <translation>загрузка</translation>
    </message>
    <message>
        <source>Until the weekend</source>
        <translation>До оконцание недели</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>no lessons</source>
        <translation>нет уроков</translation>
    </message>
    <message>
        <source>Timetable</source>
        <translation>Расписание</translation>
    </message>
</context>
</TS>
