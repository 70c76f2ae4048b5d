#pragma once
// A picture or caption the mouse clicks (the close picture, the colour
// captions of the settings) made a button for the keyboard and for screen
// readers: a Tab stop with a visible focus frame, pressed by Space or Enter,
// read as a named button that a screen reader can press. A press is a click
// on the label, so it goes the way a mouse click goes, whoever handles that.

#include <QObject>

class QLabel;

namespace dayloom {

class LabelButton : public QObject {
public:
    // Owned by `label`.
    static LabelButton* attach(QLabel* label);

    // A left click in the middle of the label.
    void press() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit LabelButton(QLabel* label);
    static void installFactory();

    QLabel* label_;
};

} // namespace dayloom
