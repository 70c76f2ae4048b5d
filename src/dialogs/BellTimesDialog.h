#pragma once
// The bell times dialog: start and end of the four lesson slots, weeks that
// alternate by themselves, the reminder minutes, and the calendar export.
// Kept in "zvonki.dat" and "nedelya.dat" in the current directory.

#include "dialogs/SkinnedDialog.h"

#include "data/BellTimes.h"

#include <QDateTime>
#include <array>
#include <functional>

class QCheckBox;
class QPushButton;
class QSpinBox;
class QTimeEdit;

namespace dayloom {

class BellTimesDialog : public SkinnedDialog {
    Q_OBJECT

public:
    using Now = std::function<QDateTime()>;

    BellTimesDialog(QTimer* widgetTimer, std::function<void()> refresh, QWidget* parent = nullptr);

    // The clock that says which week is this one; the system clock unless set.
    void setClock(Now now) { now_ = std::move(now); }

    // Shows the files; a missing "zvonki.dat" shows the usual school times
    // with reminders off. A malformed file fails and changes nothing shown.
    void load();
    // Writes the times as shown. With weeks alternating by themselves,
    // anchors "nedelya.dat" at this Monday with the week that is current now
    // (by the existing file, else by the options); without, deletes it.
    void save();
    // Asks for a file, then writes the timetable there as a calendar at the
    // times shown.
    void exportCalendar();
    void exportCalendarTo(const QString& path);
    // "Учебный год…": holidays, make-up days and weeks (SchoolYearDialog).
    void editSchoolYear();

protected:
    void buildControls() override;
    void loadOnActivation() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    BellTimes shownTimes() const;
    void showTimes(const BellTimes& times);
    int currentWeek(QDate today) const;

    std::array<QTimeEdit*, BellTimes::kSlots> starts_{};
    std::array<QTimeEdit*, BellTimes::kSlots> ends_{};
    QCheckBox* alternateWeeks_ = nullptr;
    QSpinBox* remindMinutes_ = nullptr;
    QPushButton* exportButton_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QPushButton* loadButton_ = nullptr;
    QPushButton* schoolYearButton_ = nullptr;
    Now now_;
};

} // namespace dayloom
