<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>InstallJournal</name>
    <message>
        <source>%1: not a folder an install makes</source>
        <translation>%1: не папка, которую создаёт установка</translation>
    </message>
    <message>
        <source>%1: not a folder an install removes</source>
        <translation>%1: не папка, которую удаляет установка</translation>
    </message>
    <message>
        <source>%1: not a file an install writes</source>
        <translation>%1: не файл, который записывает установка</translation>
    </message>
    <message>
        <source>%1: the student&apos;s file is never removed</source>
        <translation>%1: файл ученика никогда не удаляется</translation>
    </message>
    <message>
        <source>%1: not a backup name of the installer</source>
        <translation>%1: не имя резервной копии программы установки</translation>
    </message>
    <message>
        <source>%1: named twice</source>
        <translation>%1: указан дважды</translation>
    </message>
    <message>
        <source>%1: not a staged name of the installer</source>
        <translation>%1: не имя подготовленного файла программы установки</translation>
    </message>
    <message>
        <source>%1: the student&apos;s file is never replaced</source>
        <translation>%1: файл ученика никогда не заменяется</translation>
    </message>
    <message>
        <source>not an install journal of this installer</source>
        <translation>не журнал установки этой программы</translation>
    </message>
    <message>
        <source>unknown state</source>
        <translation>неизвестное состояние</translation>
    </message>
    <message>
        <source>line %1 is damaged</source>
        <translation>строка %1 повреждена</translation>
    </message>
    <message>
        <source>a symbolic link, not a journal</source>
        <translation>символическая ссылка, а не журнал</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>не обычный файл</translation>
    </message>
    <message>
        <source>longer than %1 bytes</source>
        <translation>длиннее %1 байт</translation>
    </message>
</context>
<context>
    <name>InstallPlan</name>
    <message>
        <source>the name is taken by the updater</source>
        <translation>имя занято программой обновления</translation>
    </message>
    <message>
        <source>not a folder</source>
        <translation>не папка</translation>
    </message>
    <message>
        <source>a file stands where a folder goes</source>
        <translation>на месте папки стоит файл</translation>
    </message>
    <message>
        <source>a folder stands where a file goes</source>
        <translation>на месте файла стоит папка</translation>
    </message>
    <message>
        <source>could not choose names for the temporary files</source>
        <translation>не удалось выбрать имена временных файлов</translation>
    </message>
</context>
<context>
    <name>InstallRecovery</name>
    <message>
        <source>%1%2: %3; left alone</source>
        <translation>%1%2: %3; оставлен как есть</translation>
    </message>
    <message>
        <source>an interrupted install was finished</source>
        <translation>прерванная установка завершена</translation>
    </message>
    <message>
        <source>an interrupted install was undone (%1)</source>
        <translation>прерванная установка отменена (%1)</translation>
    </message>
    <message>
        <source>an interrupted install was undone</source>
        <translation>прерванная установка отменена</translation>
    </message>
</context>
<context>
    <name>InstallTransaction</name>
    <message>
        <source>too many files in the archive</source>
        <translation>слишком много файлов в архиве</translation>
    </message>
    <message>
        <source>not a file</source>
        <translation>не файл</translation>
    </message>
    <message>
        <source>a link leads out of the program folder</source>
        <translation>ссылка ведёт за пределы папки программы</translation>
    </message>
    <message>
        <source>a folder stands where a file goes</source>
        <translation>на месте файла стоит папка</translation>
    </message>
    <message>
        <source>the old files could not be put back and are kept as: %1</source>
        <translation>старые файлы не удалось вернуть на место, они сохранены как: %1</translation>
    </message>
</context>
<context>
    <name>ReleaseInstaller</name>
    <message>
        <source>an install is already running in the program folder</source>
        <translation>в папке программы уже идёт установка</translation>
    </message>
    <message>
        <source>%1%2: the journal of an interrupted install was not accepted (%3). It is left as it is; check the program files and delete it to install the update</source>
        <translation>%1%2: журнал прерванной установки не принят (%3). Он оставлен как есть; проверьте файлы программы и удалите его, чтобы установить обновление</translation>
    </message>
</context>
<context>
    <name>SystemErrorText</name>
    <message>
        <source>no such file or folder</source>
        <translation>нет такого файла или папки</translation>
    </message>
    <message>
        <source>not allowed: the folder or file may not be written by you</source>
        <translation>нет доступа: у вас нет права записи в эту папку или файл</translation>
    </message>
    <message>
        <source>the folder is read-only</source>
        <translation>папка только для чтения</translation>
    </message>
    <message>
        <source>the disk is full</source>
        <translation>диск заполнен</translation>
    </message>
    <message>
        <source>the file is too large</source>
        <translation>файл слишком большой</translation>
    </message>
    <message>
        <source>a file stands where a folder should be</source>
        <translation>файл стоит там, где должна быть папка</translation>
    </message>
    <message>
        <source>a folder stands where a file should be</source>
        <translation>папка стоит там, где должен быть файл</translation>
    </message>
    <message>
        <source>a symbolic link stands in the way, or the folders are nested too deep</source>
        <translation>на пути символическая ссылка, или папки вложены слишком глубоко</translation>
    </message>
    <message>
        <source>something of that name is there already</source>
        <translation>там уже есть что-то с таким именем</translation>
    </message>
    <message>
        <source>the folder is not empty</source>
        <translation>папка не пуста</translation>
    </message>
    <message>
        <source>the file is in use</source>
        <translation>файл занят</translation>
    </message>
    <message>
        <source>the name is too long</source>
        <translation>слишком длинное имя</translation>
    </message>
    <message>
        <source>too many files are open</source>
        <translation>открыто слишком много файлов</translation>
    </message>
    <message>
        <source>the file is on another disk</source>
        <translation>файл на другом диске</translation>
    </message>
    <message>
        <source>the disk could not be read or written</source>
        <translation>ошибка чтения или записи диска</translation>
    </message>
    <message>
        <source>system error %1 (%2)</source>
        <translation>системная ошибка %1 (%2)</translation>
    </message>
</context>
<context>
    <name>Unpack</name>
    <message>
        <source>No file %1</source>
        <translation>Нет Файла %1</translation>
    </message>
    <message>
        <source>Unpacking error, code %1
<byte value="xd"/>File: %2</source>
        <translation>Ошибка распаковки Код:%1
<byte value="xd"/>Файл:%2</translation>
    </message>
    <message>
        <source>Unpacking error, file not written: %1 and %2 more
<byte value="xd"/>File: %3</source>
        <translation>Ошибка распаковки Не записан файл:%1 и ещё %2
<byte value="xd"/>Файл:%3</translation>
    </message>
    <message>
        <source>Unpacking error, file not written: %1
<byte value="xd"/>File: %2</source>
        <translation>Ошибка распаковки Не записан файл:%1
<byte value="xd"/>Файл:%2</translation>
    </message>
