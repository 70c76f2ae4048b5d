#pragma once
// The settings dialog: the widget's six colours, refresh interval, week,
// opacity, weekend display, autostart and position, kept in "opt.dat" and
// "poz.cfg" in the current directory. While "nedelya.dat" is there the week
// comes from the date: the dialog shows the week current today, and a save
// anchors the file at this Monday with the week chosen.

#include "data/DataFolder.h"
#include "data/Options.h"
#include "dialogs/SkinnedDialog.h"
#include "dialogs/StoredEdits.h"

#include <QColor>
#include <QHash>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace dayloom {

class RadioGroup;
class UpDownArrows;

class SettingsDialog : public SkinnedDialog {
    Q_OBJECT

public:
    // `folder` holds the files the dialog edits.
    SettingsDialog(const DataFolder& folder, QTimer* widgetTimer, std::function<void()> refresh,
                   QWidget* parent = nullptr);

    void load();
    // Writes what the student changed since the last load or save, and keeps
    // in the files everything else, also what changed there meanwhile (a
    // widget dragged, another dialog's save). Throws, writing nothing, for a
    // position that is no integer and when the autostart entry cannot be
    // made; then the dialog stays as it was.
    void save();
    // Opens the colour's chooser at the colour shown; a confirmed colour is
    // shown, a cancel changes nothing.
    void chooseColour(int i);

    bool hasUnsavedChanges() const override;
    bool saveChanges() override;

protected:
    void buildControls() override;
    void loadOnActivation() override;
    void fitInto(const QSize& available) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DataFolder data_;
    QLabel* weekdayColourLabel_ = nullptr;
    QLabel* outlineColourLabel_ = nullptr;
    QLabel* weekColourLabel_ = nullptr;
    QLabel* headingColourLabel_ = nullptr;
    QLabel* lessonsColourLabel_ = nullptr;
    QLabel* progressColourLabel_ = nullptr;
    QLabel* opacityCaption_ = nullptr;
    QScrollBar* opacityBar_ = nullptr;
    RadioGroup* weekendGroup_ = nullptr;
    RadioGroup* weekGroup_ = nullptr;
    QLabel* intervalCaption_ = nullptr;
    QLineEdit* intervalEdit_ = nullptr;
    QLabel* secondsCaption_ = nullptr;
    QLabel* positionCaption_ = nullptr;
    QLabel* leftCaption_ = nullptr;
    QLabel* topCaption_ = nullptr;
    QLineEdit* leftEdit_ = nullptr;
    UpDownArrows* leftArrows_ = nullptr;
    QLineEdit* topEdit_ = nullptr;
    UpDownArrows* topArrows_ = nullptr;
    RadioGroup* autostartGroup_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QPushButton* loadButton_ = nullptr;

    void buildColourLabels(const QColor& panel);
    // The opacity, weekend, week, interval, position and autostart controls.
    void buildFields(const QColor& panel);
    void chainTabOrder();
    void setColourValue(int i, qint32 value);
    // The options as the controls show them.
    Options shownOptions() const;
    // Shows one option in its control.
    void showOption(const Options& options, OptionField field);
    void showIntervalCaption();
    // The fields as texts: the options in the table's order (data/Options.h),
    // then left and top.
    QStringList shownFields() const;
    // The same fields as the files hold them now; the week is the one
    // current today (by "nedelya.dat" while it is there).
    StoredEdits::Stored storedFields() const;
    void showFields(const QStringList& fields);
    void noteEdit(int field);
    // The options a save writes: the merged fields, with the options' own
    // week kept while the week comes from the date and the student chose none.
    Options optionsToSave(const StoredEdits::Merged& merged, bool weekFromDate) const;
    void updatePositionRanges();

    std::array<QLabel*, kColourCount> colourLabels_{};
    std::array<qint32, kColourCount> colourValues_{};
    StoredEdits edits_;
    // Set while the controls are filled from the files: no edit of the student's.
    bool filling_ = false;
    // Where each control stands in the one-panel layout, while folded into two.
    QHash<QWidget*, QRect> unfolded_;
};

} // namespace dayloom
