/*
 * Performs one check of the subscription. fetch reads the stored state, downloads the address with
 * its stored ETag and Last-Modified, and turns the body into a Timetable through timetableOf,
 * converting iCalendar to CSES first when needed. It then compares the fingerprints of the fetched
 * timetable, the folder's own and the last applied one, and applies the timetable, holds it as
 * pending or leaves things as they are. Failures go through failed, which writes the state only
 * when the reason differs from the one last told, so a repeated failure is news once.
 */
#include "exchange/SubscriptionFetch.h"

#include "exchange/Cses.h"
#include "exchange/IcsTimetable.h"
#include "exchange/Subscription.h"
#include "exchange/SubscriptionFile.h"
#include "exchange/TimetableFolder.h"
#include "io/Errors.h"
#include "updater/DownloadWorker.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

namespace dayloom::subscription {

namespace {

// Gives the helpers of this file tr() under the dayloom::SubscriptionFetch translation context.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(dayloom::SubscriptionFetch)
};

// notModified is set only for a 304. reason is filled only for other failures, and etag and
// modified only on success.
struct Download {
    bool succeeded = false;
    bool notModified = false;
    QString reason;
    QByteArray body;
    QString etag;
    QString modified;
};

QString failureText(const DownloadWorker& worker, const QString& address, const FetchLimits& limits)
{
    using F = DownloadWorker::Failure;
    const long status = worker.httpStatus();
    switch (worker.failure()) {
    // A 3xx status is reported as a move to subscribe to instead of being followed. 404 and 410
    // get their own text, and any other status the generic one.
    case F::HttpStatus:
        if (status >= 300 && status < 400)
            return Text::tr("The server sends the timetable on to another address, which is not followed. "
                            "Subscribe to the new address instead.");
        if (status == 404 || status == 410)
            return Text::tr("The server has no file at this address (HTTP %1).").arg(status);
        return Text::tr("The server answered with an error (HTTP %1).").arg(status);
    case F::TooLarge:
        // Shown in whole MiB; for example, 5242880 bytes give 5.
        return Text::tr("The server sent more than %1 MiB: that is no timetable.").arg(limits.maxBytes >> 20);
    case F::TooSlow: return Text::tr("The server is too slow.");
    case F::HeadersTooLarge: return Text::tr("The server's answer is malformed.");
    case F::FolderNotWritable:
    case F::DiskFull:
    case F::LocalError: return Text::tr("The timetable could not be stored here: %1").arg(worker.failureReason());
    case F::Abandoned:
    case F::Cancelled: // the fetch never cancels; said as a lost connection
    case F::NoConnection:
    // Every case that breaks out here, and any failure outside the switch, is reported as an
    // unreachable host.
    case F::None: break;
    }
    return Text::tr("The server %1 cannot be reached.").arg(QUrl(address).host());
}

Download download(const SubscriptionState& state, const FetchLimits& limits)
{
    Download result;
    // The temporary folder and the downloaded file are removed when `temporary` goes out of scope,
    // after the body has been read.
    const QTemporaryDir temporary;
    if (!temporary.isValid()) {
        result.reason = Text::tr("The timetable could not be stored here: %1").arg(temporary.errorString());
        return result;
    }
    const QString target = temporary.filePath(QStringLiteral("timetable"));
    auto* worker = new DownloadWorker(state.address, target);
    DownloadWorker::Limits bounds;
    // The connect limit is 20 seconds, or the total limit when that is shorter.
    bounds.connectSeconds = qMin(20L, limits.totalSeconds);
    bounds.totalSeconds = limits.totalSeconds;
    bounds.lowSpeedSeconds = limits.lowSpeedSeconds;
    bounds.maxBytes = limits.maxBytes;
    worker->setLimits(bounds);
    QList<QByteArray> headers;
    // Conditional headers are sent only for validators stored by an earlier successful download.
    if (!state.etag.isEmpty())
        headers << "If-None-Match: " + state.etag.toLatin1();
    if (!state.modified.isEmpty())
        headers << "If-Modified-Since: " + state.modified.toLatin1();
    worker->setRequestHeaders(headers);
    // This event loop blocks until the completion handler quits it; the handler fills `result` by
    // reference.
    QEventLoop loop;
    worker->setCompletionHandler([&](DownloadWorker* w, bool succeeded) {
        result.succeeded = succeeded;
        // The worker reports a 304 as an HttpStatus failure, and it is turned into notModified
        // here with no reason.
        result.notModified =
            !succeeded && w->failure() == DownloadWorker::Failure::HttpStatus && w->httpStatus() == 304;
        if (succeeded) {
            result.etag = QString::fromLatin1(w->responseHeader("ETag"));
            result.modified = QString::fromLatin1(w->responseHeader("Last-Modified"));
        } else if (!result.notModified) {
            result.reason = failureText(*w, state.address, limits);
        }
        loop.quit();
    });
    worker->start();
    loop.exec();
    if (result.succeeded) {
        QFile file(target);
        if (!file.open(QIODevice::ReadOnly)) {
            result.succeeded = false;
            result.reason = Text::tr("The timetable could not be stored here: %1").arg(file.errorString());
        } else {
            result.body = file.readAll();
        }
    }
    return result;
}

// The class's timetable in the answer; throws CsesError when it is none.
Timetable timetableOf(const QByteArray& body, const DataFolder& folder, const QDateTime& now, QStringList& notes)
{
    const QString folderText = folder.path() + u'/';
    // Falls back to the usual bell times when the folder's file cannot be read.
    BellTimes current = BellTimes::usual();
    try {
        current = timetable::bellTimesIn(folderText);
    } catch (const Error&) {
    }
    QByteArray cses = body;
    // Only a body that is not a calendar is checked against Cses::kMaxBytes here; the CSES made
    // from a calendar is not.
    if (IcsTimetable::looksLikeCalendar(body)) {
        IcsTimetable::Result calendar =
            IcsTimetable::toCses(body, timetable::schoolYearIn(folderText, now.date()), now.date());
        cses = calendar.cses;
        notes << calendar.notes;
    } else if (body.size() > Cses::kMaxBytes) {
        throw CsesError(Text::tr("The file is larger than %1 KiB: it is not a timetable").arg(Cses::kMaxBytes / 1024));
    }
    // A day with more lessons than the widget shows keeps its first four:
    // there is nobody to ask at a check.
    const Cses::Import imported = Cses::read(cses, current, true);
    notes << imported.notes;
    Timetable t;
    t.lessons = imported.lessons;
    t.times = imported.times;
    return t;
}

FetchOutcome failed(const DataFolder& folder, SubscriptionState& state, const QString& reason)
{
    // Each failure becomes Kind::Failed with the reason as its first body line.
    FetchOutcome outcome;
    outcome.kind = FetchOutcome::Kind::Failed;
    outcome.reason = reason;
    outcome.title = Text::tr("The class timetable could not be checked");
    outcome.body = reason + u'\n' + Text::tr("Nothing was changed; it will be tried again later.");
    // News only when the reason differs from the last one told, and the state is written only
    // then.
    outcome.news = state.told != reason;
    if (outcome.news) {
        state.told = reason;
        SubscriptionFile::write(folder, state);
    }
    return outcome;
}

} // namespace

