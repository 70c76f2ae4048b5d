/*
 * Tracks a dialog's fields against what the files hold. reset() takes the shown texts as the
 * baseline, edited() notes for each field what the file held at that edit, and merge() builds the
 * values to save from the shown texts, those notes and the file's present values. Fields are
 * matched by index.
 */
#include "dialogs/StoredEdits.h"

namespace dayloom {

void StoredEdits::reset(const QStringList& shown)
{
    baseline_ = shown;
    edited_ = QList<bool>(shown.size(), false);
    atEdit_ = Stored(shown.size());
}

void StoredEdits::edited(int field, const Stored& stored)
{
    if (field < 0 || field >= edited_.size())
        return;
    edited_[field] = true;
    atEdit_[field] = field < stored.size() ? stored[field] : std::nullopt;
}

bool StoredEdits::changed(int field, const QStringList& shown) const
{
    return field < baseline_.size() && field < shown.size() && shown[field] != baseline_[field];
}

bool StoredEdits::anyChanged(const QStringList& shown) const
{
    for (int i = 0; i < shown.size(); ++i) {
        if (changed(i, shown))
            return true;
    }
    return false;
}

// Example: the baseline is "5", the dialog shows "10", and the edit was made when the file held
// "5". If the file still holds "5", the field is fresh and "10" comes from the dialog. If the file
// now holds "7", the field is stale and "7" is kept.
StoredEdits::Merged StoredEdits::merge(const QStringList& shown, const Stored& stored) const
{
    Merged m;
    for (int i = 0; i < shown.size(); ++i) {
        const std::optional<QString> onDisk = i < stored.size() ? stored[i] : std::nullopt;
        if (changed(i, shown)) {
            // A change that was never announced as an edit counts as made
            // against what the file holds now.
            const bool fresh = !edited_.value(i) || atEdit_.value(i) == onDisk;
            if (fresh || !onDisk) {
                m.values << shown[i];
                m.fromDialog << i;
                continue;
            }
            m.stale << i;
        }
        m.values << (onDisk ? *onDisk : shown[i]);
    }
    return m;
}

} // namespace dayloom