</context>
<context>
    <name>UpdaterMessage</name>
    <message>
        <source>No connection to the server</source>
        <translation>Нет связи с сервером</translation>
    </message>
    <message>
        <source>The server answered %1</source>
        <translation>Сервер ответил %1</translation>
    </message>
    <message>
        <source>The server&apos;s answer is too large</source>
        <translation>Ответ сервера слишком велик</translation>
    </message>
    <message>
        <source>The server&apos;s answer headers are too large</source>
        <translation>Заголовки ответа сервера слишком велики</translation>
    </message>
    <message>
        <source>The server answers too slowly</source>
        <translation>Сервер отвечает слишком медленно</translation>
    </message>
    <message>
        <source>The program folder is not writable</source>
        <translation>Папка программы закрыта для записи</translation>
    </message>
    <message>
        <source>The disk is full</source>
        <translation>На диске нет места</translation>
    </message>
    <message>
        <source>Could not write the file</source>
        <translation>Не удалось записать файл</translation>
    </message>
    <message>
        <source>The download was interrupted</source>
        <translation>Загрузка прервана</translation>
    </message>
    <message>
        <source>The download failed</source>
        <translation>Загрузка не удалась</translation>
    </message>
    <message>
        <source>The update is not signed</source>
        <translation>Обновление не подписано</translation>
    </message>
    <message>
        <source>The update&apos;s signature is wrong</source>
        <translation>Подпись обновления неверна</translation>
    </message>
    <message>
        <source>No key to check the signature</source>
        <translation>Нет ключа для проверки подписи</translation>
    </message>
    <message>
        <source>The signature key is damaged</source>
        <translation>Ключ проверки подписи повреждён</translation>
    </message>
    <message>
        <source>The server&apos;s data has expired</source>
        <translation>Данные сервера устарели</translation>
    </message>
    <message>
        <source>The server&apos;s version is not newer</source>
        <translation>На сервере версия не новее установленной</translation>
    </message>
    <message>
        <source>The archive does not match the signature</source>
        <translation>Архив не совпадает с подписью</translation>
    </message>
    <message>
        <source>The update archive is missing</source>
        <translation>Архив обновления не найден</translation>
    </message>
    <message>
        <source>The update is not verified</source>
        <translation>Обновление не проверено</translation>
    </message>
    <message>
        <source>%1 MiB</source>
        <translation>%1 МиБ</translation>
    </message>
    <message>
        <source>%1 KiB</source>
        <translation>%1 КиБ</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 байт</translation>
    </message>
    <message>
        <source>the archive is larger than the allowed %1</source>
        <translation>архив больше допустимых %1</translation>
    </message>
    <message>
        <source>no connection to the server, or the download broke off</source>
        <translation>нет связи с сервером или загрузка прервалась</translation>
    </message>
    <message>
        <source>Could not download the update: %1. Nothing was installed.</source>
        <translation>Не удалось загрузить обновление: %1. Ничего не установлено.</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>Отменено</translation>
    </message>
    <message>
        <source>The program folder is read-only: %1 was not saved</source>
        <translation>Папка программы только для чтения: %1 не сохранён</translation>
    </message>
</context>
<context>
    <name>bell_times_preview</name>
    <message>
        <source>Timetable</source>
        <translation>Расписание</translation>
    </message>
</context>
<context>
    <name>dayloom-timetable</name>
    <message>
        <source>Restored: change %1</source>
        <translation>Восстановлено: изменение %1</translation>
    </message>
    <message>
        <source>The class timetable has not changed.</source>
        <translation>Расписание класса не изменилось.</translation>
    </message>
    <message>
        <source>No class timetable is followed.</source>
        <translation>Подписки на расписание класса нет.</translation>
    </message>
    <message>
        <source>No class timetable waits for a choice.</source>
        <translation>Нет расписания класса, ждущего решения.</translation>
    </message>
    <message>
        <source>usage: dayloom-timetable export-cses FOLDER FILE [--cses-version 1|2]
       dayloom-timetable import-cses FILE FOLDER [--keep-first-four] [--clear-other-days]
       dayloom-timetable export-ics FOLDER FILE
       dayloom-timetable history FOLDER
       dayloom-timetable restore FOLDER N
       dayloom-timetable subscribe FOLDER URL
       dayloom-timetable unsubscribe FOLDER
       dayloom-timetable fetch [--background] FOLDER
       dayloom-timetable subscription FOLDER
       dayloom-timetable take FOLDER
       dayloom-timetable keep FOLDER</source>
        <translation>usage: dayloom-timetable export-cses FOLDER FILE [--cses-version 1|2]
       dayloom-timetable import-cses FILE FOLDER [--keep-first-four] [--clear-other-days]
       dayloom-timetable export-ics FOLDER FILE
       dayloom-timetable history FOLDER
       dayloom-timetable restore FOLDER N
       dayloom-timetable subscribe FOLDER URL
       dayloom-timetable unsubscribe FOLDER
       dayloom-timetable fetch [--background] FOLDER
       dayloom-timetable subscription FOLDER
       dayloom-timetable take FOLDER
       dayloom-timetable keep FOLDER</translation>
    </message>
