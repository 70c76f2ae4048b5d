#pragma once
// The settings dialog: the widget's six colours, refresh interval, week,
// opacity, weekend display, autostart and position, kept in "opt.dat" and
// "poz.cfg" in the current directory.

#include "dialogs/SkinnedDialog.h"

#include <QColor>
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

    // The colour labels in file order: Label1, Label7, Label11, Label2, Label10, Label3.
    QLabel* colourLabel(int i) const { return colourLabels_[size_t(i)]; }
    // The stored value each colour label stands for, kept exactly as loaded or chosen.
    qint32 colourValue(int i) const { return colourValues_[size_t(i)]; }

    QLabel* Label1 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label11 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label12 = nullptr;
    QScrollBar* ScrollBar1 = nullptr;
    RadioGroup* RadioGroup2 = nullptr;
    RadioGroup* RadioGroup1 = nullptr;
    QLabel* Label8 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLineEdit* Edit1 = nullptr;
    UpDownArrows* UpDown2 = nullptr;
    QLineEdit* Edit2 = nullptr;
    UpDownArrows* UpDown1 = nullptr;
    RadioGroup* RadioGroup3 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;

    void Button3Click(); // load
    void Button2Click(); // save
    void colourLabelClick(int i);
    void RadioGroup3Click();
    void Edit1Change();
    void Edit2Change();

protected:
    void buildControls() override;
    void loadOnActivation() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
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
