#pragma once
// One change of the student's files, as the history keeps it: every file it
// writes is first copied as it was into the folder's history, and the change
// is recorded there (its time, what made it, the files) when it commits. The
// files of one change are written all or nothing: a change that ends without
// commit() puts back every file it wrote. A history that cannot be written
// stops the change before its first file is touched.
//
//     Change change(folder, tr("Lessons: saved"));
//     change.save(files::kLessons, bytes);
//     change.commit();

#include "data/DataFolder.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

namespace dayloom {

class Change {
public:
    // `cause` is what the history shows for it ("Lessons: saved").
    Change(const DataFolder& folder, QString cause);
    // A change not committed puts back what it wrote (see rollBack()).
    ~Change();
    Change(const Change&) = delete;
    Change& operator=(const Change&) = delete;

    const DataFolder& folder() const { return folder_; }

    // Keeps the file `name` of the folder as it is now (once per change),
    // then saves `bytes` as it, atomically. Throws Error: nothing of this
    // file is changed then, and the caller lets the change roll back.
    void save(const QString& name, QByteArrayView bytes);
    void save(const char* name, QByteArrayView bytes) { save(QString::fromUtf8(name), bytes); }
    // Keeps the file as it is now, then removes it (no file is no change).
    void remove(const QString& name);

    // Records the change in the history, the oldest changes beyond the last
    // kHistoryLength going. Throws Error when the record cannot be written;
    // the files are put back then.
    void commit();
    bool committed() const { return committed_; }

    // After commit(): saves the file again under the same change, keeping
    // nothing more (the place saved every second while the widget is dragged
    // is one change per drag).
    void saveAgain(const QString& name, QByteArrayView bytes);

    // Puts back every file this change wrote, newest first. Returns "" when
    // all are back; otherwise what could not be put back, naming the copy
    // kept in the history folder (which then stays).
    QString rollBack();

    // The files this change kept (and wrote), by name.
    QStringList files() const;

private:
    struct Kept {
        QString name;
        bool existed = false;
        bool written = false;
    };

    Kept& keep(const QString& name);
    void ensureStaging();

    DataFolder folder_;
    QString cause_;
    QString staging_; // the pending entry's folder, made at the first keep
    QList<Kept> kept_;
    bool committed_ = false;
    bool rolledBack_ = false;
};

} // namespace dayloom
