#pragma once
// A titled group of radio buttons with an index: -1 when nothing is selected.
// Choosing an item, by a click, by the arrow keys or from code, announces the
// new index only when the selection changes to an item; clicking the item
// already chosen and clearing the selection announce nothing.
//
// The keyboard treats the group as one control: Tab enters it once, at the
// selected item (the first when none is), and leaves it at the next control;
// the arrow keys move inside it and choose the item they move to (Down and
// Right to the next item, Up and Left to the one before, round at the ends).

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

namespace dayloom {

class RadioGroup : public QGroupBox {
    Q_OBJECT

public:
    RadioGroup(const QString& title, const QStringList& items, QWidget* parent);

    int itemIndex() const { return index_; }
    // Clamps to -1 .. last item.
    void setItemIndex(int index);
    QRadioButton* button(int index) const;
    int count() const;
    // The item Tab stops at: the selected one, or the first.
    QRadioButton* tabStop() const;

signals:
    void clicked(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void select(int index);
    void updateTabStop();

    QButtonGroup* group_;
    int index_ = -1;
};

} // namespace dayloom