</context>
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
    <name>dayloom::BellTimesDialog</name>
    <message>
        <source>, line %1</source>
        <translation>, строка %1</translation>
    </message>
    <message>
        <source>reminder</source>
        <translation>напоминание</translation>
    </message>
    <message>
        <source>alternating weeks</source>
        <translation>чередование недель</translation>
    </message>
    <message>
        <source>start of lesson %1</source>
        <translation>начало урока %1</translation>
    </message>
    <message>
        <source>end of lesson %1</source>
        <translation>конец урока %1</translation>
    </message>
    <message>
        <source>Lesson %1 ends before it starts</source>
        <translation>Урок %1 кончается раньше, чем начинается</translation>
    </message>
    <message>
        <source>Lesson %1 ends the same minute it starts</source>
        <translation>Урок %1 кончается в ту же минуту, когда начинается</translation>
    </message>
    <message>
        <source>Lesson %1 starts before lesson %2 ends</source>
        <translation>Урок %1 начинается раньше, чем кончается урок %2</translation>
    </message>
    <message>
        <source>Bell times</source>
        <translation>Звонки</translation>
    </message>
    <message>
        <source>Start of lesson %1</source>
        <translation>Начало урока %1</translation>
    </message>
    <message>
        <source>End of lesson %1</source>
        <translation>Конец урока %1</translation>
    </message>
    <message>
        <source>Weeks alternate</source>
        <translation>Недели чередуются сами</translation>
    </message>
    <message>
        <source>Remind</source>
        <translation>Напоминать за</translation>
    </message>
    <message>
        <source>Remind, minutes before</source>
        <translation>Напоминать за, минут</translation>
    </message>
    <message>
        <source>0 — no reminder</source>
        <translation>0 — не напоминать</translation>
    </message>
    <message>
        <source>min before</source>
        <translation>мин</translation>
    </message>
    <message>
        <source>Usual times</source>
        <translation>Обычные времена</translation>
    </message>
    <message>
        <source>Export to calendar…</source>
        <translation>Экспорт в календарь…</translation>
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
        <source>School year…</source>
        <translation>Учебный год…</translation>
    </message>
    <message>
        <source>Saving will replace “zvonki.dat” with the times shown above.</source>
        <translation>Сохранение заменит «zvonki.dat» временами, показанными выше.</translation>
    </message>
    <message>
        <source>Could not read “zvonki.dat”%1. Saving leaves it alone: mend the file and press “load”, or start over with “Usual times”.</source>
        <translation>Не прочитан «zvonki.dat»%1. Сохранение его не тронет: исправьте файл и нажмите «load» или начните с кнопки «Обычные времена».</translation>
    </message>
    <message>
        <source>Could not read “nedelya.dat”%1. Saving leaves it as it is while the box is untouched.</source>
        <translation>Не прочитан «nedelya.dat»%1. Пока галочка не тронута, сохранение его не изменит.</translation>
    </message>
    <message>
        <source>%1: the start time of lesson %2 is not filled in.</source>
        <translation>%1: у урока %2 не заполнено время начала.</translation>
    </message>
    <message>
        <source>%1: the end time of lesson %2 is not filled in.</source>
        <translation>%1: у урока %2 не заполнено время конца.</translation>
    </message>
    <message>
        <source>Bell times not saved</source>
        <translation>Звонки не сохранены</translation>
    </message>
    <message>
        <source>Bell times not saved: %1.</source>
        <translation>Звонки не сохранены: %1.</translation>
    </message>
    <message>
        <source>Bell times not saved: “nedelya.dat” holds holidays, make-up days or other weeks. Remove them in the “School year” window, then switch off alternating weeks.</source>
        <translation>Звонки не сохранены: в «nedelya.dat» записаны каникулы, переносы или другие недели. Удалите их в окне «Учебный год», потом выключите чередование недель.</translation>
    </message>
    <message>
        <source>Saved. Kept as the file has it, because it changed there after your edit: %1.</source>
        <translation>Сохранено. Оставлено как в файле, потому что там изменилось после вашей правки: %1.</translation>
    </message>
    <message>
        <source>Export to calendar</source>
        <translation>Экспорт в календарь</translation>
    </message>
    <message>
        <source>Timetable.ics</source>
        <translation>Расписание.ics</translation>
    </message>
    <message>
        <source>iCalendar calendar (*.ics)</source>
        <translation>Календарь iCalendar (*.ics)</translation>
    </message>
    <message>
        <source>Calendar not written: the bell times of “zvonki.dat” were not read. Mend the file or start over with “Usual times”.</source>
        <translation>Календарь не записан: звонки из «zvonki.dat» не прочитаны. Исправьте файл или начните с кнопки «Обычные времена».</translation>
    </message>
    <message>
        <source>Calendar not written</source>
        <translation>Календарь не записан</translation>
    </message>
    <message>
        <source>Calendar not written: %1.</source>
        <translation>Календарь не записан: %1.</translation>
    </message>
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
        <source>%1: own times</source>
        <translation>%1: свои времена</translation>
    </message>
    <message>
        <source>the times of lesson %1 are missing</source>
        <translation>нет времени урока %1</translation>
    </message>
    <message>
        <source>Times of</source>
        <translation>Время звонков</translation>
    </message>
    <message>
        <source>Own times</source>
        <translation>Свои времена</translation>
    </message>
    <message>
        <source>This day rings at times of its own; otherwise at the usual times</source>
        <translation>В этот день звонки в своё время; иначе — в обычное</translation>
    </message>
    <message>
        <source>Day not switched</source>
        <translation>День не переключён</translation>
    </message>
    <message>
        <source>Bell times: saved</source>
        <translation>Звонки: сохранено</translation>
    </message>
    <message>
        <source>Bell times not saved: there is nowhere to keep the week, “opt.dat” cannot be read.
%1</source>
        <translation>Звонки не сохранены: неделю некуда записать, «opt.dat» не читается.
%1</translation>
    </message>
    <message>
        <source>Bell times not saved: “nedelya.dat” cannot be read, and this change would replace it.
%1
The form of every line is in docs/school-year.md; to start the school year from scratch, remove the file and save again.</source>
        <translation>Звонки не сохранены: «nedelya.dat» не читается, а это изменение заменило бы его.
%1
Вид каждой строки описан в docs/school-year.md; чтобы начать учебный год заново, удалите файл и сохраните ещё раз.</translation>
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
    <name>dayloom::Change</name>
    <message>
        <source>Nothing was saved: the history of changes cannot be written in %1 (%2). Make the folder writable or free some space, then save again.</source>
        <translation>Ничего не сохранено: историю изменений не удаётся записать в %1 (%2). Откройте папку для записи или освободите место на диске и сохраните ещё раз.</translation>
    </message>
    <message>
        <source>Nothing was changed.</source>
        <translation>Ничего не изменено.</translation>
    </message>
    <message>
        <source>These files could not be put back: %1. Their earlier versions are kept in %2.</source>
        <translation>Эти файлы не удалось вернуть: %1. Их прежние версии лежат в %2.</translation>
    </message>
    <message>
        <source>Nothing was changed: %1 put back as before.</source>
        <translation>Ничего не изменено: %1 — возвращено как было.</translation>
    </message>
