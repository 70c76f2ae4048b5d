#pragma once
// Every message the updater gives the user: a notice box (ui/MessageBox.h),
// modal, centred on the screen, captioned with the application title, with one
// OK button, shown through the conversation (ui/Conversation.h). The step that
// shows it waits until the box is closed. Texts are
// shown as they are, never as markup: some come from the server or from an
// archive.
//
// And the few words the window says about a failed transfer or a refused
// release: each reason has its own, so a local failure is never blamed on the
// server.

#include "updater/DownloadWorker.h"
#include "updater/ReleaseSignature.h"

#include <QString>

namespace dayloom::updater {

void showMessage(const QString& text);

// For the verdict line under the versions: a few words.
// file: the name of the file the transfer was to write, said when the
// program folder is read-only.
QString transferFailureText(DownloadWorker::Failure failure, long httpStatus, const QString& file = {});
QString refusalText(release::Verdict verdict);

// For the box after a failed download of the update: a sentence, lower case
// after a colon.
QString archiveTransferFailureText(DownloadWorker::Failure failure, long httpStatus, qint64 maxBytes,
                                   const QString& file = {});

} // namespace dayloom::updater
