<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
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
        <source>The update was not installed: could not read the file %1 (%2).</source>
        <translation>Обновление не установлено: не удалось прочитать файл %1 (%2).</translation>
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
</context>
</TS>