</context>
<context>
    <name>dayloom::ChangeHistory</name>
    <message>
        <source>The copy %1 in the history cannot be read: %2.</source>
        <translation>Копию %1 в истории не удаётся прочитать: %2.</translation>
    </message>
    <message>
        <source>Restored: as before change %1 (%2)</source>
        <translation>Восстановлено: как до изменения %1 (%2)</translation>
    </message>
    <message>
        <source>There is no change %1 in the history.</source>
        <translation>В истории нет изменения %1.</translation>
    </message>
    <message>
        <source>The history of changes cannot be written in %1: %2.</source>
        <translation>Историю изменений не удаётся записать в %1: %2.</translation>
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
        <source>“%1”</source>
        <translation>«%1»</translation>
    </message>
    <message>
        <source>The cycle has no spans: its school days are taken first, then its rest days</source>
        <translation>В цикле нет spans: сначала взяты учебные дни, затем дни отдыха</translation>
    </message>
    <message>
        <source>Weekdays written as names (mon, Tuesday) read as the days they name</source>
        <translation>Дни недели, записанные названиями (mon, Tuesday), прочитаны как эти дни</translation>
    </message>
    <message>
        <source>Schedules for several days read as one schedule for each of them</source>
        <translation>Расписания на несколько дней прочитаны как расписание на каждый из них</translation>
    </message>
    <message>
        <source>Schedules without weeks taken for both weeks</source>
        <translation>Расписания без weeks взяты для обеих недель</translation>
    </message>
    <message>
        <source>Times without seconds (8:00) read as hours and minutes</source>
        <translation>Время без секунд (8:00) прочитано как часы и минуты</translation>
    </message>
    <message>
        <source>Times written as seconds since midnight (30600) read as clock times (08:30)</source>
        <translation>Время, записанное секундами от полуночи (30600), прочитано как время суток (08:30)</translation>
    </message>
    <message>
        <source>Seconds of the times dropped: the bells ring on whole minutes</source>
        <translation>Секунды времени отброшены: звонки звенят в целые минуты</translation>
    </message>
    <message>
        <source>Names written as numbers or other values taken as written: %1</source>
        <translation>Названия, записанные числами или другими значениями, взяты как написаны: %1</translation>
    </message>
    <message>
        <source>Empty (null) teachers, rooms and short names left out</source>
        <translation>Пустые (null) учителя, кабинеты и краткие названия пропущены</translation>
    </message>
    <message>
        <source>Subjects listed twice taken once: %1</source>
        <translation>Предметы, указанные дважды, взяты один раз: %1</translation>
    </message>
    <message>
        <source>Subjects not in the list of subjects taken as written: %1</source>
        <translation>Предметы, которых нет в списке предметов, взяты как написаны: %1</translation>
    </message>
    <message>
        <source>Keys this program does not use left out: %1</source>
        <translation>Ключи, которые программа не использует, пропущены: %1</translation>
    </message>
    <message>
        <source>Several schedules for one day merged in the order of their times: %1</source>
        <translation>Несколько расписаний на один день объединены по порядку времени: %1</translation>
    </message>
    <message>
        <source>expected the keys name, description, cycle</source>
        <translation>ожидаются ключи name, description, cycle</translation>
    </message>
    <message>
        <source>expected the keys work_count, rest_count, spans</source>
        <translation>ожидаются ключи work_count, rest_count, spans</translation>
    </message>
    <message>
        <source>expected a number of days</source>
        <translation>ожидается число дней</translation>
    </message>
    <message>
        <source>a cycle of %1 days cannot be laid onto two alternating weeks: it takes 7 days (one week) or 14 days (two weeks)</source>
        <translation>цикл из %1 дн. не разложить на две чередующиеся недели: нужно 7 дней (одна неделя) или 14 дней (две недели)</translation>
    </message>
    <message>
        <source>expected a list of spans</source>
        <translation>ожидается список spans</translation>
    </message>
    <message>
        <source>expected a span with the keys activity and count</source>
        <translation>ожидается span с ключами activity и count</translation>
    </message>
    <message>
        <source>“%1”: expected work or rest</source>
        <translation>«%1»: ожидается work или rest</translation>
    </message>
    <message>
        <source>the spans give %1 school days and %2 rest days, but work_count and rest_count say %3 and %4</source>
        <translation>по spans учебных дней %1 и дней отдыха %2, а work_count и rest_count говорят %3 и %4</translation>
    </message>
    <message>
        <source>no key spans, and no work_count and rest_count to make them of</source>
        <translation>нет ключа spans, и нет work_count и rest_count, чтобы его составить</translation>
    </message>
    <message>
        <source>version %1 is not supported, 1 or 2 is needed</source>
        <translation>версия %1 не поддерживается, нужна 1 или 2</translation>
    </message>
    <message>
        <source>expected a day or a list of days</source>
        <translation>ожидается день или список дней</translation>
    </message>
    <message>
        <source>“%1” is not a school day of the cycle (1 … %2)</source>
        <translation>«%1» — не учебный день цикла (1 … %2)</translation>
    </message>
    <message>
        <source>%1, %2: %3</source>
        <translation>%1, %2: %3</translation>
    </message>
    <message>
        <source>%1 rings at other times in each week; its bell times are taken from schedule “%2”</source>
        <translation>%1: в каждую неделю звонки в другое время; время звонков взято из расписания «%2»</translation>
    </message>
    <message>
        <source>Lesson times differ from day to day: each weekday keeps its own bell times</source>
        <translation>Время уроков от дня к дню разное: у каждого дня недели своё время звонков</translation>
    </message>
    <message>
        <source>CSES import: %1</source>
        <translation>Импорт CSES: %1</translation>
    </message>
</context>
<context>
    <name>dayloom::CsesModule</name>
    <message>
        <source>CSES import and export need the file %1, which is missing. Unpack the program folder again.</source>
        <translation>Для импорта и экспорта CSES нужен файл %1, а его нет. Распакуйте папку программы заново.</translation>
    </message>
    <message>
        <source>CSES import and export cannot be loaded: %1</source>
        <translation>Не удалось загрузить импорт и экспорт CSES: %1</translation>
    </message>
    <message>
        <source>CSES import and export cannot be loaded: %1 belongs to another version of the program. Unpack the program folder again.</source>
        <translation>Не удалось загрузить импорт и экспорт CSES: %1 — от другой версии программы. Распакуйте папку программы заново.</translation>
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
    <name>dayloom::DesktopEntry</name>
    <message>
        <source>The autostart entry “%1” could not be removed. %2</source>
        <translation>Запись автозапуска «%1» не удалось удалить. %2</translation>
    </message>
    <message>
        <source>The name cannot be used there: check that its folder exists.</source>
        <translation>Такое имя там недопустимо: проверьте, что папка существует.</translation>
    </message>
    <message>
        <source>Access was refused: check that it is a file, not a folder, and that you may write to its folder.</source>
        <translation>Доступ запрещён: проверьте, что это файл, а не папка, и что у вас есть права на запись в папку.</translation>
    </message>
    <message>
        <source>The disk is full: free some space and try again.</source>
        <translation>Диск заполнен: освободите место и повторите попытку.</translation>
    </message>
    <message>
        <source>The system could not write it: check the disk and your rights to its folder.</source>
        <translation>Системе не удалось записать файл: проверьте диск и свои права на папку.</translation>
    </message>
    <message>
        <source>The autostart entry “%1” could not be written. %2</source>
        <translation>Запись автозапуска «%1» не удалось записать. %2</translation>
    </message>
    <message>
        <source>The launcher “%1” could not be written. %2</source>
        <translation>Ярлык запуска «%1» не удалось записать. %2</translation>
    </message>
    <message>
        <source>Its folder “%1” could not be made: check that the folders above it are folders you may write to.</source>
        <translation>Не удалось создать папку «%1»: проверьте, что всё на пути к ней — папки, в которые у вас есть права на запись.</translation>
    </message>
    <message>
        <source>Usage: dayloom-desktop-entry PROGRAM_FOLDER ENTRY_FILE [ICON]</source>
        <translation>Использование: dayloom-desktop-entry ПАПКА_ПРОГРАММЫ ФАЙЛ_ЯРЛЫКА [ЗНАЧОК]</translation>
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
    <name>dayloom::DialogParts</name>
    <message>
        <source>Save</source>
        <extracomment>What a screen reader says for the button captioned &quot;save&quot;</extracomment>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Load</source>
        <extracomment>What a screen reader says for the button captioned &quot;load&quot;</extracomment>
        <translation>Загрузить</translation>
    </message>
