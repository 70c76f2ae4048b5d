#pragma once
// "School year": the weeks, holidays and make-up days of "nedelya.dat",
// edited with dates picked from a calendar instead of typed as file lines.
// Opened from the bell times dialog; loads the file at every opening and
// saves it whole (atomically), refusing what a reader would refuse with a
// message in the student's words. A file it could not read is never saved
// over: the dialog says so and keeps "Save" off.

#include "data/DataFolder.h"
#include "data/SchoolYear.h"
#include "dialogs/UnsavedChanges.h"

#include <QDialog>
#include <optional>

class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QPushButton;

namespace dayloom {

class TypedDateEdit;

class SchoolYearDialog : public QDialog, public EditsHolder {
    Q_OBJECT

public:
    // `folder` holds the school year's file.
    explicit SchoolYearDialog(const DataFolder& folder, QWidget* parent = nullptr);

    // Reads the file (or, without one, starts from this week by the week
    // stored in the options).
    void load();
    // Writes the year as shown; false (and a message) when it is refused.
    bool save();

    // Weeks, holidays or make-up days added or removed and not saved.
    bool hasUnsavedChanges() const override;
    bool saveChanges() override { return save(); }
    // "Close", Escape and the window manager's close pass the unsaved-changes guard.
    void reject() override;

    // The year as the dialog shows it.
    const SchoolYear& year() const { return year_; }

private:
    // The dialog's parts, made top to bottom with their wiring.
    QGroupBox* buildWeeksBox();
    QGroupBox* buildHolidaysBox();
    QGroupBox* buildMakeUpsBox();
    QHBoxLayout* buildButtons();

    void addAnchor();
    void addHolidays();
    void addMakeUpDay();
    void removeSelected(QListWidget* list);
    void showYear();
    // A warning box over the dialog (object name "schoolYearMessage"),
    // through the conversation (ui/Conversation.h).
    void tell(const QString& text);
    // The date typed in `field`, or nothing (and a message naming it, by
    // `name`) when it reads as no date.
    std::optional<QDate> dateIn(const TypedDateEdit* field, const QString& name);

    DataFolder data_;
    QString folder_; // data_'s path with a trailing '/'
    SchoolYear year_;
    QByteArray storedBytes() const; // the file's year as the writer would write it
    bool loaded_ = false;
    QByteArray loadedBytes_; // the year as read, to see whether the file changed meanwhile

    QLabel* problem_ = nullptr;
    QListWidget* anchors_ = nullptr;
    TypedDateEdit* anchorDate_ = nullptr;
    QComboBox* anchorWeek_ = nullptr;
    QListWidget* holidays_ = nullptr;
    TypedDateEdit* holidayFrom_ = nullptr;
    TypedDateEdit* holidayTo_ = nullptr;
    QDate followedFrom_; // the "from" that "to" last followed
    QListWidget* makeUps_ = nullptr;
    TypedDateEdit* makeUpDate_ = nullptr;
    QComboBox* makeUpDay_ = nullptr;
    QPushButton* saveButton_ = nullptr;
};

} // namespace dayloom
