#pragma once
// The mood mark editor: a picture for each lesson slot of the six school
// days, kept in "smile.dat" in the current directory, with the first week's
// lessons from "urok.dat" shown beside the slots.

#include "data/DataFolder.h"
#include "data/MoodMarks.h"
#include "dialogs/SkinnedDialog.h"

#include <array>
#include <optional>

class QLabel;
class QPushButton;

namespace dayloom {

class MoodComboBox;

class MoodEditor : public SkinnedDialog {
    Q_OBJECT

public:
    // A load stores the marks it reads in `marks`, the program's one copy
    // that the widget window shows; it must outlive the editor.
    // `folder` holds the files the dialog edits.
    MoodEditor(const DataFolder& folder, MoodMarks& marks, QTimer* widgetTimer, std::function<void()> refresh,
               QWidget* parent = nullptr);

    // Slot k = 1 .. 24 in file order: ComboBox k and its lesson label
    // (Label1 .. Label20, then Label26 .. Label29 for Saturday).
    MoodComboBox* selector(int k) const { return selectors_[size_t(k - 1)]; }
    QLabel* lessonLabel(int k) const { return lessonLabels_[size_t(k - 1)]; }
    // The text a lesson label was given, before any shortening for room.
    QString lessonText(int k) const;

    void load();
    // Writes the pictures the student changed here since the load (or the
    // last save); every other slot keeps what the file holds now, so a
    // change made to the file meanwhile is not undone. Afterwards the
    // selectors show what was written.
    void save();
    // The lesson labels from "urok.dat" again, the pictures left as they are.
    void loadLessonNames();

    bool hasUnsavedChanges() const override;
    bool saveChanges() override;

protected:
    void buildControls() override;
    void loadOnActivation() override;
    void dataFileSaved(const QString& fileName) override;

private:
    DataFolder data_;
    QPushButton* saveButton_ = nullptr;
    QPushButton* loadButton_ = nullptr;

    void setLessonText(int k, const QString& text);
    // Takes the selectors as they are now as unchanged, and `onDisk` as the
    // file's values they stand for (none for a value not read).
    void rememberShown(const std::array<std::optional<qint32>, 24>& onDisk);

    MoodMarks& marks_;
    std::array<MoodComboBox*, 24> selectors_{};
    std::array<QLabel*, 24> lessonLabels_{};
    std::array<int, 24> labelRight_{};
    // Per slot: the selection at the last load or save, and the file's value then.
    std::array<int, 24> shown_{};
    std::array<std::optional<qint32>, 24> base_{};
};

} // namespace dayloom
