#include "RadioGroup.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

namespace dayloom {

RadioGroup::RadioGroup(const QString& title, const QStringList& items, QWidget* parent)
    : QGroupBox(title, parent)
    , group_(new QButtonGroup(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 0, 4, 2);
    layout->setSpacing(0);
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items.at(i), this);
        group_->addButton(b, i);
        layout->addWidget(b);
    }
    connect(group_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked && id != index_) {
            index_ = id;
            emit clicked(id);
        }
    });
}

QRadioButton* RadioGroup::button(int index) const
{
    return qobject_cast<QRadioButton*>(group_->button(index));
}

int RadioGroup::count() const
{
    return int(group_->buttons().size());
}

void RadioGroup::setItemIndex(int index)
{
    select(qBound(-1, index, count() - 1));
}

void RadioGroup::select(int index)
{
    if (index == index_)
        return;
    if (index < 0) {
        // An exclusive group keeps one button checked; let go of it for a moment.
        group_->setExclusive(false);
        if (QAbstractButton* b = group_->button(index_))
            b->setChecked(false);
        group_->setExclusive(true);
        index_ = -1;
        return;
    }
    button(index)->setChecked(true); // announces through idToggled
}

} // namespace dayloom
