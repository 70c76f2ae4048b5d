#include "dialogs/TypedDateEdit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionComboBox>

namespace dayloom {

TypedDateEdit::TypedDateEdit(QWidget* parent) : QDateEdit(parent)
{
    // A date counts once it is typed out, not at every key on the way.
    setKeyboardTracking(false);
    // The stock field re-reads the text section by section at every move of
    // the cursor, and puts back what it cannot read: typing is the line's.
    disconnect(lineEdit(), SIGNAL(cursorPositionChanged(int, int)), this, nullptr);
}

std::optional<QDate> TypedDateEdit::read(const QString& text) const
{
    const QString trimmed = text.simplified();
    if (trimmed.isEmpty())
        return std::nullopt;
    // The form shown, and the same with the day and the month in one digit.
    QString loose = displayFormat();
    loose.replace(QStringLiteral("dd"), QStringLiteral("d"));
    if (!loose.contains(QStringLiteral("MMM")))
        loose.replace(QStringLiteral("MM"), QStringLiteral("M"));
    for (const QString& format : {displayFormat(), loose}) {
        const QDate date = locale().toDate(trimmed, format);
        if (date.isValid() && date >= minimumDate() && date <= maximumDate())
            return date;
    }
    return std::nullopt;
}

std::optional<QDate> TypedDateEdit::typedDate() const
{
    return read(lineEdit()->text());
}

QValidator::State TypedDateEdit::validate(QString& input, int&) const
{
    if (read(input))
        return QValidator::Acceptable;
    return input.size() <= 40 ? QValidator::Intermediate : QValidator::Invalid;
}

void TypedDateEdit::fixup(QString&) const
{
    // Nothing is guessed: a text that is no date stays as typed.
}

QDateTime TypedDateEdit::dateTimeFromText(const QString& text) const
{
    const std::optional<QDate> date = read(text);
    return QDateTime(date ? *date : this->date(), QTime(0, 0));
}

void TypedDateEdit::focusInEvent(QFocusEvent* event)
{
    QDateEdit::focusInEvent(event);
    // Come to by the keyboard, the whole date is chosen, so that what is
    // typed replaces it (the stock field chooses one section).
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason
        || event->reason() == Qt::ShortcutFocusReason)
        selectAll();
}

bool TypedDateEdit::focusNextPrevChild(bool next)
{
    // Tab leaves the field, as from any line; the stock field walks its sections.
    return QWidget::focusNextPrevChild(next); // NOLINT(bugprone-parent-virtual-call): past the date field on purpose
}

void TypedDateEdit::openCalendar()
{
    // The stock field opens its calendar only on a click of its arrow: the
    // same click, for the keys a drop-down opens with.
    QStyleOptionComboBox option;
    option.initFrom(this);
    option.subControls = QStyle::SC_All;
    option.editable = true;
    const QPoint arrow = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this).center();
    QMouseEvent press(QEvent::MouseButtonPress, arrow, mapToGlobal(arrow), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QDateEdit::mousePressEvent(&press);
}

void TypedDateEdit::keyPressEvent(QKeyEvent* event)
{
    if (calendarPopup()
        && (event->key() == Qt::Key_F4 || (event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier)))) {
        openCalendar();
        event->accept();
        return;
    }
    // Characters and erasing go to the text as in any line; arrows, paging
    // and Enter keep the date field's own meaning.
    const bool typing = (!event->text().isEmpty() && event->text().at(0).isPrint()
                         && !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)))
                        || event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete;
    if (!typing) {
        keepingUnreadable([&] { QDateEdit::keyPressEvent(event); });
        return;
    }
    QLineEdit* line = lineEdit();
    if (event->key() == Qt::Key_Backspace) {
        line->backspace();
    } else if (event->key() == Qt::Key_Delete) {
        line->del();
    } else {
        line->insert(event->text());
    }
    event->accept();
}

void TypedDateEdit::focusOutEvent(QFocusEvent* event)
{
    keepingUnreadable([&] { QDateEdit::focusOutEvent(event); });
}

void TypedDateEdit::keepingUnreadable(const std::function<void()>& step)
{
    // Enter and leaving would put back the last date; a text that reads as
    // none stays for the dialog to name.
    const QString typed = lineEdit()->text();
    const bool readable = read(typed).has_value();
    step();
    if (!readable) {
        const QSignalBlocker quiet(lineEdit());
        lineEdit()->setText(typed);
    }
}

} // namespace dayloom