</context>
<context>
    <name>dayloom::ErrorExplanation</name>
    <message>
        <source>Dayloom could not read or write one of its files. Check the disk and your rights to the program folder, then try again.</source>
        <translation>Программе не удалось прочитать или записать один из своих файлов. Проверьте диск и свои права на папку программы и повторите.</translation>
    </message>
    <message>
        <source>The file “%1” was not found in the program folder. Put it back there (from a copy, or from the Dayloom release it came with) and try again.</source>
        <translation>Файл «%1» не найден в папке программы. Верните его туда (из копии или из выпуска Dayloom, с которым он пришёл) и повторите.</translation>
    </message>
    <message>
        <source>The name “%1” cannot be used in the program folder. Check that the folder still exists and that its path is not too long.</source>
        <translation>Имя «%1» нельзя использовать в папке программы. Проверьте, что папка ещё существует и путь к ней не слишком длинный.</translation>
    </message>
    <message>
        <source>Too many files are open at once, so “%1” could not be opened. Close some programs and try again.</source>
        <translation>Открыто слишком много файлов, поэтому «%1» не открылся. Закройте часть программ и повторите.</translation>
    </message>
    <message>
        <source>Access to “%1” in the program folder was refused. Check that it is a file, not a folder, and that you may read and write it and the program folder.</source>
        <translation>Доступ к «%1» в папке программы запрещён. Проверьте, что это файл, а не папка, и что у вас есть право читать и записывать его и папку программы.</translation>
    </message>
    <message>
        <source>The file “%1” ends before all its values. Put back a whole copy of it or add the missing values in a text editor.</source>
        <translation>Файл «%1» кончается раньше всех своих значений. Верните его целую копию или допишите недостающие значения в текстовом редакторе.</translation>
    </message>
    <message>
        <source>The disk is full, so “%1” could not be written. Free some space on the disk and try again.</source>
        <translation>Диск заполнен, поэтому «%1» не записан. Освободите место на диске и повторите.</translation>
    </message>
    <message>
        <source>The file “%1” holds something that is not a whole number. Open it in a text editor and correct the value: the file holds only whole numbers, separated by blanks.</source>
        <translation>В файле «%1» записано не целое число. Откройте его в текстовом редакторе и исправьте значение: в файле только целые числа через пробел.</translation>
    </message>
    <message>
        <source>The system could not read or write “%1”. Check the disk and your rights to the program folder, then try again.</source>
        <translation>Системе не удалось прочитать или записать «%1». Проверьте диск и свои права на папку программы и повторите.</translation>
    </message>
    <message>
        <source>The file “%1” could not be opened. Check that it is there and that you may read it.</source>
        <translation>Файл «%1» не открывается. Проверьте, что он на месте и что у вас есть право его читать.</translation>
    </message>
    <message>
        <source>Line %2 of the file “%1” is not written as the file needs it. Correct that line in a text editor and try again.</source>
        <translation>Строка %2 файла «%1» записана не так, как нужно файлу. Исправьте эту строку в текстовом редакторе и повторите.</translation>
    </message>
    <message>
        <source>The lesson table has fewer lines than the timetable needs.</source>
        <translation>В таблице уроков меньше строк, чем нужно расписанию.</translation>
    </message>
    <message>
        <source>The file “%1” has fewer lines than the timetable needs. Put back a whole copy of it or add the missing lines in a text editor.</source>
        <translation>В файле «%1» меньше строк, чем нужно расписанию. Верните его целую копию или допишите недостающие строки в текстовом редакторе.</translation>
    </message>
    <message>
        <source>Type a whole number, such as 120.</source>
        <translation>Введите целое число, например 120.</translation>
    </message>
    <message>
        <source>A picture the program needs is missing from it. Install Dayloom again.</source>
        <translation>В программе нет нужной ей картинки. Установите Dayloom заново.</translation>
    </message>
    <message>
        <source>The file “%1” has no week line: a Monday and its week, such as “2026-09-07 0”. Add one in a text editor, or delete the file and set the weeks again in “School year”.</source>
        <translation>В файле «%1» нет строки недели: понедельника и его недели, например «2026-09-07 0». Добавьте её в текстовом редакторе или удалите файл и задайте недели заново в окне «Учебный год».</translation>
    </message>
</context>
<context>
    <name>dayloom::HistoryDialog</name>
    <message>
        <source>History of changes</source>
        <translation>История изменений</translation>
    </message>
    <message>
        <source>Every save keeps your files as they were before it, for the last %1 changes, in the folder “history” of the program folder. Choose a change and press “Restore” to put its files back as they were before it. A restore is a change too: it can be undone the same way.</source>
        <translation>Каждое сохранение оставляет ваши файлы такими, какими они были до него, — для последних %1 изменений, в папке «history» папки программы. Выберите изменение и нажмите «Восстановить», чтобы вернуть его файлы в прежний вид. Восстановление — тоже изменение: его можно отменить так же.</translation>
    </message>
    <message>
        <source>Changes, newest first</source>
        <translation>Изменения, новые сверху</translation>
    </message>
    <message>
        <source>No.</source>
        <translation>№</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Время</translation>
    </message>
    <message>
        <source>What</source>
        <translation>Что</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Файлы</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Восстановить</translation>
    </message>
    <message>
        <source>No changes yet.</source>
        <translation>Изменений пока нет.</translation>
    </message>
    <message>
        <source>Change %1 is no longer in the history.</source>
        <translation>Изменения %1 в истории больше нет.</translation>
    </message>
    <message>
        <source>Restored: %1 as before change %2. To undo this, restore change %3.</source>
        <translation>Восстановлено: %1 — как до изменения %2. Чтобы отменить это, восстановите изменение %3.</translation>
    </message>
</context>
<context>
    <name>dayloom::IcsTimetable</name>
    <message>
        <source>This is not an iCalendar file.</source>
        <translation>Это не файл iCalendar.</translation>
    </message>
    <message>
        <source>The calendar has no lessons in the %1 weeks from %2 on.</source>
        <translation>В календаре нет занятий за %1 недель начиная с %2.</translation>
    </message>
    <message numerus="yes">
        <source>%n event(s) that do not recur were left out (moved lessons, exams, …).</source>
        <translation>
            <numerusform>Пропущено %n неповторяющееся событие (перенесённые занятия, экзамены…).</numerusform>
            <numerusform>Пропущено %n неповторяющихся события (перенесённые занятия, экзамены…).</numerusform>
            <numerusform>Пропущено %n неповторяющихся событий (перенесённые занятия, экзамены…).</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n event(s) on Sundays were left out.</source>
        <translation>
            <numerusform>Пропущено %n событие в воскресенье.</numerusform>
            <numerusform>Пропущено %n события в воскресенье.</numerusform>
            <numerusform>Пропущено %n событий в воскресенье.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n all-day event(s) were left out.</source>
        <translation>
            <numerusform>Пропущено %n событие на весь день.</numerusform>
            <numerusform>Пропущено %n события на весь день.</numerusform>
            <numerusform>Пропущено %n событий на весь день.</numerusform>
        </translation>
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
    <message>
        <source>Copy week 1 to week 2</source>
        <translation>Скопировать неделю 1 в неделю 2</translation>
    </message>
    <message>
        <source>Lessons: saved</source>
        <translation>Занятия: сохранено</translation>
    </message>
    <message>
        <source>Subscription…</source>
        <translation>Подписка…</translation>
    </message>
    <message>
        <source>CSES import: %1</source>
        <translation>Импорт CSES: %1</translation>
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
    <message>
        <source>Moods: saved</source>
        <translation>Смайлы: сохранено</translation>
    </message>
