#pragma once
// What a dialog that stands open beside the widget and the other dialogs
// needs to save without undoing what happened meanwhile: the values it showed
// after its last load or save, and for each value the student edited, what
// the file held at the moment of that edit. A save then takes from the dialog
// only what the student changed, and from the file everything else; an edit
// made before the file changed that value (a widget dragged after its
// position was typed) is stale and gives way to the file.
//
// Values are texts, one per field in a fixed order; a field the file could
// not give is empty (std::nullopt).

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace dayloom {

class StoredEdits {
public:
    using Stored = QList<std::optional<QString>>;

    // What the dialog shows now counts as unchanged.
    void reset(const QStringList& shown);

    // The student has just changed `field`; `stored` is what the files hold now.
    void edited(int field, const Stored& stored);

    bool changed(int field, const QStringList& shown) const;
    bool anyChanged(const QStringList& shown) const;

    struct Merged {
        QStringList values;
        // Fields whose value comes from the student's edit.
        QList<int> fromDialog;
        // Fields the student changed before the file changed them: the file's value is kept.
        QList<int> stale;
    };
    // For each field: the student's value when changed and not stale, else
    // the file's, else (the file gives none) what the dialog shows.
    Merged merge(const QStringList& shown, const Stored& stored) const;

private:
    QStringList baseline_;
    // Per field: whether it was edited, and what the file held at the last edit.
    QList<bool> edited_;
    Stored atEdit_;
};

} // namespace dayloom
