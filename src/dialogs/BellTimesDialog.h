#pragma once
// The bell times dialog: start and end of the four lesson slots, the usual
// ones and each weekday's own, weeks that alternate by themselves, the
// reminder minutes, and the calendar export.
// Kept in "zvonki.dat" and "nedelya.dat" in the current directory.

#include "data/DataFolder.h"
#include "dialogs/SchoolYearDialog.h"
#include "dialogs/SkinnedDialog.h"
#include "dialogs/StoredEdits.h"

#include "data/BellTimes.h"

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTimeEdit;

#include <memory>

namespace dayloom {

class BellTimesDialog : public SkinnedDialog {
    Q_OBJECT

public:
    // `folder` holds the files the dialog edits.
    BellTimesDialog(const DataFolder& folder, QTimer* widgetTimer, std::function<void()> refresh,
                    QWidget* parent = nullptr);

    // Shows the files; a missing "zvonki.dat" shows the usual school times
    // with reminders off. A file that cannot be read is named in the dialog,
    // and a save leaves it alone until the student has mended it and loaded
    // again, or chosen to start from the usual times.
    void load();
    // Writes what the student changed since the last load or save and keeps
    // the rest as the files hold it now. Switching the alternating weeks on
    // anchors "nedelya.dat" at this Monday with the week that is current now
    // (by the existing file, else by the options); switching them off keeps
    // that week in "opt.dat" and deletes the file. Times that cannot stand,
    // or an empty time field, refuse the save, naming the lesson.
    void save();
    // Shows the usual times in place of a "zvonki.dat" that could not be read;
    // the next save writes them over it.
    void startFromUsualTimes();

    bool hasUnsavedChanges() const override;
    bool saveChanges() override;
    // Asks for a file, then writes the timetable there as a calendar at the
    // times shown.
    void exportCalendar();
    void exportCalendarTo(const QString& path);
    // "School year…": holidays, make-up days and weeks (SchoolYearDialog),
    // beside this dialog and the others, not modal; made at the first use.
    void editSchoolYear();
    SchoolYearDialog* schoolYearDialog() const { return schoolYear_.get(); }

protected:
    void buildControls() override;
    void loadOnActivation() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DataFolder data_;
    enum class BellsFile { Loaded, Missing, Unreadable, UsualChosen };

    BellTimes shownTimes() const;
    void showTimes(const BellTimes& times);
    // The day whose times the fields show: -1 the usual times, else 0
    // (Monday) .. 5 (Saturday).
    int shownDay() const;
    void showDay();
    // The student changed time field `index` (2 × lesson index + 0 start / 1 end).
    void timeEdited(int index);
    void ownTimesToggled(bool own);
    void chooseDay(int item);
    int currentWeek(QDate today) const;
    // Fields in order: start and end of each lesson, reminder minutes,
    // whether the weeks alternate by themselves ("1", "0", "?" unknown), then
    // for each weekday whether it has times of its own ("1", "0") and those
    // times (empty without).
    QStringList shownFields() const;
    StoredEdits::Stored storedFields() const;
    void noteEdit(int field);
    void resetEdits();
    void showProblems();
    void relayout();

    // The parts of the window, each a group of controls.
    void buildDayChoice();
    void buildTimeRows();
    void buildWeeksBox();
    void buildReminderRow();
    // The note on a file that could not be read, and the buttons below it.
    void buildProblemAndButtons();
    void chainTabOrder();
    void connectControls();

    // The steps of a save: settle what to write, refusing what cannot stand;
    // write it as one change; show what the files now hold.
    struct SavePlan;
    SavePlan planSave() const;
    void planBellTimes(SavePlan& plan, const StoredEdits::Stored& stored, bool timesShown) const;
    void planWeeks(SavePlan& plan) const;
    void writePlan(const SavePlan& plan);
    void showSaved(const SavePlan& plan);
    // Throws "<what>: the start time of lesson N is not filled in." for a time field with a gap.
    void checkFilledIn(const QString& what) const;
    // Marks a time field (2 × lesson index + 0 start / 1 end) as left with a gap.
    void markCleared(int field, bool cleared);

    StoredEdits edits_;
    bool filling_ = false;
    // Per time field (start and end of each lesson): left with an hour or a
    // minute cleared. Leaving the field fills the gap with zeros, which is
    // not what the student wrote; the save refuses it until the field is
    // typed in again.
    std::array<bool, 2 * BellTimes::kSlots> cleared_{};
    BellsFile bellsFile_ = BellsFile::Missing;
    QString bellsProblem_;
    QString weekProblem_;
    QString bellsDetail_;
    QString weekDetail_;
    QLabel* problemLabel_ = nullptr;
    QPushButton* usualButton_ = nullptr;

    // What the dialog shows, every weekday's times included; the fields show
    // one day of it.
    BellTimes times_;
    QComboBox* daySelector_ = nullptr;
    QCheckBox* ownTimes_ = nullptr;
    std::array<QTimeEdit*, BellTimes::kSlots> starts_{};
    std::array<QTimeEdit*, BellTimes::kSlots> ends_{};
    QCheckBox* alternateWeeks_ = nullptr;
    QSpinBox* remindMinutes_ = nullptr;
    QPushButton* exportButton_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QPushButton* loadButton_ = nullptr;
    QPushButton* schoolYearButton_ = nullptr;
    std::unique_ptr<SchoolYearDialog> schoolYear_;
};

} // namespace dayloom
