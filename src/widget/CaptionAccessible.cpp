/*
 * Gives the widget's window and its drawn captions accessible interfaces that a screen reader can
 * walk. A factory, installed once, picks the interface for each widget: the widget window gets its
 * open tray menu added as a last child, a KeyLabel gets a CaptionAccessible, and progress, picture
 * and outline widgets get plain roles. A CaptionAccessible reading as a list exposes the caption's
 * lines, split at carriage returns, as Line children; each child query rebuilds them when the text
 * or the marked line has changed, registering the new Lines and deleting the old ones by id.
 */
#include "widget/CaptionAccessible.h"

#include "widget/KeyLabel.h"
#include "widget/MoodImage.h"
#include "widget/OutlineShape.h"
#include "widget/ProgressCyl.h"

#include <QCoreApplication>
#include <QMenu>

namespace dayloom {
namespace {

// The widget window, with its tray menu as its last child while the menu is
// open: Qt leaves popups out of the application's windows, so a screen
// reader walking the tree would not find the menu otherwise.
class WindowWithMenu : public QAccessibleWidget {
public:
    explicit WindowWithMenu(QWidget* window) : QAccessibleWidget(window, QAccessible::Window) {}

    // The menu counts only while it is visible, so the tree matches the screen.
    int childCount() const override { return QAccessibleWidget::childCount() + (openMenu() ? 1 : 0); }
    QAccessibleInterface* child(int index) const override
    {
        QMenu* menu = openMenu();
        // The menu takes the index just after the window's real children.
        if (menu && index == QAccessibleWidget::childCount())
            return QAccessible::queryAccessibleInterface(menu);
        return QAccessibleWidget::child(index);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        QMenu* menu = openMenu();
        if (menu && child && child->object() == menu)
            return QAccessibleWidget::childCount();
        return QAccessibleWidget::indexOfChild(child);
    }

private:
    QMenu* openMenu() const
    {
        // Only a direct child with this object name is taken as the tray menu; a hidden one counts
        // as absent.
        auto* menu = widget()->findChild<QMenu*>(QStringLiteral("PopupMenu1"), Qt::FindDirectChildrenOnly);
        return menu && menu->isVisible() ? menu : nullptr;
    }
};

} // namespace

// One line of a lessons caption: a list item with no object of its own.
class CaptionAccessible::Line : public QAccessibleInterface {
public:
    Line(const CaptionAccessible* list, int line, const QString& text, bool marked)
        : list_(list), line_(line), text_(text), marked_(marked)
    {
    }

    bool isValid() const override { return list_->isValid(); }
    // A line has no object; its validity and window come from the list that made it.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return list_->window(); }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    // parent() returns a non-const interface, so the list's constness is cast away.
    QAccessibleInterface* parent() const override { return const_cast<CaptionAccessible*>(list_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name)
            return {};
        const QString numbered = QStringLiteral("%1. %2").arg(line_ + 1).arg(text_);
        return marked_
                   ? QCoreApplication::translate("dayloom::WidgetWindow", "%1 (now)", "the lesson under way or next")
                         .arg(numbered)
                   : numbered;
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        const QRect all = list_->rect();
        const KeyLabel* label = list_->label();
        return QRect(all.x(), all.y() + line_ * label->lineStep(), all.width(), label->fontMetrics().height());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        // The list's state with the current lesson shown as the selected item.
        QAccessible::State s = list_->state();
        s.focusable = false;
        s.selectable = true;
        s.selected = marked_;
        return s;
    }

private:
    const CaptionAccessible* list_;
    int line_;
    QString text_;
    bool marked_;
};

CaptionAccessible::CaptionAccessible(KeyLabel* label) : QAccessibleWidget(label) {}

CaptionAccessible::~CaptionAccessible()
{
    // The registered Lines belong to this list and go with it.
    for (QAccessible::Id id : std::as_const(items_))
        QAccessible::deleteAccessibleInterface(id);
}

KeyLabel* CaptionAccessible::label() const
{
    // The constructor takes only a KeyLabel, so the widget is one.
    return static_cast<KeyLabel*>(widget());
}

QAccessible::Role CaptionAccessible::role() const
{
    switch (label()->reading()) {
    case KeyLabel::Reading::Heading: return QAccessible::Heading;
    case KeyLabel::Reading::List: return QAccessible::List;
    // Any other reading is plain static text.
    default: return QAccessible::StaticText;
    }
}

QString CaptionAccessible::text(QAccessible::Text t) const
{
    // A caption says what it shows; a list is named by its heading (the
    // widget sets that, with the whole day as the description).
    if (t == QAccessible::Name && label()->reading() != KeyLabel::Reading::List && label()->accessibleName().isEmpty())
        return label()->caption().split(QChar(u'\r')).join(QLatin1Char(' ')).simplified();
    return QAccessibleWidget::text(t);
}

void CaptionAccessible::followLines() const
{
    const KeyLabel* l = label();
    if (l->reading() != KeyLabel::Reading::List)
        return;
    const QStringList lines = l->caption().split(QChar(u'\r'));
    // No rebuild when the text and marked line are unchanged, unless the items' emptiness no
    // longer matches that of the stored lines.
    if (lines == lines_ && l->markedLine() == marked_ && !items_.isEmpty() == !lines_.isEmpty())
        return;
    for (QAccessible::Id id : std::as_const(items_))
        QAccessible::deleteAccessibleInterface(id);
    items_.clear();
    lines_ = lines;
    marked_ = l->markedLine();
    // A single line is a day off or the holidays in words: an item all the same.
    for (int n = 0; n < lines.size(); ++n) {
        // Blank lines get no item but keep their number: lines "A", "", "B" give two items, the
        // second reading "3. B".
        if (lines[n].trimmed().isEmpty())
            continue;
        items_ << QAccessible::registerAccessibleInterface(new Line(this, n, lines[n].trimmed(), n == marked_));
    }
}

int CaptionAccessible::childCount() const
{
    // Each query brings the lines up to date first, since the label changes its caption without
    // telling this interface.
    followLines();
    return int(items_.size());
}

QAccessibleInterface* CaptionAccessible::child(int index) const
{
    followLines();
    // An index out of range gives null.
    return index >= 0 && index < items_.size() ? QAccessible::accessibleInterface(items_[index]) : nullptr;
}

int CaptionAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    followLines();
    for (int n = 0; n < items_.size(); ++n) {
        if (QAccessible::accessibleInterface(items_[n]) == child)
            return n;
    }
    return -1;
}

void CaptionAccessible::installFactory()
{
    // A second call installs nothing more.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory([](const QString& className, QObject* object) -> QAccessibleInterface* {
        auto* widget = qobject_cast<QWidget*>(object);
        if (!widget)
            return nullptr;
        // The window is recognised by its class name.
        if (className == QLatin1String("dayloom::WidgetWindow"))
            return new WindowWithMenu(widget);
        if (auto* label = dynamic_cast<KeyLabel*>(widget))
            return new CaptionAccessible(label);
        if (dynamic_cast<ProgressCyl*>(widget))
            return new QAccessibleWidget(widget, QAccessible::ProgressBar);
        if (dynamic_cast<MoodImage*>(widget))
            return new QAccessibleWidget(widget, QAccessible::Graphic);
        if (dynamic_cast<OutlineShape*>(widget))
            return new QAccessibleWidget(widget, QAccessible::Border);
        // Any other widget gets null, leaving it to Qt's own interfaces.
        return nullptr;
    });
}

} // namespace dayloom
