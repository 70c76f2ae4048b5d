#pragma once
// What a screen reader finds of the widget's painted captions: each caption
// as text with its role (heading, text), and a lessons caption as a list
// whose items are its lines, in order, the lesson under way or next marked.
// The widget's other painted parts get a role of their own too (picture,
// progress bar, frame), and the widget window holds its open tray menu.

#include <QAccessibleWidget>
#include <QList>
#include <QStringList>

namespace dayloom {

class KeyLabel;

class CaptionAccessible : public QAccessibleWidget {
public:
    explicit CaptionAccessible(KeyLabel* label);
    ~CaptionAccessible() override;

    QAccessible::Role role() const override;
    QString text(QAccessible::Text t) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

    // Makes the interfaces of the widget's painted parts; installed once per program.
    static void installFactory();

private:
    class Line;
    KeyLabel* label() const;
    // The list items, made anew when the lines changed.
    void followLines() const;

    mutable QStringList lines_;
    mutable int marked_ = -1;
    mutable QList<QAccessible::Id> items_;
};

} // namespace dayloom
