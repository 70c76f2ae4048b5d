#include "dialogs/LessonMemo.h"

#include "dialogs/MemoLines.h"
#include "io/TextCodec.h"

#include <QApplication>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolTip>

namespace dayloom {

namespace {

// One LF per line break; CR LF is one break.
QString withPlainLineEnds(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!isLineBreak(c)) {
            out += c;
            continue;
        }
        out += u'\n';
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
    }
    return out;
}

constexpr int kRefusalShownMs = 2500;

} // namespace

LessonMemo::LessonMemo(QWidget* parent) : QPlainTextEdit(parent) {}

QString LessonMemo::refusalText(int maxLines)
{
    return tr("A day holds at most %1 lines: as many lessons as the widget shows").arg(maxLines);
}

template <class Edit>
bool LessonMemo::limitedEdit(bool ownStep, Edit edit)
{
    if (maxLines_ <= 0 || inEdit_) {
        edit();
        return true;
    }
    inEdit_ = true;
    const int linesBefore = int(memoLines(this).size());
    const int charsBefore = document()->characterCount();
    const int undoBefore = document()->availableUndoSteps();
    if (ownStep) {
        // An edit block that ended is never merged with what comes next or
        // before, so one undo takes back exactly this edit.
        // Begun at the memo's cursor, so that taking the edit back puts the
        // cursor where it was.
        QTextCursor step = textCursor();
        step.beginEditBlock();
        edit();
        step.endEditBlock();
    } else {
        edit();
    }
    inEdit_ = false;
    const int linesAfter = int(memoLines(this).size());
    // Taking text away is always allowed: a line from the file that is too
    // long for the memo counts as one line until it is edited, and the
    // student must be able to shorten it. The save refuses what still does
    // not fit.
    const bool grew = linesAfter > linesBefore && document()->characterCount() >= charsBefore;
    if (linesAfter > maxLines_ && grew && document()->availableUndoSteps() > 0
        && (ownStep || document()->availableUndoSteps() >= undoBefore)) {
        undo();
        document()->clearUndoRedoStacks(QTextDocument::RedoStack);
        refuse();
        return false;
    }
    return true;
}

void LessonMemo::refuse()
{
    QApplication::beep();
    const QRect at = cursorRect();
    QToolTip::showText(viewport()->mapToGlobal(at.bottomLeft()), refusalText(maxLines_), this, QRect(),
                       kRefusalShownMs);
    Q_EMIT editRefused();
}

void LessonMemo::keyPressEvent(QKeyEvent* event)
{
    // Undo and redo go back to states the memo had; they are no new edit.
    if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    // Typing merges into one undo step with what was typed before; a
    // refusal then must not take that back. Only a memo that is full (or an
    // edit that brings text of its own) can go past the limit with one key.
    const bool ownStep = event->matches(QKeySequence::Paste) || event->key() == Qt::Key_Return
                         || event->key() == Qt::Key_Enter || (maxLines_ > 0 && memoLines(this).size() >= maxLines_);
    limitedEdit(ownStep, [&] {
        if (event->matches(QKeySequence::InsertLineSeparator)) {
            QKeyEvent enter(event->type(), event->key(), event->modifiers() & ~Qt::ShiftModifier, QStringLiteral("\r"),
                            event->isAutoRepeat(), ushort(event->count()));
            QPlainTextEdit::keyPressEvent(&enter);
            event->setAccepted(enter.isAccepted());
            return;
        }
        QPlainTextEdit::keyPressEvent(event);
    });
}

void LessonMemo::insertFromMimeData(const QMimeData* source)
{
    limitedEdit(true, [&] {
        if (!source || !source->hasText()) {
            QPlainTextEdit::insertFromMimeData(source);
            return;
        }
        QMimeData plain;
        plain.setText(withPlainLineEnds(source->text()));
        QPlainTextEdit::insertFromMimeData(&plain);
    });
}

void LessonMemo::dropEvent(QDropEvent* event)
{
    const bool refused = !limitedEdit(true, [&] { QPlainTextEdit::dropEvent(event); });
    // The text edit accepted the drop before it was taken back; a drag from
    // another day would then remove the text there as moved. Refused, the
    // drop is no move, and the day it came from keeps it.
    if (refused) {
        event->setDropAction(Qt::IgnoreAction);
        event->ignore();
    }
}

void LessonMemo::inputMethodEvent(QInputMethodEvent* event)
{
    limitedEdit(!event->commitString().isEmpty(), [&] { QPlainTextEdit::inputMethodEvent(event); });
}

} // namespace dayloom