</context>
<context>
    <name>dayloom::Options</name>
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
    <name>dayloom::SchoolYearDialog</name>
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
        <translation>среду</translation>
    </message>
    <message>
        <source>Thursday</source>
        <translation>четверг</translation>
    </message>
    <message>
        <source>Friday</source>
        <translation>пятницу</translation>
    </message>
    <message>
        <source>Saturday</source>
        <translation>субботу</translation>
    </message>
    <message>
        <source>School year</source>
        <translation>Учебный год</translation>
    </message>
    <message>
        <source>Weeks: which week runs from which Monday</source>
        <translation>Недели: с какого понедельника какая неделя</translation>
    </message>
    <message>
        <source>Weeks</source>
        <translation>Недели</translation>
    </message>
    <message>
        <source>From the week of</source>
        <translation>С недели</translation>
    </message>
    <message>
        <source>Which week</source>
        <translation>Какая неделя</translation>
    </message>
    <message>
        <source>first week</source>
        <translation>первая неделя</translation>
    </message>
    <message>
        <source>second week</source>
        <translation>вторая неделя</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Добавить</translation>
    </message>
    <message>
        <source>Add the week</source>
        <translation>Добавить неделю</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Remove the week</source>
        <translation>Удалить неделю</translation>
    </message>
    <message>
        <source>Holidays</source>
        <translation>Каникулы</translation>
    </message>
    <message>
        <source>from</source>
        <translation>с</translation>
    </message>
    <message>
        <source>Holidays from</source>
        <translation>Каникулы с</translation>
    </message>
    <message>
        <source>to</source>
        <translation>по</translation>
    </message>
    <message>
        <source>Holidays to</source>
        <translation>Каникулы по</translation>
    </message>
    <message>
        <source>Add the holidays</source>
        <translation>Добавить каникулы</translation>
    </message>
    <message>
        <source>Remove the holidays</source>
        <translation>Удалить каникулы</translation>
    </message>
    <message>
        <source>Make-up days: a day runs on the timetable of another</source>
        <translation>Переносы: день идёт по расписанию другого дня</translation>
    </message>
    <message>
        <source>Make-up days</source>
        <translation>Переносы</translation>
    </message>
    <message>
        <source>Make-up day</source>
        <translation>День переноса</translation>
    </message>
    <message>
        <source>runs like</source>
        <translation>учимся как в</translation>
    </message>
    <message>
        <source>Runs like</source>
        <translation>Учимся как в</translation>
    </message>
    <message>
        <source>Add the make-up day</source>
        <translation>Добавить перенос</translation>
    </message>
    <message>
        <source>Remove the make-up day</source>
        <translation>Удалить перенос</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>Could not read “nedelya.dat”, so it will not be saved over. Mend it and open the window again.
</source>
        <translation>Файл «nedelya.dat» не прочитан, поэтому он не будет перезаписан. Исправьте его и откройте окно снова.
</translation>
    </message>
    <message>
        <source>from %1 — %2</source>
        <translation>с %1 — %2</translation>
    </message>
    <message>
        <source>%1 to %2</source>
        <translation>с %1 по %2</translation>
    </message>
    <message>
        <source>%1 — runs like %2</source>
        <translation>%1 — как в %2</translation>
    </message>
    <message>
        <source>These holidays overlap the holidays from %1 to %2.</source>
        <translation>Эти каникулы заходят на каникулы с %1 по %2.</translation>
    </message>
    <message>
        <source>%1 already has a make-up day: remove it to set another.</source>
        <translation>На %1 перенос уже есть: удалите его, чтобы задать другой.</translation>
    </message>
    <message>
        <source>Add at least one week: from which Monday the first or the second week runs.</source>
        <translation>Укажите хотя бы одну неделю: с какого понедельника идёт первая или вторая неделя.</translation>
    </message>
    <message>
        <source>School year not saved: “nedelya.dat” changed while the window was open. Open the window again.</source>
        <translation>Учебный год не сохранён: «nedelya.dat» изменился, пока окно было открыто. Откройте окно снова.</translation>
    </message>
    <message>
        <source>Could not save the school year: %1</source>
        <translation>Не удалось сохранить учебный год: %1</translation>
    </message>
    <message>
        <source>School year: saved</source>
        <translation>Учебный год: сохранено</translation>
    </message>
    <message>
        <source>“%1”: “%2” is not a date between %3 and %4. Type it as %5, or pick it in the calendar.</source>
        <translation>«%1»: «%2» — не дата от %3 до %4. Введите её в виде %5 или выберите в календаре.</translation>
    </message>
    <message>
        <source>The holidays end (%1) before they start (%2): “%3” must not be before “%4”.</source>
        <translation>Каникулы кончаются (%1) раньше, чем начинаются (%2): «%3» не может быть раньше «%4».</translation>
    </message>
    <message>
        <source>The holidays from %1 to %2 overlap the holidays from %3 to %4.</source>
        <translation>Каникулы с %1 по %2 пересекаются с каникулами с %3 по %4.</translation>
    </message>
    <message>
        <source>“nedelya.dat” is kept as it is; remove the holidays that are wrong here and save, or mend the file.</source>
        <translation>Файл «nedelya.dat» оставлен как есть: удалите здесь лишние каникулы и сохраните или исправьте файл.</translation>
    </message>
</context>
<context>
    <name>dayloom::SettingsDialog</name>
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
    <message>
        <source>Settings: saved</source>
        <translation>Настройки: сохранено</translation>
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
    <name>dayloom::Subscription</name>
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
        <source>first week</source>
        <translation>первая неделя</translation>
    </message>
    <message>
        <source>second week</source>
        <translation>вторая неделя</translation>
    </message>
    <message>
        <source>%1, %2: %3 → %4</source>
        <extracomment>&quot;Friday, second week: Chemistry → Physics&quot;</extracomment>
        <translation>%1, %2: %3 → %4</translation>
    </message>
    <message>
        <source>The bell times change</source>
        <translation>Меняется время звонков</translation>
    </message>
    <message>
        <source>The bell times change: %1</source>
        <translation>Меняется время звонков: %1</translation>
    </message>
    <message numerus="yes">
        <source>…and %n more</source>
        <translation>
            <numerusform>…и ещё %n</numerusform>
            <numerusform>…и ещё %n</numerusform>
            <numerusform>…и ещё %n</numerusform>
        </translation>
    </message>
    <message>
        <source>Subscription: %1</source>
        <translation>Подписка: %1</translation>
    </message>
    <message>
        <source>“%1” is not an address of a file on the web: it must start with https://</source>
        <translation>«%1» — не адрес файла в сети: адрес должен начинаться с https://</translation>
    </message>
    <message>
        <source>The address must not hold a user name or password.</source>
        <translation>В адресе не должно быть имени пользователя или пароля.</translation>
    </message>
    <message>
        <source>Only a server of the local network may be reached by http://; use https:// for “%1”.</source>
        <translation>По http:// можно обращаться только к серверу локальной сети; для «%1» укажите https://.</translation>
    </message>
