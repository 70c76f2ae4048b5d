#pragma once
// Small pieces the dialogs build their controls from.

#include <QColor>
#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace dayloom {

// An opaque label: it fills its rectangle with background. A text wider than
// the rectangle widens it to the right, as a label that sizes itself does.
QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text, const QRect& rect, const QFont& font,
                  const QColor& background);

// The save and load buttons keep the original's English captions ("save",
// "load"); a screen reader says what they do in the interface language.
void nameSaveAndLoad(QPushButton* save, QPushButton* load);

// A school day's name (0 Monday .. 5 Saturday), and "Monday, week 1", as
// the lesson editor captions its days; the import says its changes so too.
QString schoolDayName(int day);
QString schoolDayOfWeek(int week, int day);

// A push button that runs `action` through guarded() when clicked. It is no
// auto-default button, so Enter in a field of the dialog presses nothing;
// Enter on the focused button presses it (the dialog frame sees to that).
QPushButton* makeButton(QWidget* parent, const QString& name, const QString& text, const QRect& rect,
                        std::function<void()> action);

void setLabelColors(QLabel* label, const QColor& text, const QColor& background);

// The fill of an input field, whatever part of the palette its style paints with.
void setFieldColor(QWidget* field, const QColor& colour);

// Makes a one-line edit hold what it shows: every line break that reaches it
// (typed, pasted, dropped or set from code) becomes one blank, which is how
// the edit displays a break. Its text then goes into a file as one line.
void keepOnOneLine(QLineEdit* edit);

// Makes a control's text fit `room` with whatever fonts the desktop has (a
// wider family stands in where Liberation is missing): narrows its font a
// little, then makes it smaller, never below 9 pixels. A label wider than
// the room is narrowed to its text.
void fitText(QWidget* control, const QSize& room);

} // namespace dayloom