FetchOutcome fetch(const DataFolder& folder, const QDateTime& now, const FetchLimits& limits)
{
    std::optional<SubscriptionState> read = SubscriptionFile::read(folder);
    // The state is read first; without a subscription nothing is downloaded.
    if (!read)
        throw Error(Text::tr("This program folder follows no class timetable."));
    SubscriptionState state = *read;

    const Download got = download(state, limits);
    if (got.notModified) {
        // Nothing is written, unless a failure was told and is over now.
        if (!state.told.isEmpty()) {
            state.told.clear();
            SubscriptionFile::write(folder, state);
        }
        // An unchanged file returns a default FetchOutcome, so the caller has nothing to show.
        return {};
    }
    if (!got.succeeded)
        return failed(folder, state, got.reason);

    FetchOutcome outcome;
    Timetable fetched;
    try {
        // Only CsesError becomes a failure text. Any other Error from reading the folder leaves
        // fetch.
        fetched = timetableOf(got.body, folder, now, outcome.notes);
    } catch (const CsesError& e) {
        return failed(folder, state, Text::tr("The file at this address is not a timetable: %1").arg(e.text()));
    }
    const QString fetchedPrint = fingerprint(fetched);
    const Timetable own = readTimetable(folder);
    const QString ownPrint = fingerprint(own);
    // Stored on every successful download, even when the timetable waits or is declined, so the
    // next request is conditional.
    state.etag = got.etag;
    state.modified = got.modified;
    state.told.clear();

    if (fetchedPrint == ownPrint) {
        // The same timetable: whatever waited is settled.
        state.applied = ownPrint;
        state.pending.reset();
        state.declined.clear();
    } else if (state.applied.isEmpty() || state.applied == ownPrint) {
        // No edits of the student's own since the last check.
        outcome.kind = FetchOutcome::Kind::Applied;
        // The changes are computed before the files are written, while `own` still holds the old
        // timetable.
        const QStringList changes = differences(own, fetched);
        applyTimetable(folder, fetched, changeCause(state.address));
        // Taken from the files as written, like takePending, so the next comparison with the
        // folder's own timetable matches.
        state.applied = fingerprint(readTimetable(folder));
        state.changed = now;
        state.pending.reset();
        state.declined.clear();
        outcome.title = Text::tr("The class timetable has changed");
        outcome.body = summaryOf(changes);
        outcome.news = true;
    } else if (fetchedPrint != state.declined && !(state.pending && state.pending->fingerprint == fetchedPrint)) {
        // Reached only for a timetable that is neither declined nor already pending. It replaces
        // any older pending one and is news once.
        outcome.kind = FetchOutcome::Kind::Waiting;
        PendingTimetable waiting;
        waiting.timetable = fetched;
        waiting.fingerprint = fetchedPrint;
        waiting.fetched = now;
        waiting.changes = differences(own, fetched);
        state.changed = now;
        outcome.title = Text::tr("The class timetable has changed, and you have edited yours");
        outcome.body = summaryOf(waiting.changes) + u'\n'
                       + Text::tr("Open Lessons to take the class's timetable or keep your own.");
        outcome.news = true;
        state.pending = std::move(waiting);
    } else if (state.pending) {
        // The same timetable is pending already, so there is no news and state.changed stays as it
        // was. A declined one leaves the outcome at its default.
        outcome.kind = FetchOutcome::Kind::Waiting; // asked already
    }
    // Written on every path after a successful download, storing the validators and clearing a
    // told failure.
    SubscriptionFile::write(folder, state);
    return outcome;
}

} // namespace dayloom::subscription