</context>
<context>
    <name>dayloom::SubscriptionDialog</name>
    <message>
        <source>Class timetable subscription</source>
        <translation>Подписка на расписание класса</translation>
    </message>
    <message>
        <source>The address of the class&apos;s timetable (a CSES or iCalendar file), kept by one person and followed by everyone:</source>
        <translation>Адрес расписания класса (файл CSES или iCalendar), которое ведёт один человек, а получают все:</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Адрес</translation>
    </message>
    <message>
        <source>Subscribe</source>
        <translation>Подписаться</translation>
    </message>
    <message>
        <source>Check now</source>
        <translation>Проверить сейчас</translation>
    </message>
    <message>
        <source>Unsubscribe</source>
        <translation>Отписаться</translation>
    </message>
    <message>
        <source>Take the class&apos;s timetable</source>
        <translation>Взять расписание класса</translation>
    </message>
    <message>
        <source>Keep mine</source>
        <translation>Оставить своё</translation>
    </message>
    <message>
        <source>Subscribed to %1; last changed %2</source>
        <translation>Подписка: %1; последнее изменение %2</translation>
    </message>
    <message>
        <source>Subscribed to %1; not fetched yet</source>
        <translation>Подписка: %1; ещё не загружено</translation>
    </message>
    <message>
        <source>A new class timetable waits for your choice.</source>
        <translation>Новое расписание класса ждёт вашего решения.</translation>
    </message>
    <message>
        <source>No class timetable is followed.</source>
        <translation>Подписки на расписание класса нет.</translation>
    </message>
    <message>
        <source>Subscribed to %1</source>
        <translation>Подписка: %1</translation>
    </message>
    <message>
        <source>Last changed: %1</source>
        <translation>Последнее изменение: %1</translation>
    </message>
    <message>
        <source>Not fetched yet.</source>
        <translation>Ещё не загружено.</translation>
    </message>
    <message>
        <source>The last check failed: %1</source>
        <translation>Последняя проверка не удалась: %1</translation>
    </message>
    <message>
        <source>The class timetable changed on %1, and you have edited yours; taking it changes:</source>
        <translation>Расписание класса изменилось %1, а вы меняли своё; если взять его, изменится:</translation>
    </message>
    <message>
        <source>The check needs %1, which is missing. Unpack the program folder again.</source>
        <translation>Для проверки нужен файл %1, а его нет. Распакуйте папку программы заново.</translation>
    </message>
    <message>
        <source>Checking…</source>
        <translation>Проверка…</translation>
    </message>
    <message>
        <source>The timetable stays as it is; it is no longer updated.</source>
        <translation>Расписание остаётся как есть и больше не обновляется.</translation>
    </message>
    <message>
        <source>The class&apos;s timetable is in place.</source>
        <translation>Расписание класса установлено.</translation>
    </message>
    <message>
        <source>Your own timetable stays.</source>
        <translation>Ваше расписание остаётся.</translation>
    </message>
    <message>
        <source>The class timetable (%1) has changed since you edited yours. Taking it changes:

%2

Take the class&apos;s timetable or keep your own?</source>
        <translation>Расписание класса (%1) изменилось после того, как вы поменяли своё. Если взять его, изменится:

%2

Взять расписание класса или оставить своё?</translation>
    </message>
    <message>
        <source>Decide later</source>
        <translation>Решить позже</translation>
    </message>
</context>
<context>
    <name>dayloom::SubscriptionFetch</name>
    <message>
        <source>The server sends the timetable on to another address, which is not followed. Subscribe to the new address instead.</source>
        <translation>Сервер отсылает за расписанием по другому адресу, а по нему программа не переходит. Подпишитесь на новый адрес.</translation>
    </message>
    <message>
        <source>The server has no file at this address (HTTP %1).</source>
        <translation>На сервере нет файла по этому адресу (HTTP %1).</translation>
    </message>
    <message>
        <source>The server answered with an error (HTTP %1).</source>
        <translation>Сервер ответил ошибкой (HTTP %1).</translation>
    </message>
    <message>
        <source>The server sent more than %1 MiB: that is no timetable.</source>
        <translation>Сервер прислал больше %1 МиБ: это не расписание.</translation>
    </message>
    <message>
        <source>The server is too slow.</source>
        <translation>Сервер отвечает слишком медленно.</translation>
    </message>
    <message>
        <source>The server&apos;s answer is malformed.</source>
        <translation>Ответ сервера искажён.</translation>
    </message>
    <message>
        <source>The timetable could not be stored here: %1</source>
        <translation>Не удалось сохранить расписание: %1</translation>
    </message>
    <message>
        <source>The server %1 cannot be reached.</source>
        <translation>Нет связи с сервером %1.</translation>
    </message>
    <message>
        <source>The file is larger than %1 KiB: it is not a timetable</source>
        <translation>Файл больше %1 КиБ: это не расписание</translation>
    </message>
    <message>
        <source>The class timetable could not be checked</source>
        <translation>Не удалось проверить расписание класса</translation>
    </message>
    <message>
        <source>Nothing was changed; it will be tried again later.</source>
        <translation>Ничего не изменено; программа попробует позже.</translation>
    </message>
    <message>
        <source>This program folder follows no class timetable.</source>
        <translation>В этой папке программы нет подписки на расписание класса.</translation>
    </message>
    <message>
        <source>The file at this address is not a timetable: %1</source>
        <translation>Файл по этому адресу — не расписание: %1</translation>
    </message>
    <message>
        <source>The class timetable has changed</source>
        <translation>Расписание класса изменилось</translation>
    </message>
    <message>
        <source>The class timetable has changed, and you have edited yours</source>
        <translation>Расписание класса изменилось, а вы меняли своё</translation>
    </message>
    <message>
        <source>Open Lessons to take the class&apos;s timetable or keep your own.</source>
        <translation>Откройте «Занятия», чтобы взять расписание класса или оставить своё.</translation>
    </message>
</context>
<context>
    <name>dayloom::SubscriptionFile</name>
    <message>
        <source>The subscription file %1 is damaged. Subscribe again in Lessons.</source>
        <translation>Файл подписки %1 повреждён. Подпишитесь заново в «Занятиях».</translation>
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
    <message>
        <source>CSES 2 timetable (*.yaml *.yml)</source>
        <translation>Расписание CSES 2 (*.yaml *.yml)</translation>
    </message>
    <message>
        <source>Into the editor</source>
        <translation>В редактор</translation>
    </message>
    <message>
        <source>Also empty the days the file does not have</source>
        <translation>Очистить и дни, которых нет в файле</translation>
    </message>
    <message>
        <source>Timetable loaded into the editor. Press “save” to keep it, or close the window without saving to leave everything as it was.</source>
        <translation>Расписание загружено в редактор. Нажмите «save», чтобы сохранить его, или закройте окно без сохранения, чтобы всё осталось как было.</translation>
    </message>
    <message>
        <source>Timetable loaded into the editor. Press “save” to keep it, or close the window without saving to leave everything as it was.

%1</source>
        <translation>Расписание загружено в редактор. Нажмите «save», чтобы сохранить его, или закройте окно без сохранения, чтобы всё осталось как было.

%1</translation>
    </message>
    <message>
        <source>The file changes no lessons in the editor.</source>
        <translation>Файл не меняет ни одного урока в редакторе.</translation>
    </message>
    <message>
        <source>Replaced in the editor: %1.</source>
        <translation>Заменяются в редакторе: %1.</translation>
    </message>
    <message>
        <source>The same in the file: %1.</source>
        <translation>В файле те же: %1.</translation>
    </message>
    <message>
        <source>Not in the file, kept as they are: %1.</source>
        <translation>Нет в файле, остаются как есть: %1.</translation>
    </message>
    <message>
        <source>%1: %2 (now %3)</source>
        <translation>%1: %2 (сейчас %3)</translation>
    </message>
    <message>
        <source>The bell times stay as they are.</source>
        <translation>Время звонков не меняется.</translation>
    </message>
    <message>
        <source>Bell times that change:
