#pragma once
// A picture selector of the mood mark editor: twelve items, 26 pixels high,
// item n showing mood picture n. The closed selector shows the chosen picture
// the same way; with nothing chosen it stays empty.

#include <QComboBox>
#include <QStyledItemDelegate>

namespace dayloom {

class MoodItemDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
    static constexpr int kItemHeight = 26;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Fills rect with background and draws picture n at its top left, clipped to rect.
    static void drawItem(QPainter* painter, const QRect& rect, int n, const QBrush& background);
};

class MoodComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit MoodComboBox(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace dayloom
