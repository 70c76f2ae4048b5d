#include "updater/UpdaterMessage.h"

#include "ui/MessageBox.h"

namespace dayloom::updater {

void showMessage(const QString& text)
{
    MessageBox::exec(text);
}

void setMessageSinkForTests(MessageSink sink)
{
    MessageBox::setSinkForTests(MessageBox::Kind::Notice, std::move(sink));
}

QString transferFailureText(DownloadWorker::Failure failure, long httpStatus)
{
    using F = DownloadWorker::Failure;
    switch (failure) {
    case F::None: return {};
    case F::NoConnection: return QStringLiteral("Нет связи с сервером");
    case F::HttpStatus: return QStringLiteral("Сервер ответил %1").arg(httpStatus);
    case F::TooLarge: return QStringLiteral("Ответ сервера слишком велик");
    case F::HeadersTooLarge: return QStringLiteral("Заголовки ответа сервера слишком велики");
    case F::TooSlow: return QStringLiteral("Сервер отвечает слишком медленно");
    case F::FolderNotWritable: return QStringLiteral("Папка программы закрыта для записи");
    case F::DiskFull: return QStringLiteral("На диске нет места");
    case F::LocalError: return QStringLiteral("Не удалось записать файл");
    case F::Abandoned: return QStringLiteral("Загрузка прервана");
    }
    return QStringLiteral("Загрузка не удалась");
}

QString refusalText(release::Verdict verdict)
{
    using release::Verdict;
    switch (verdict) {
    case Verdict::Ok: return {};
    case Verdict::Unsigned:
    case Verdict::Malformed: return QStringLiteral("Обновление не подписано");
    case Verdict::BadSignature: return QStringLiteral("Подпись обновления неверна");
    case Verdict::NoKey: return QStringLiteral("Нет ключа для проверки подписи");
    case Verdict::BadKey: return QStringLiteral("Ключ проверки подписи повреждён");
    case Verdict::Expired: return QStringLiteral("Данные сервера устарели");
    case Verdict::NotNewer: return QStringLiteral("На сервере версия не новее установленной");
    case Verdict::TooLong: return QStringLiteral("Ответ сервера слишком велик");
    case Verdict::HashMismatch: return QStringLiteral("Архив не совпадает с подписью");
    case Verdict::NoArchive: return QStringLiteral("Архив обновления не найден");
    }
    return QStringLiteral("Обновление не проверено");
}

namespace {

QString sizeText(qint64 bytes)
{
    constexpr qint64 kib = 1024;
    constexpr qint64 mib = 1024 * 1024;
    if (bytes >= mib && bytes % mib == 0)
        return QStringLiteral("%1 МиБ").arg(bytes / mib);
    if (bytes >= kib && bytes % kib == 0)
        return QStringLiteral("%1 КиБ").arg(bytes / kib);
    return QStringLiteral("%1 байт").arg(bytes);
}

} // namespace

QString archiveTransferFailureText(DownloadWorker::Failure failure, long httpStatus, qint64 maxBytes)
{
    using F = DownloadWorker::Failure;
    QString why;
    switch (failure) {
    case F::TooLarge: why = QStringLiteral("архив больше допустимых %1").arg(sizeText(maxBytes)); break;
    case F::None:
    case F::NoConnection: why = QStringLiteral("нет связи с сервером или загрузка прервалась"); break;
    default: {
        // The verdict line's words, as part of a sentence.
        const QString text = transferFailureText(failure, httpStatus);
        why = text.left(1).toLower() + text.mid(1);
        break;
    }
    }
    return QStringLiteral("Не удалось загрузить обновление: %1. Ничего не установлено.").arg(why);
}

} // namespace dayloom::updater
