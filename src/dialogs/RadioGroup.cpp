#include "dialogs/RadioGroup.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QRadioButton>
#include <QVBoxLayout>

namespace dayloom {

RadioGroup::RadioGroup(const QString& title, const QStringList& items, QWidget* parent)
    : QGroupBox(title, parent), group_(new QButtonGroup(this))
{
    auto* layout = new QVBoxLayout(this);
    // Room for the item texts of wider font sets too.
    layout->setContentsMargins(4, 0, 2, 2);
    layout->setSpacing(0);
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items.at(i), this);
        group_->addButton(b, i);
        layout->addWidget(b);
        b->installEventFilter(this);
    }
    connect(group_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked && id != index_) {
            index_ = id;
            updateTabStop();
            emit clicked(id);
        }
    });
    updateTabStop();
}

QRadioButton* RadioGroup::button(int index) const
{
    return qobject_cast<QRadioButton*>(group_->button(index));
}

int RadioGroup::count() const
{
    return int(group_->buttons().size());
}

QRadioButton* RadioGroup::tabStop() const
{
    return button(index_ < 0 ? 0 : index_);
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
        updateTabStop();
        return;
    }
    button(index)->setChecked(true); // announces through idToggled
}

void RadioGroup::updateTabStop()
{
    // Only one item of the group takes the focus from Tab; the others are
    // reached with the arrow keys (or the mouse).
    const QRadioButton* stop = tabStop();
    for (QAbstractButton* b : group_->buttons())
        b->setFocusPolicy(b == stop ? Qt::StrongFocus : Qt::ClickFocus);
}

bool RadioGroup::eventFilter(QObject* watched, QEvent* event)
{
    // A button that gets the focus makes itself the group's tab stop (a press
    // that was let go elsewhere chose nothing): once the focus leaves the
    // group, Tab comes back to the selected item.
    if (event->type() == QEvent::FocusOut)
        updateTabStop();
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const int at = group_->id(qobject_cast<QAbstractButton*>(watched));
        const int n = count();
        int step = 0;
        if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier) {
            switch (key->key()) {
            case Qt::Key_Down:
            case Qt::Key_Right: step = +1; break;
            case Qt::Key_Up:
            case Qt::Key_Left: step = -1; break;
            default: break;
            }
        }
        if (step != 0 && at >= 0 && n > 0) {
            QRadioButton* target = button((at + step + n) % n);
            target->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            // Moving the focus chooses the item, as a click does.
            setItemIndex(group_->id(target));
            return true;
        }
    }
    return QGroupBox::eventFilter(watched, event);
}

} // namespace dayloom
