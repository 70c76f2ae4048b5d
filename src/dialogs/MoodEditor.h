#pragma once
// The mood mark editor: a picture for each lesson slot of the six school
// days, kept in "smile.dat" in the current directory, with the first week's
// lessons from "urok.dat" shown beside the slots.

#include "data/MoodMarks.h"
#include "dialogs/SkinnedDialog.h"

#include <array>

class QLabel;
class QPushButton;

namespace dayloom {

class MoodComboBox;

class MoodEditor : public SkinnedDialog {
    Q_OBJECT

public:
    // A load stores the marks it reads in `marks`, the program's one copy
    // that the widget window shows; it must outlive the editor.
    MoodEditor(MoodMarks& marks, QTimer* widgetTimer, std::function<void()> refresh, QWidget* parent = nullptr);

    // Slot k = 1 .. 24 in file order: ComboBox k and its lesson label
    // (Label1 .. Label20, then Label26 .. Label29 for Saturday).
    MoodComboBox* selector(int k) const { return selectors_[size_t(k - 1)]; }
    QLabel* lessonLabel(int k) const { return lessonLabels_[size_t(k - 1)]; }
    // The text a lesson label was given, before any shortening for room.
    QString lessonText(int k) const;

    void load();
    void save();

protected:
    void buildControls() override;
    void loadOnActivation() override;

private:
    QPushButton* saveButton_ = nullptr;
    QPushButton* loadButton_ = nullptr;

    void setLessonText(int k, const QString& text);

    MoodMarks& marks_;
    std::array<MoodComboBox*, 24> selectors_{};
    std::array<QLabel*, 24> lessonLabels_{};
    std::array<int, 24> labelRight_{};
};

} // namespace dayloom
