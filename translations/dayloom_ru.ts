<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>dayloom-timetable</name>
    <message>
        <source>usage: dayloom-timetable export-cses FOLDER FILE
       dayloom-timetable import-cses FILE FOLDER [--keep-first-four]
       dayloom-timetable export-ics FOLDER FILE</source>
        <translation>usage: dayloom-timetable export-cses FOLDER FILE
       dayloom-timetable import-cses FILE FOLDER [--keep-first-four]
       dayloom-timetable export-ics FOLDER FILE</translation>
    </message>
</context>
<context>
    <name>dayloom::CalendarExport</name>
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
        <source>Timetable</source>
        <translation>Расписание</translation>
    </message>
    <message>
        <source>Lesson %1, %2</source>
        <translation>%1-й урок, %2</translation>
    </message>
</context>
<context>
    <name>dayloom::Cses</name>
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
    <message>
        <source>odd weeks (the first)</source>
        <translation>нечётные недели (первая)</translation>
    </message>
    <message>
        <source>even weeks (the second)</source>
        <translation>чётные недели (вторая)</translation>
    </message>
    <message>
        <source>Line %1, %2: %3</source>
        <translation>Строка %1, %2: %3</translation>
    </message>
    <message>
        <source>expected a value, not a list or a map</source>
        <translation>ожидается значение, а не список или словарь</translation>
    </message>
    <message>
        <source>“%1” is not a time (expected HH:MM:SS)</source>
        <translation>«%1» — не время (ожидается ЧЧ:ММ:СС)</translation>
    </message>
    <message>
        <source>The file is larger than %1 KiB: it is not a timetable</source>
        <translation>Файл больше %1 КиБ: это не расписание</translation>
    </message>
    <message>
        <source>The file is not UTF-8 text: it is not a CSES timetable</source>
        <translation>Файл — не текст в UTF-8: это не расписание CSES</translation>
    </message>
    <message>
        <source>Line %1: the file cannot be read as YAML (%2)</source>
        <translation>Строка %1: файл не читается как YAML (%2)</translation>
    </message>
    <message>
        <source>This is not a CSES timetable: the file has no keys version, subjects, schedules</source>
        <translation>Это не расписание CSES: в файле нет ключей version, subjects, schedules</translation>
    </message>
    <message>
        <source>version %1 is not supported, 1 is needed</source>
        <translation>версия %1 не поддерживается, нужна 1</translation>
    </message>
    <message>
        <source>expected a list of subjects</source>
        <translation>ожидается список предметов</translation>
    </message>
    <message>
        <source>expected a subject with the key name</source>
        <translation>ожидается предмет с ключом name</translation>
    </message>
    <message>
        <source>empty subject name</source>
        <translation>пустое название предмета</translation>
    </message>
    <message>
        <source>expected a list of schedules</source>
        <translation>ожидается список расписаний</translation>
    </message>
    <message>
        <source>expected a schedule with the keys name, enable_day, weeks, classes</source>
        <translation>ожидается расписание с ключами name, enable_day, weeks, classes</translation>
    </message>
    <message>
        <source>“%1” is not a weekday (1 Monday … 7 Sunday)</source>
        <translation>«%1» — не день недели (1 понедельник … 7 воскресенье)</translation>
    </message>
    <message>
        <source>“%1”: expected all, odd or even</source>
        <translation>«%1»: ожидается all, odd или even</translation>
    </message>
    <message>
        <source>expected a list of classes</source>
        <translation>ожидается список уроков</translation>
    </message>
    <message>
        <source>expected a class with the keys subject, start_time, end_time</source>
        <translation>ожидается урок с ключами subject, start_time, end_time</translation>
    </message>
    <message>
        <source>subject “%1” is not in subjects</source>
        <translation>предмета «%1» нет в subjects</translation>
    </message>
    <message>
        <source>the class ends (%1) no later than it starts (%2)</source>
        <translation>урок кончается (%1) не позже, чем начинается (%2)</translation>
    </message>
    <message>
        <source>classes “%1” and “%2” overlap</source>
        <translation>уроки «%1» и «%2» идут одновременно</translation>
    </message>
    <message>
        <source>Schedule “%1” for Sunday left out: there are no lessons on Sunday</source>
        <translation>Расписание «%1» на воскресенье пропущено: в воскресенье уроков нет</translation>
    </message>
    <message>
        <source>two schedules for %1, %2: “%3” and “%4”</source>
        <translation>на %1, %2 два расписания: «%3» и «%4»</translation>
    </message>
    <message>
        <source>%1 (schedule “%2”: %3 classes)</source>
        <translation>%1 (расписание «%2»: %3 уроков)</translation>
    </message>
    <message>
        <source>The widget has four lessons a day, and the file has more: %1</source>
        <translation>В виджете четыре урока в день, а в файле больше: %1</translation>
    </message>
    <message>
        <source>%1 (schedule “%2”): the first four of %3 classes taken</source>
        <translation>%1 (расписание «%2»): взяты первые четыре урока из %3</translation>
    </message>
    <message>
        <source>Lesson times differ from day to day; the bell times are taken from schedule “%1”</source>
        <translation>Время уроков в разные дни разное; звонки взяты из расписания «%1»</translation>
    </message>
    <message>
        <source>Lessons end too late: after %1 there is no room for the bells of lesson %2</source>
        <translation>Уроки кончаются слишком поздно: после %1 не остаётся места для звонков %2-го урока</translation>
    </message>
    <message>
        <source>“%1” is not a regular file</source>
        <translation>«%1» — не обычный файл</translation>
    </message>
    <message>
        <source>The bell times from the file do not fit: %1</source>
        <translation>Звонки из файла не годятся: %1</translation>
    </message>
    <message>
        <source>no key %1</source>
        <translation>нет ключа %1</translation>
    </message>
    <message>
        <source>subject “%1” is already listed above</source>
        <translation>предмет «%1» уже был выше</translation>
    </message>
</context>
</TS>
