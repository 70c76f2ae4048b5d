#pragma once
// A conversation that answers in the student's place, for tests, benchmarks
// and test programs; installed with Conversation::setInstance. It takes the
// error reporter's reports at once, and answers each box it has a script
// for (by the box's object name) with a click on one of its buttons, as the
// student would; a box without a script is shown as it is.

#include "ui/Conversation.h"

#include <QAbstractButton>
#include <QHash>
#include <QMessageBox>
#include <QStringList>

#include <functional>
#include <utility>

namespace dayloom {

class ScriptedConversation : public Conversation {
public:
    // The button to click in the box, read as the student reads it; nullptr
    // shows the box.
    using Answer = std::function<QAbstractButton*(QMessageBox& box)>;

    // Answers the boxes named `name`; an empty answer shows them again.
    void answer(const QString& name, Answer answer)
    {
        if (answer)
            answers_.insert(name, std::move(answer));
        else
            answers_.remove(name);
    }
    // Reads the boxes named `name` (their text) and closes each with the
    // button of `role`, as one that only tells something is closed.
    void read(const QString& name, std::function<void(const QString& text)> reader,
              QMessageBox::ButtonRole role = QMessageBox::AcceptRole)
    {
        answer(name, [reader = std::move(reader), role](QMessageBox& box) {
            reader(box.text());
            return button(box, role);
        });
    }

    // Called with each report, in the order the student would read them;
    // every report is also kept in `reports`.
    std::function<void(const QString& text)> onReport;
    QStringList reports;

    // The box's first button of `role`, or nullptr.
    static QAbstractButton* button(const QMessageBox& box, QMessageBox::ButtonRole role)
    {
        for (QAbstractButton* b : box.buttons())
            if (box.buttonRole(b) == role)
                return b;
        return nullptr;
    }

    int exec(QMessageBox& box) override
    {
        // A copy: the answer may script the next box anew.
        const Answer answer = answers_.value(box.objectName());
        QAbstractButton* clicked = answer ? answer(box) : nullptr;
        if (!clicked)
            return Conversation::exec(box);
        clicked->click();
        return box.result();
    }

    void report(const QString& text, bool /*error*/) override
    {
        reports << text;
        if (onReport)
            onReport(text);
    }

private:
    QHash<QString, Answer> answers_;
};

} // namespace dayloom
