<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>dayloom::AboutBox</name>
    <message>
        <source>About</source>
        <translation>О программе</translation>
    </message>
    <message>
        <source>Timetable</source>
        <translation>Расписание</translation>
    </message>
    <message>
        <source>Made with care for students</source>
        <translation>Сделано с заботой об учениках</translation>
    </message>
</context>
<context>
    <name>dayloom::LessonEditor</name>
    <message>
        <source>Monday</source>
        <translation>Понедельник</translation>
    </message>
    <message>
        <source>Tuesday</source>
        <translation>Вторник</translation>
    </message>
    <message>
        <source>Wednesday</source>
        <translation>Среда</translation>
    </message>
    <message>
        <source>Thursday</source>
        <translation>Четверг</translation>
    </message>
    <message>
        <source>Friday</source>
        <translation>Пятница</translation>
    </message>
    <message>
        <source>Saturday</source>
        <translation>Суббота</translation>
    </message>
    <message>
        <source>%1, week %2</source>
        <translation>%1, неделя %2</translation>
    </message>
    <message>
        <source>Lessons</source>
        <translation>Занятия</translation>
    </message>
    <message>
        <source>Week</source>
        <translation>Неделя</translation>
    </message>
    <message>
        <source>Weeks</source>
        <translation>Недели</translation>
    </message>
    <message>
        <source>Week %1</source>
        <translation>Неделя %1</translation>
    </message>
    <message>
        <source>Caption</source>
        <translation>Надпись</translation>
    </message>
    <message>
        <source>Week %1 caption</source>
        <translation>Надпись, неделя %1</translation>
    </message>
    <message>
        <source>load</source>
        <translation>load</translation>
    </message>
    <message>
        <source>save</source>
        <translation>save</translation>
    </message>
    <message>
        <source>1 To 2</source>
        <translation>1 To 2</translation>
    </message>
    <message>
        <source>Import…</source>
        <translation>Импорт…</translation>
    </message>
    <message>
        <source>Export…</source>
        <translation>Экспорт…</translation>
    </message>
    <message>
        <source>%1: more than %2 lines. The widget shows %2 lessons a day; shorten the day so that nothing is lost.</source>
        <translation>%1: больше %2 строк. Виджет показывает %2 урока в день; сократите день, чтобы ничего не пропало.</translation>
    </message>
</context>
<context>
    <name>dayloom::LessonMemo</name>
    <message>
        <source>A day holds at most %1 lines: as many lessons as the widget shows</source>
        <translation>В дне не больше %1 строк: столько уроков показывает виджет</translation>
    </message>
</context>
<context>
    <name>dayloom::MoodComboBox</name>
    <message>
        <source>Smiley %1</source>
        <translation>Смайлик %1</translation>
    </message>
</context>
<context>
    <name>dayloom::MoodEditor</name>
    <message>
        <source>Monday</source>
        <translation>Понедельник</translation>
    </message>
    <message>
        <source>Tuesday</source>
        <translation>Вторник</translation>
    </message>
    <message>
        <source>Wednesday</source>
        <translation>Среда</translation>
    </message>
    <message>
        <source>Thursday</source>
        <translation>Четверг</translation>
    </message>
    <message>
        <source>Friday</source>
        <translation>Пятница</translation>
    </message>
    <message>
        <source>Saturday</source>
        <translation>Суббота</translation>
    </message>
    <message>
        <source>Smileys</source>
        <translation>Смайлы</translation>
    </message>
    <message>
        <source>Not set</source>
        <translation>Не задано</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>load</source>
        <translation>load</translation>
    </message>
    <message>
        <source>%1, lesson %2: %3</source>
        <translation>%1, урок %2: %3</translation>
    </message>
