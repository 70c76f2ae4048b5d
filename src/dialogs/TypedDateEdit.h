#pragma once
// A date field with a calendar pop-up that takes a date typed the way it is
// shown, as a whole ("01.02.2027", "1 Feb 2027"), instead of section by
// section: the stock field fills a section from what is left of the one
// before and drops a day or a year typed over a selection. What does not
// read as a date stays in the field as typed, for the dialog to refuse by
// name, and is never turned into another date.

#include <QDateEdit>
#include <functional>
#include <optional>

namespace dayloom {

class TypedDateEdit : public QDateEdit {
    Q_OBJECT

public:
    explicit TypedDateEdit(QWidget* parent = nullptr);

    // The date the field's text reads as, or nothing while it reads as none
    // (or one outside the field's range).
    std::optional<QDate> typedDate() const;

    // The calendar pop-up, as F4 or Alt+Down open it.
    void openCalendar();

    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

protected:
    QDateTime dateTimeFromText(const QString& text) const override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    std::optional<QDate> read(const QString& text) const;
    void keepingUnreadable(const std::function<void()>& step);
};

} // namespace dayloom