%1</source>
        <translation>Меняется время звонков:
%1</translation>
    </message>
    <message>
        <source>The week captions stay. Nothing is written until you press “save” in the editor.</source>
        <translation>Подписи недель остаются. Ничего не записывается, пока вы не нажмёте «save» в редакторе.</translation>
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
    <message>
        <source>History of changes…</source>
        <translation>История изменений…</translation>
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
    <message>
        <source>The window “%1” has unsaved changes. Save them before closing?</source>
        <translation>В окне «%1» есть несохранённые изменения. Сохранить их перед закрытием?</translation>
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
    <name>dayloom::UpdaterWindow</name>
    <message>
        <source>The update was not installed: %1</source>
        <translation>Обновление не установлено: %1</translation>
    </message>
    <message>
        <source>the publisher&apos;s key is not built into the program, so the update cannot be proved genuine.</source>
        <translation>в программу не встроен ключ издателя, и подлинность обновления проверить нельзя.</translation>
    </message>
    <message>
        <source>the built-in publisher&apos;s key is damaged.</source>
        <translation>встроенный ключ издателя повреждён.</translation>
    </message>
    <message>
        <source>the update is not signed by the publisher.</source>
        <translation>обновление не подписано издателем.</translation>
    </message>
    <message>
        <source>the update&apos;s signature is damaged.</source>
        <translation>подпись обновления повреждена.</translation>
    </message>
    <message>
        <source>the archive does not match the signed description of the version (the archive is damaged or replaced).</source>
        <translation>архив не совпадает с подписанным описанием версии (архив повреждён или подменён).</translation>
    </message>
    <message>
        <source>the update&apos;s signature is wrong.</source>
        <translation>подпись обновления неверна.</translation>
    </message>
    <message>
        <source>the update archive is missing.</source>
        <translation>архив обновления не найден.</translation>
    </message>
    <message>
        <source>the server&apos;s description of the version has expired.</source>
        <translation>срок действия описания версии на сервере истёк.</translation>
    </message>
    <message>
        <source>the server&apos;s version is not newer than the installed one.</source>
        <translation>версия на сервере не новее установленной.</translation>
    </message>
    <message>
        <source>the version description file is too large.</source>
        <translation>файл описания версии слишком велик.</translation>
    </message>
    <message>
        <source>the signature check failed.</source>
        <translation>проверка подписи не удалась.</translation>
    </message>
    <message>
        <source>Current version:</source>
        <translation>Текущая версия:</translation>
    </message>
    <message>
        <source>Latest version:</source>
        <translation>Свежая версия:</translation>
    </message>
    <message>
        <source>Check</source>
        <translation>Проверить</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>Welcome to
the update wizard</source>
        <translation>Вас приветствует
мастер обновления</translation>
    </message>
    <message>
        <source>The file %1 is damaged</source>
        <translation>Повреждён файл %1</translation>
    </message>
    <message>
        <source>Update recommended</source>
        <translation>Рекомендуется обновить</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Обновить</translation>
    </message>
    <message>
        <source>No update needed</source>
        <translation>Обновление не требуется</translation>
    </message>
    <message>
        <source>Checking the version again</source>
        <translation>Проверяю версию заново</translation>
    </message>
    <message>
        <source>The update was not installed: %1.</source>
        <translation>Обновление не установлено: %1.</translation>
    </message>
    <message>
        <source>

The update was not installed: the program files are unchanged.</source>
        <translation>

Обновление не установлено: файлы программы не изменены.</translation>
    </message>
    <message>
        <source>

The version on the server will be checked again.</source>
        <translation>

Версия на сервере будет проверена заново.</translation>
    </message>
    <message>
        <source>The update archive is empty. Nothing was installed.</source>
        <translation>Архив обновления пуст. Ничего не установлено.</translation>
    </message>
    <message>
        <source>Install error: %1</source>
        <translation>Ошибка установки: %1</translation>
    </message>
    <message>
        <source>Updated</source>
        <translation>Обновлено</translation>
    </message>
    <message>
        <source>

Your files were left as they were: </source>
        <translation>

Ваши файлы оставлены как были: </translation>
    </message>
    <message>
        <source>The update archive holds an entry no release may hold: %1</source>
        <translation>В архиве обновления есть то, чего в выпуске быть не может: %1</translation>
    </message>
    <message>
        <source>The installed version could not be read from %1. Check that it is a file you may read, or delete it: the widget writes it again.</source>
        <translation>Установленную версию не удалось прочитать из %1. Проверьте, что это обычный файл, доступный для чтения, или удалите его: виджет запишет его заново.</translation>
    </message>
    <message>
        <source>The installed version is not known: there is neither %1 nor %2. Start the widget once, or unpack the program again.</source>
        <translation>Установленная версия неизвестна: нет ни %1, ни %2. Запустите виджет один раз или распакуйте программу заново.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Connecting</source>
        <translation>Соединение</translation>
    </message>
    <message>
        <source>%1 MB/s</source>
        <translation>%1 МБ/с</translation>
    </message>
    <message>
        <source>%1 of %2 MB, %3</source>
        <translation>%1 из %2 МБ, %3</translation>
    </message>
    <message>
        <source>%1 MB, %2</source>
        <translation>%1 МБ, %2</translation>
    </message>
    <message>
        <source>Unpacking: %1 of %2</source>
        <translation>Распаковка: %1 из %2</translation>
    </message>
    <message>
        <source>Download cancelled</source>
        <translation>Загрузка отменена</translation>
    </message>
    <message>
        <source>Dayloom update</source>
        <translation>Обновление «Расписания»</translation>
    </message>
    <message>
        <source>Current version</source>
        <translation>Текущая версия</translation>
    </message>
    <message>
        <source>Latest version</source>
        <translation>Свежая версия</translation>
    </message>
    <message>
        <source>Greeting</source>
        <translation>Приветствие</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Результат</translation>
    </message>
    <message>
        <source>Download progress</source>
        <translation>Ход загрузки</translation>
    </message>
    <message>
        <source>The update was not installed: could not read the file %1.</source>
        <translation>Обновление не установлено: не удалось прочитать файл %1.</translation>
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
    <message>
        <source>%1 (now)</source>
        <comment>the lesson under way or next</comment>
        <translation>%1 (сейчас)</translation>
    </message>
    <message>
        <source>Smiley of lesson %1</source>
        <translation>Смайлик урока %1</translation>
    </message>
    <message>
        <source>%1%</source>
        <translation>%1%</translation>
    </message>
    <message>
        <source>Move: place saved</source>
        <translation>Перемещение: место сохранено</translation>
    </message>
    <message>
        <source>The updater could not be started: %1 is missing or cannot be run. Unpack the program folder again.</source>
        <translation>Программу обновления не удалось запустить: %1 нет или он не запускается. Распакуйте папку программы заново.</translation>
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
