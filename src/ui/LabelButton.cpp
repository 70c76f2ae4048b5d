/*
 * Makes a QLabel act as a button. The LabelButton is a child of the label that filters its key and
 * focus events. A global accessibility factory, registered once, reports each label with such a
 * child as a pressable button. Both Space or Enter and the screen reader's press call press(),
 * which sends a synthetic click to the label.
 */
#include "ui/LabelButton.h"

#include <QAccessibleActionInterface>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

namespace dayloom {
namespace {

// Read as a button, with the press a screen reader offers.
class PressableLabel : public QAccessibleWidget {
public:
    PressableLabel(QLabel* label, const LabelButton* button)
        : QAccessibleWidget(label, QAccessible::Button), button_(button)
    {
    }
    QString text(QAccessible::Text t) const override
    {
        QString own = QAccessibleWidget::text(t);
        // Without an accessible name of its own, the label's text is the name.
        if (t == QAccessible::Name && own.isEmpty())
            return static_cast<QLabel*>(widget())->text();
        return own;
    }
    // Press is listed first, ahead of the widget's own actions.
    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }
    void doAction(const QString& name) override
    {
        if (name == pressAction())
            button_->press();
        else
            QAccessibleWidget::doAction(name);
    }

private:
    const LabelButton* button_;
};

} // namespace

LabelButton::LabelButton(QLabel* label) : QObject(label), label_(label)
{
    // The factory finds the button by this exact name, which must match the one used in
    // installFactory.
    setObjectName(QStringLiteral("labelButton"));
    label_->setFocusPolicy(Qt::StrongFocus);
    label_->installEventFilter(this);
    // Qt keeps the interface it made for the label (a text change makes
    // one); the next question must find the button.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(label_))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

LabelButton* LabelButton::attach(QLabel* label)
{
    installFactory();
    return new LabelButton(label);
}

void LabelButton::press() const
{
    const QPointF middle = QRectF(label_->rect()).center();
    const QPointF global = label_->mapToGlobal(middle);
    // The press and release are sent synchronously with sendEvent. Whatever handles mouse clicks
    // on the label runs before press() returns.
    QMouseEvent down(QEvent::MouseButtonPress, middle, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(label_, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, middle, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(label_, &up);
}

bool LabelButton::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != label_)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Keypad Enter carries KeypadModifier, so that modifier alone still counts as plain.
        const bool plain = !(key->modifiers() & ~Qt::KeypadModifier);
        // Auto-repeat is ignored, so holding the key down presses only once.
        if (plain && !key->isAutoRepeat()
            && (key->key() == Qt::Key_Space || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            press();
            // The key is consumed; other keys and all focus events reach the label.
            return true;
        }
        break;
    }
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        // A dotted frame shows where the keyboard stands.
        label_->setStyleSheet(event->type() == QEvent::FocusIn ? QStringLiteral("QLabel { border: 1px dotted; }")
                                                               : QString());
        break;
    default: break;
    }
    return false;
}

void LabelButton::installFactory()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    // For objects that are not a label with a LabelButton child, this returns null, so Qt's other
    // factories and defaults apply.
    QAccessible::installFactory([](const QString&, QObject* object) -> QAccessibleInterface* {
        auto* label = qobject_cast<QLabel*>(object);
        if (!label)
            return nullptr;
        auto* button = label->findChild<LabelButton*>(QStringLiteral("labelButton"), Qt::FindDirectChildrenOnly);
        return button ? new PressableLabel(label, button) : nullptr;
    });
}

} // namespace dayloom
