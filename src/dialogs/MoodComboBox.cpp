#include "dialogs/MoodComboBox.h"

#include "art/Pictures.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include <array>

namespace dayloom {

namespace {

// The pictures once per process; every item of every selector draws from
// them. Kept to the end of the process, past the application object.
const QPixmap& picture(int n)
{
    static const auto* pictures = [] {
        auto* loaded = new std::array<QPixmap, art::kMoodPictureCount + 1>();
        for (int i = 0; i < art::kMoodPictureCount; ++i) {
            try {
                (*loaded)[size_t(i)] = art::moodPicture(i);
            } catch (...) {
                // A picture that cannot be had leaves its item blank.
            }
        }
        return loaded;
    }();
    return (*pictures)[n >= 0 && n < art::kMoodPictureCount ? size_t(n) : size_t(art::kMoodPictureCount)];
}

} // namespace

QSize MoodItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return QSize(option.rect.width() > 0 ? option.rect.width() : 58, kItemHeight);
}

void MoodItemDelegate::drawItem(QPainter* painter, const QRect& rect, int n, const QBrush& background)
{
    painter->save();
    painter->fillRect(rect, background);
    // The picture is 28 high in a 26-high item: its lowest two rows fall away.
    painter->setClipRect(rect);
    painter->drawPixmap(rect.topLeft(), picture(n));
    painter->restore();
}

void MoodItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const bool selected = option.state & QStyle::State_Selected;
    const QBrush background =
        selected ? option.palette.brush(QPalette::Highlight) : option.palette.brush(QPalette::Base);
    drawItem(painter, option.rect, index.row(), background);
    const QString text = index.data(Qt::DisplayRole).toString();
    if (!text.isEmpty()) {
        painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(option.rect.adjusted(28 + 2, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop, text);
    }
}

MoodComboBox::MoodComboBox(QWidget* parent) : QComboBox(parent)
{
    // Pictures only; a screen reader gets their numbers.
    for (int i = 0; i < art::kMoodPictureCount; ++i) {
        addItem(QString());
        setItemData(i, tr("Smiley %1").arg(i + 1), Qt::AccessibleTextRole);
    }
    setItemDelegate(new MoodItemDelegate(this));
    setMaxVisibleItems(art::kMoodPictureCount);
    setCurrentIndex(-1);
    view()->setMinimumWidth(28 + 4);
}

void MoodComboBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    if (currentIndex() < 0)
        return;
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    QRect item(field.left(), field.top() + (field.height() - MoodItemDelegate::kItemHeight) / 2, field.width(),
               MoodItemDelegate::kItemHeight);
    item = item.intersected(field);
    MoodItemDelegate::drawItem(&painter, item, currentIndex(), palette().brush(QPalette::Base));
}

} // namespace dayloom