</context>
<context>
    <name>dayloom::SettingsDialog</name>
    <message>
        <source>the “Weekday” color</source>
        <translation>цвет «День недели»</translation>
    </message>
    <message>
        <source>the “Outline” color</source>
        <translation>цвет «Цвет обводки»</translation>
    </message>
    <message>
        <source>the “Week No.” color</source>
        <translation>цвет «№ Недели»</translation>
    </message>
    <message>
        <source>the “Today/tomorrow” color</source>
        <translation>цвет «Сегодня/завтра»</translation>
    </message>
    <message>
        <source>the “Timetable” color</source>
        <translation>цвет «Расписание»</translation>
    </message>
    <message>
        <source>the “Until the end...” color</source>
        <translation>цвет «До окончания...»</translation>
    </message>
    <message>
        <source>refresh interval</source>
        <translation>интервал обновления</translation>
    </message>
    <message>
        <source>week</source>
        <translation>неделя</translation>
    </message>
    <message>
        <source>opacity</source>
        <translation>прозрачность</translation>
    </message>
    <message>
        <source>show on weekends</source>
        <translation>отображать на выходных</translation>
    </message>
    <message>
        <source>autostart</source>
        <translation>автозапуск</translation>
    </message>
    <message>
        <source>position X</source>
        <translation>позиция X</translation>
    </message>
    <message>
        <source>position Y</source>
        <translation>позиция Y</translation>
    </message>
    <message>
        <source>Settings not saved: the position field %1 is empty. Enter a number.</source>
        <translation>Настройки не сохранены: поле %1 позиции пустое. Впишите число.</translation>
    </message>
    <message>
        <source>Settings not saved: “%2” in the position field %1 is not a whole number.</source>
        <translation>Настройки не сохранены: в поле %1 позиции «%2» — не целое число.</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <source>Weekday</source>
        <translation>День недели</translation>
    </message>
    <message>
        <source>Outline</source>
        <translation>Цвет обводки</translation>
    </message>
    <message>
        <source>Week No.</source>
        <translation>№ Недели</translation>
    </message>
    <message>
        <source>Today/tomorrow</source>
        <translation>Сегодня/завтра</translation>
    </message>
    <message>
        <source>Timetable</source>
        <translation>Расписание</translation>
    </message>
    <message>
        <source>&quot;Until the end...&quot;</source>
        <translation>&quot;До окончания...&quot;</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Прозрачность</translation>
    </message>
    <message>
        <source>Show on weekends</source>
        <translation>Отображать на выходных</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Да</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Нет</translation>
    </message>
    <message>
        <source>Week</source>
        <translation>Неделя</translation>
    </message>
    <message>
        <source>First</source>
        <translation>Первая</translation>
    </message>
    <message>
        <source>Second</source>
        <translation>Вторая</translation>
    </message>
    <message>
        <source>kkk</source>
        <extracomment>Shown only until the settings are read; the letters mean nothing.</extracomment>
        <translation>ккк</translation>
    </message>
    <message>
        <source>Sec.</source>
        <translation>Сек.</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Позиция</translation>
    </message>
    <message>
        <source>Autostart</source>
        <translation>Автозапуск</translation>
    </message>
    <message>
        <source>save</source>
        <translation>save</translation>
    </message>
    <message>
        <source>load</source>
        <translation>load</translation>
    </message>
    <message>
        <source>Refresh interval, seconds</source>
        <translation>Интервал обновления, сек.</translation>
    </message>
    <message>
        <source>Position X</source>
        <translation>Позиция X</translation>
    </message>
    <message>
        <source>Position Y</source>
        <translation>Позиция Y</translation>
    </message>
    <message>
        <source>Refresh
interval
(advised &gt;100)</source>
        <translation>Интервал
обновления
(Реком.&gt;100)</translation>
    </message>
    <message>
        <source>Saved, but autostart is not available on this system.</source>
        <translation>Сохранено, но автозапуск на этой системе недоступен.</translation>
    </message>
    <message>
        <source>Saved. Kept as in the file, because it changed there after your edit: %1.</source>
        <translation>Сохранено. Оставлено как в файле, потому что там изменилось после вашей правки: %1.</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Цвет</translation>
    </message>
</context>
<context>
    <name>dayloom::SkinnedDialog</name>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
</context>
<context>
    <name>dayloom::TimetableExchange</name>
    <message>
        <source>CSES timetable (*.yaml *.yml)</source>
        <translation>Расписание CSES (*.yaml *.yml)</translation>
    </message>
    <message>
        <source>iCalendar calendar (*.ics)</source>
        <translation>Календарь iCalendar (*.ics)</translation>
    </message>
    <message>
        <source>Import timetable</source>
        <translation>Импорт расписания</translation>
    </message>
    <message>
        <source>Timetable</source>
        <translation>Расписание</translation>
    </message>
    <message>
        <source>Export timetable</source>
        <translation>Экспорт расписания</translation>
    </message>
    <message>
        <source>Timetable.yaml</source>
        <comment>the file name offered</comment>
        <translation>Расписание.yaml</translation>
    </message>
    <message>
        <source>The widget holds four lessons a day, and the file has more: %1.

Take the first four lessons of these days?</source>
        <translation>В виджете четыре урока в день, а в файле больше: %1.

Взять первые четыре урока этих дней?</translation>
    </message>
    <message>
        <source>Timetable not loaded: nothing was changed.</source>
        <translation>Расписание не загружено: ничего не изменено.</translation>
    </message>
    <message>
        <source>The lessons of both weeks and the bell times will be replaced by the file&apos;s timetable (the week captions stay). Continue?</source>
        <translation>Уроки обеих недель и время звонков заменятся расписанием из файла (надписи недель останутся). Продолжить?</translation>
    </message>
    <message>
        <source>Timetable loaded.</source>
        <translation>Расписание загружено.</translation>
    </message>
    <message>
        <source>Timetable loaded.

%1</source>
        <translation>Расписание загружено.

%1</translation>
    </message>
    <message>
        <source>Timetable not loaded, nothing was changed.

%1</source>
        <translation>Расписание не загружено, ничего не изменено.

%1</translation>
    </message>
    <message>
        <source>Timetable not saved.

%1</source>
        <translation>Расписание не сохранено.

%1</translation>
    </message>
</context>
<context>
    <name>dayloom::UnsavedChanges</name>
    <message>
        <source>The window “%1” has unsaved changes. Save them before quitting?</source>
        <translation>В окне «%1» есть несохранённые изменения. Сохранить их перед выходом?</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Don&apos;t save</source>
        <translation>Не сохранять</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>dayloom::UpDownArrows</name>
    <message>
        <source>Increase</source>
        <translation>Больше</translation>
    </message>
    <message>
        <source>Decrease</source>
        <translation>Меньше</translation>
    </message>
</context>
<context>
    <name>dialog_preview</name>
    <message>
        <source>Timetable</source>
        <translation>Расписание</translation>
    </message>
</context>
</TS>
