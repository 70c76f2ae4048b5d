#pragma once
// A titled group of radio buttons with an index: -1 when nothing is selected.
// Choosing an item, by a click or from code, announces the new index only when
// the selection changes to an item; clicking the item already chosen and
// clearing the selection announce nothing.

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

signals:
    void clicked(int index);

private:
    void select(int index);

    QButtonGroup* group_;
    int index_ = -1;
};

} // namespace dayloom
