/*
 * Turns the updater's outcomes into text for the user. showMessage hands a text to
 * MessageBox::exec. transferFailureText and refusalText map each DownloadWorker failure or release
 * verdict to a few translated words. archiveTransferFailureText builds the sentence for a failed
 * archive download: it names the size limit for TooLarge, gives None and NoConnection one shared
 * reason, and otherwise reuses transferFailureText's words so the two never disagree. After each
 * switch, a final line answers any value none of its cases list.
 */
#include "updater/UpdaterMessage.h"

#include "ui/MessageBox.h"

#include <QCoreApplication>

namespace dayloom::updater {

void showMessage(const QString& text)
{
    MessageBox::exec(text);
}

QString transferFailureText(DownloadWorker::Failure failure, long httpStatus, const QString& file)
{
    using F = DownloadWorker::Failure;
    switch (failure) {
    // Nothing failed, so there are no words; callers get an empty string.
    case F::None: return {};
    case F::NoConnection: return QCoreApplication::translate("UpdaterMessage", "No connection to the server");
    case F::HttpStatus: return QCoreApplication::translate("UpdaterMessage", "The server answered %1").arg(httpStatus);
    case F::TooLarge: return QCoreApplication::translate("UpdaterMessage", "The server's answer is too large");
    case F::HeadersTooLarge:
        return QCoreApplication::translate("UpdaterMessage", "The server's answer headers are too large");
    case F::TooSlow: return QCoreApplication::translate("UpdaterMessage", "The server answers too slowly");
    case F::FolderNotWritable:
        // With no file name the wording stays general; a named file is said only when the caller
        // passes one.
        if (!file.isEmpty())
            return QCoreApplication::translate("UpdaterMessage", "The program folder is read-only: %1 was not saved")
                .arg(file);
        return QCoreApplication::translate("UpdaterMessage", "The program folder is not writable");
    case F::DiskFull: return QCoreApplication::translate("UpdaterMessage", "The disk is full");
    case F::LocalError: return QCoreApplication::translate("UpdaterMessage", "Could not write the file");
    case F::Abandoned: return QCoreApplication::translate("UpdaterMessage", "The download was interrupted");
    case F::Cancelled: return QCoreApplication::translate("UpdaterMessage", "Cancelled");
    }
    return QCoreApplication::translate("UpdaterMessage", "The download failed");
}

QString refusalText(release::Verdict verdict)
{
    using release::Verdict;
    switch (verdict) {
    case Verdict::Ok: return {};
    // Both a missing and a damaged signature are told the same way, as an unsigned update.
    case Verdict::Unsigned:
    case Verdict::Malformed: return QCoreApplication::translate("UpdaterMessage", "The update is not signed");
    case Verdict::BadSignature: return QCoreApplication::translate("UpdaterMessage", "The update's signature is wrong");
    case Verdict::NoKey: return QCoreApplication::translate("UpdaterMessage", "No key to check the signature");
    case Verdict::BadKey: return QCoreApplication::translate("UpdaterMessage", "The signature key is damaged");
    case Verdict::Expired: return QCoreApplication::translate("UpdaterMessage", "The server's data has expired");
    case Verdict::NotNewer: return QCoreApplication::translate("UpdaterMessage", "The server's version is not newer");
    // Shares its words with the transfer's TooLarge, since both mean the server sent too much.
    case Verdict::TooLong: return QCoreApplication::translate("UpdaterMessage", "The server's answer is too large");
    case Verdict::HashMismatch:
        return QCoreApplication::translate("UpdaterMessage", "The archive does not match the signature");
    case Verdict::NoArchive: return QCoreApplication::translate("UpdaterMessage", "The update archive is missing");
    }
    return QCoreApplication::translate("UpdaterMessage", "The update is not verified");
}

namespace {

QString sizeText(qint64 bytes)
{
    constexpr qint64 kib = 1024;
    constexpr qint64 mib = 1024 * 1024;
    // Picks the largest unit that divides the size exactly, e.g. 2097152 gives "2 MiB", 3072 gives
    // "3 KiB" and 1536 (1536 % 1024 = 512) stays "1536 bytes".
    if (bytes >= mib && bytes % mib == 0)
        return QCoreApplication::translate("UpdaterMessage", "%1 MiB").arg(bytes / mib);
    if (bytes >= kib && bytes % kib == 0)
        return QCoreApplication::translate("UpdaterMessage", "%1 KiB").arg(bytes / kib);
    return QCoreApplication::translate("UpdaterMessage", "%1 bytes").arg(bytes);
}

} // namespace

QString archiveTransferFailureText(DownloadWorker::Failure failure, long httpStatus, qint64 maxBytes,
                                   const QString& file)
{
    using F = DownloadWorker::Failure;
    QString why;
    switch (failure) {
    case F::TooLarge:
        why = QCoreApplication::translate("UpdaterMessage", "the archive is larger than the allowed %1")
                  .arg(sizeText(maxBytes));
        break;
    // A failed archive transfer with no recorded failure reads as a connection that never came or
    // broke off.
    case F::None:
    case F::NoConnection:
        why = QCoreApplication::translate("UpdaterMessage", "no connection to the server, or the download broke off");
        break;
    default: {
        // The verdict line's words, as part of a sentence.
        const QString text = transferFailureText(failure, httpStatus, file);
        // Lowers only the first letter so the words follow the colon, e.g. "The server answered
        // 404" becomes "the server answered 404"; an empty text stays empty.
        why = text.left(1).toLower() + text.mid(1);
        break;
    }
    }
    return QCoreApplication::translate("UpdaterMessage", "Could not download the update: %1. Nothing was installed.")
        .arg(why);
}

} // namespace dayloom::updater
