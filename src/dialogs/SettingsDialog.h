#pragma once
// The settings dialog: the widget's six colours, refresh interval, week,
// opacity, weekend display, autostart and position, kept in "opt.dat" and
// "poz.cfg" in the current directory. While "nedelya.dat" is there the week
// comes from the date: the dialog shows the week current today, and a save
// anchors the file at this Monday with the week chosen.

#include "dialogs/SkinnedDialog.h"

#include <QColor>
#include <QDateTime>
#include <array>
#include <exception>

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
    SettingsDialog(QTimer* widgetTimer, std::function<void()> refresh, QWidget* parent = nullptr);

    using Now = std::function<QDateTime()>;
    // The clock that says which week is this one; the system clock unless set.
    void setClock(Now now) { now_ = std::move(now); }

    // The stored value of each colour in file order, kept exactly as loaded or chosen.
    qint32 colourValue(int i) const { return colourValues_[size_t(i)]; }

    void load();
    void save();
    void chooseColour(int i);
    void applyAutostartChoice();
    void checkLeftEdit();
    void checkTopEdit();

protected:
    void buildControls() override;
    void loadOnActivation() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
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
    Now now_ = [] { return QDateTime::currentDateTime(); };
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

    void setColourValue(int i, qint32 value);
    void selectAutostartFromLoad(int index);

    std::array<QLabel*, 6> colourLabels_{};
    std::array<qint32, 6> colourValues_{};
    // What each colour chooser opens with: black until a colour is first
    // confirmed in it, then the colour last confirmed.
    std::array<QColor, 6> chooserColours_;
    // Set while the load selects the autostart choice: a registration that
    // fails there is kept here and ends the load.
    std::exception_ptr* autostartFailure_ = nullptr;
};

} // namespace dayloom
