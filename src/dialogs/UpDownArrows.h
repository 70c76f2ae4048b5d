#pragma once
// Up-down arrows bound to a one-line edit: each press steps the number shown
// in the edit by one within a range and writes it back as plain digits. The
// Up and Down keys pressed in the edit step it too. The arrows' object names
// are "increase" and "decrease".

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace dayloom {

class UpDownArrows : public QWidget {
    Q_OBJECT

public:
    UpDownArrows(Qt::Orientation orientation, QLineEdit* buddy, int minimum, int maximum, QWidget* parent);

    // +1 or -1.
    void step(int direction);
    void setRange(int minimum, int maximum);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    Qt::Orientation orientation_;
    QLineEdit* buddy_;
    int minimum_;
    int maximum_;
    int position_;
    QToolButton* up_;
    QToolButton* down_;
};

} // namespace dayloom
